/*
 * Moves the main window's view between a TMainViewState and the settings store: the table's
 * defaults, a read that falls back field by field to given defaults, and a write of every field.
 * Read and write use the same keys, so a written value reads back unchanged unless the store's
 * ranges clamp it or a font size of zero or less was replaced.
 */
#include "core/settings/mainviewstate.h"

#include "core/settings/settingsstore.h"

namespace quorvin {

// The loops index the key arrays by the value's own array sizes; these match (3 columns,
// kToolBarCount of 7 bars), and a change to either count has to change both.
TMainViewState DefaultMainViewState() {
  TMainViewState v;
  v.NormalRect = QRect(keys::MainLeft.Default, keys::MainTop.Default, keys::MainWidth.Default,
                       keys::MainHeight.Default);
  v.FontName = QString::fromUtf8(keys::FontName.Default);
  v.FontSize = keys::FontSize.Default;
  v.FontBold = keys::FontBold.Default;
  v.MemoHeight = keys::MemoHeight.Default;
  for (std::size_t c = 0; c < v.ColumnWidths.size(); ++c)
    v.ColumnWidths[c] = keys::ColumnWidth[c].Default;
  v.ToolAreaHeight = keys::ToolAreaHeight.Default;
  for (std::size_t d = 0; d < v.Bars.size(); ++d)
    v.Bars[d] = {keys::BarMask[d].Default, keys::BarWidth[d].Default, keys::BarShown[d].Default};
  v.StatusBarShown = keys::StatusBarShown.Default;
  return v;
}

// A key that is missing or does not parse as an integer yields the field from defaults, unclamped;
// a stored value is clamped by its key's range, so a stored FontSz of 100 reads as 72 and a CB0S
// of 0x1FFFF as 0xFFFF.
TMainViewState ReadMainViewState(const SettingsStore& store, const TMainViewState& defaults) {
  TMainViewState v;
  const QRect& r = defaults.NormalRect;
  v.NormalRect =
      QRect(store.Read(keys::MainLeft, r.left()), store.Read(keys::MainTop, r.top()),
            store.Read(keys::MainWidth, r.width()), store.Read(keys::MainHeight, r.height()));
  v.FontName = store.Read(keys::FontName, defaults.FontName);
  v.FontSize = store.Read(keys::FontSize, defaults.FontSize);
  v.FontBold = store.Read(keys::FontBold, defaults.FontBold);
  v.MemoHeight = store.Read(keys::MemoHeight, defaults.MemoHeight);
  for (std::size_t c = 0; c < v.ColumnWidths.size(); ++c)
    v.ColumnWidths[c] = store.Read(keys::ColumnWidth[c], defaults.ColumnWidths[c]);
  v.ToolAreaHeight = store.Read(keys::ToolAreaHeight, defaults.ToolAreaHeight);
  for (std::size_t d = 0; d < v.Bars.size(); ++d) {
    v.Bars[d].ShownMask = store.Read(keys::BarMask[d], defaults.Bars[d].ShownMask);
    v.Bars[d].Width = store.Read(keys::BarWidth[d], defaults.Bars[d].Width);
    v.Bars[d].Shown = store.Read(keys::BarShown[d], defaults.Bars[d].Shown);
  }
  v.StatusBarShown = store.Read(keys::StatusBarShown, defaults.StatusBarShown);
  return v;
}

void WriteMainViewState(SettingsStore& store, const TMainViewState& view) {
  const QRect& r = view.NormalRect;
  store.Write(keys::MainWidth, r.width());
  store.Write(keys::MainHeight, r.height());
  store.Write(keys::MainLeft, r.left());
  store.Write(keys::MainTop, r.top());
  store.Write(keys::FontName, view.FontName);
  // A size of zero or below, as for a font set in pixels, is stored as 13 so the key holds a point
  // size.
  store.Write(keys::FontSize, view.FontSize > 0 ? view.FontSize : keys::FontSize.Default);
  store.Write(keys::FontBold, view.FontBold);
  store.Write(keys::MemoHeight, view.MemoHeight);
  for (std::size_t c = 0; c < view.ColumnWidths.size(); ++c)
    store.Write(keys::ColumnWidth[c], view.ColumnWidths[c]);
  store.Write(keys::ToolAreaHeight, view.ToolAreaHeight);
  for (std::size_t d = 0; d < view.Bars.size(); ++d) {
    store.Write(keys::BarMask[d], view.Bars[d].ShownMask);
    store.Write(keys::BarWidth[d], view.Bars[d].Width);
    store.Write(keys::BarShown[d], view.Bars[d].Shown);
  }
  store.Write(keys::StatusBarShown, view.StatusBarShown);
}

} // namespace quorvin
