#pragma once
// The main window's view as the settings keep it: its normal (restored)
// rectangle, the tape font, the memo pane's height, the tape's column widths,
// the tool-bar area's height, each tool bar's buttons, width and visibility,
// and the status bar. A plain value: the main window fills one from what it
// shows and takes one back; the settings dialog changes one on its pages and
// stores it at program end. Nothing here knows a widget.

#include <QRect>
#include <QString>

#include <array>

namespace quorvin {

class SettingsStore;

inline constexpr int kToolBarCount = 7;

struct TBarViewState {
  int ShownMask = 0xFFFF; // bit i set: button i (up to 15) shown
  int Width = 0;
  bool Shown = true;
  bool operator==(const TBarViewState&) const = default;
};

struct TMainViewState {
  QRect NormalRect;
  QString FontName;
  int FontSize = 0; // points
  bool FontBold = true;
  int MemoHeight = 0;
  std::array<int, 3> ColumnWidths{}; // tape columns 1 to 3
  int ToolAreaHeight = 0;
  std::array<TBarViewState, kToolBarCount> Bars{};
  bool StatusBarShown = true;
  bool operator==(const TMainViewState&) const = default;
};

// The defaults the settings table gives (the standard sizes at 20, 20).
TMainViewState DefaultMainViewState();
// A value missing from the store reads as the one in defaults.
TMainViewState ReadMainViewState(const SettingsStore& store, const TMainViewState& defaults);
// A font size that is no size (a font set in pixels) is stored as the default.
void WriteMainViewState(SettingsStore& store, const TMainViewState& view);

} // namespace quorvin
