#pragma once
// The rules behind the settings dialog's font, tool-bar and input steps that
// need no widget: the listed font sizes and the view commands' size steps, the
// input dialog's cleaning of a typed name, and the tool-bar page's check marks
// with the width rule for a bar with hidden buttons.

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvin {

// The sizes, in points, the font page lists and the view commands step through.
inline constexpr std::array<int, 10> kFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22};

// Position of a size in kFontSizes, -1 when it is not listed.
int FontSizeIndex(int size);
// One step of "文字を大きくする" / "文字を小さくする" from the tape font's
// size: the next listed size in the step's direction. From a size that is not
// listed, the nearest listed size in that direction. Nothing at 22 going up,
// at 8 going down, or from beyond either end.
std::optional<int> StepFontSize(int size, bool larger);

// The input dialog's text as taken: every ideographic space becomes two
// spaces, then leading and trailing spaces and control characters go.
QString CleanInputText(const QString& typed);
// InputName's decision: the cleaned text becomes value unless it is empty or
// equal to value. False leaves value untouched.
bool TakeInputName(const QString& typed, QString& value);

// ---- Tool-bar page ----------------------------------------------------------------------

// Check marks of the tool-bar tree.
enum TBarMark : int {
  bmBarShown = 1,
  bmBarHidden = 2,
  bmButtonShown = 3,     // under a shown bar
  bmButtonHidden = 4,    // under a shown bar
  bmButtonShownOff = 5,  // under a hidden bar
  bmButtonHiddenOff = 6, // under a hidden bar
};

// What a child node stands for: its width when hidden is 36 for the open-file
// button (it carries the recent files' drop-down), 24 for another button and
// 12 for a separator.
enum class TBarItemKind { Button, OpenButton, Separator };

struct TBarChildNode {
  TBarItemKind Kind = TBarItemKind::Button;
  int Mark = bmButtonShown;
};

// A top-level node: a bar with its buttons, or one without children (the help
// bar's node and the status bar's).
struct TBarNode {
  int Mark = bmBarShown;
  std::vector<TBarChildNode> Children;
};

// The marks for what is shown now (each time the dialog is shown).
void LoadBarMarks(TBarNode& node, bool barShown, const std::vector<bool>& itemsShown);
// A left-button release over a mark: child -1 is the top-level node, whose
// children then move by 2 with it.
void ToggleBarMark(TBarNode& node, int child);
// Whether a mark means shown: 1 for a bar, 3 or 5 for a button.
bool IsBarShownMark(int mark);
bool IsItemShownMark(int mark);
// The bar's width for the marks: its full width less the width of every
// hidden item.
int BarWidthForMarks(int fullWidth, const TBarNode& node);
// A tree node's text for a command's caption: " " + the caption, cut before a
// "(" that stands third or later ("開く(&Z)..." gives " 開く").
QString BarNodeText(const QString& caption);

} // namespace quorvin
