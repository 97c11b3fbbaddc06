#include "core/settings/viewsettings.h"

#include <algorithm>

namespace quorvin {
namespace {

// The width a hidden item takes off its bar.
int HiddenWidth(TBarItemKind kind) {
  switch (kind) {
  case TBarItemKind::OpenButton: return 36; // it carries the recent files' drop-down
  case TBarItemKind::Separator: return 12;
  case TBarItemKind::Button: break;
  }
  return 24;
}

// Spaces and ASCII control characters.
bool IsTrimmed(QChar c) {
  return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

} // namespace

int FontSizeIndex(int size) {
  const auto it = std::find(kFontSizes.begin(), kFontSizes.end(), size);
  return it == kFontSizes.end() ? -1 : int(it - kFontSizes.begin());
}

std::optional<int> StepFontSize(int size, bool larger) {
  // The list is sorted: the first listed size above (or the last below) is the
  // listed neighbour of a listed size and the nearest size of an unlisted one.
  if (larger) {
    const auto it = std::upper_bound(kFontSizes.begin(), kFontSizes.end(), size);
    if (it == kFontSizes.end())
      return std::nullopt;
    return *it;
  }
  const auto it = std::lower_bound(kFontSizes.begin(), kFontSizes.end(), size);
  if (it == kFontSizes.begin())
    return std::nullopt;
  return *(it - 1);
}

QString CleanInputText(const QString& typed) {
  QString text = typed;
  text.replace(QChar(0x3000), QStringLiteral("  "));
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsTrimmed(text.at(begin)))
    ++begin;
  while (end > begin && IsTrimmed(text.at(end - 1)))
    --end;
  return text.mid(begin, end - begin);
}

bool TakeInputName(const QString& typed, QString& value) {
  const QString text = CleanInputText(typed);
  if (text.isEmpty() || text == value)
    return false;
  value = text;
  return true;
}

void LoadBarMarks(TBarNode& node, bool barShown, const std::vector<bool>& itemsShown) {
  node.Mark = barShown ? bmBarShown : bmBarHidden;
  for (std::size_t i = 0; i < node.Children.size(); ++i) {
    // An item the caller says nothing about counts as shown.
    const bool shown = i >= itemsShown.size() || itemsShown[i];
    int mark = shown ? bmButtonShown : bmButtonHidden;
    if (!barShown)
      mark += 2;
    node.Children[i].Mark = mark;
  }
}

void ToggleBarMark(TBarNode& node, int child) {
  if (child < 0) {
    node.Mark = node.Mark == bmBarShown ? bmBarHidden : bmBarShown;
    // The buttons keep their own choice and only follow their bar's state.
    for (TBarChildNode& c : node.Children) {
      if (node.Mark == bmBarShown && c.Mark >= bmButtonShownOff)
        c.Mark -= 2;
      else if (node.Mark == bmBarHidden && c.Mark <= bmButtonHidden)
        c.Mark += 2;
    }
    return;
  }
  if (std::size_t(child) >= node.Children.size())
    return;
  int& mark = node.Children[std::size_t(child)].Mark;
  switch (mark) {
  case bmButtonShown: mark = bmButtonHidden; break;
  case bmButtonHidden: mark = bmButtonShown; break;
  case bmButtonShownOff: mark = bmButtonHiddenOff; break;
  case bmButtonHiddenOff: mark = bmButtonShownOff; break;
  default: break;
  }
}

bool IsBarShownMark(int mark) {
  return mark == bmBarShown;
}

bool IsItemShownMark(int mark) {
  return mark == bmButtonShown || mark == bmButtonShownOff;
}

int BarWidthForMarks(int fullWidth, const TBarNode& node) {
  int width = fullWidth;
  for (const TBarChildNode& c : node.Children)
    if (!IsItemShownMark(c.Mark))
      width -= HiddenWidth(c.Kind);
  return width;
}

QString BarNodeText(const QString& caption) {
  // A "(" in the first two characters belongs to the caption itself.
  const qsizetype paren = caption.indexOf(QLatin1Char('('));
  return QLatin1Char(' ') + (paren >= 2 ? caption.left(paren) : caption);
}

} // namespace quorvin
