/*
 * Tests the view settings helpers as plain functions. The font size is stepped through a fixed
 * list, typed names are cleaned and accepted, the marks for shown and hidden bars and buttons are
 * loaded and toggled, bar widths are reduced for hidden items, and bar node captions are trimmed.
 * Most tests run a table of cases under SCOPED_TRACE, so a failure names its case.
 */
#include "core/settings/viewsettings.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

namespace quorvin {
namespace {

// Stepping past either end of the list gives nullopt rather than clamping. An unlisted size snaps
// to the nearest listed one in the step's direction, so 0 larger gives 8 and 100 smaller gives 22.
TEST(ViewSettingsTest, FontSizeStepsThroughTheListedSizes) {
  const struct {
    int size;
    bool larger;
    std::optional<int> result;
  } cases[] = {
      {8, true, 9},
      {12, true, 14},
      {20, true, 22},
      {22, true, std::nullopt},
      {9, false, 8},
      {14, false, 12},
      {8, false, std::nullopt},
      {22, false, 20},
      // Unlisted sizes go to the nearest listed one in the step's direction.
      {13, true, 14},
      {13, false, 12},
      {7, true, 8},
      {23, false, 22},
      {7, false, std::nullopt},
      {23, true, std::nullopt},
      {0, true, 8},
      {100, false, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.larger ? " larger" : " smaller"));
    EXPECT_EQ(StepFontSize(c.size, c.larger), c.result);
  }
  // The indexes show a list of ten sizes, 8 at index 0 and 22 at index 9, with -1 for a size not
  // in it.
  EXPECT_EQ(FontSizeIndex(8), 0);
  EXPECT_EQ(FontSizeIndex(14), 5);
  EXPECT_EQ(FontSizeIndex(22), 9);
  EXPECT_EQ(FontSizeIndex(13), -1);
}

TEST(ViewSettingsTest, InputNameTakesTheCleanedTextWhenNewAndNotEmpty) {
  const struct {
    const char* rule;
    QString typed;
    QString cleaned;
    bool taken;
  } cases[] = {
      {"one ideographic space is empty", QStringLiteral("\u3000"), QString(), false},
      {"inner ideographic space is two spaces", QStringLiteral("\u3000ab\u3000c\u3000"),
       QStringLiteral("ab  c"), true},
      {"equal to the value is refused", QStringLiteral(" 会計\t"), QStringLiteral("会計"), false},
      {"controls and spaces go at both ends", QStringLiteral("\r\n x y\x7f\x01"),
       QStringLiteral("x y"), true},
      {"inner controls stay", QStringLiteral("a\tb"), QStringLiteral("a\tb"), true},
      {"only blanks is empty", QStringLiteral(" \t \u3000"), QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(CleanInputText(c.typed), c.cleaned);
    // Every case starts from this same value, so the case whose cleaned text equals it is refused,
    // and a refusal must leave the value untouched.
    QString value = QStringLiteral("会計");
    EXPECT_EQ(TakeInputName(c.typed, value), c.taken);
    EXPECT_EQ(value, c.taken ? c.cleaned : QStringLiteral("会計"));
  }
}

// The bar's own mark comes first and then each child's mark in order, so one vector comparison
// checks the whole node.
std::vector<int> Marks(const TBarNode& node) {
  std::vector<int> marks{node.Mark};
  for (const TBarChildNode& c : node.Children)
    marks.push_back(c.Mark);
  return marks;
}

// A shown bar takes mark 1 with items at 3 or 4, and a hidden bar takes 2 with items at 5 or 6.
// Toggling with -1 flips the bar and moves every child to the other pair, keeping its place in the
// pair. Any other index flips only that child, and an index past the children is ignored.
TEST(ViewSettingsTest, BarMarksFollowWhatIsShownAndMoveWithTheirBar) {
  TBarNode bar;
  bar.Children.resize(3);
  LoadBarMarks(bar, true, {true, false, true});
  EXPECT_EQ(Marks(bar), (std::vector<int>{1, 3, 4, 3}));
  LoadBarMarks(bar, false, {true, false, true});
  EXPECT_EQ(Marks(bar), (std::vector<int>{2, 5, 6, 5}));

  LoadBarMarks(bar, true, {true, false, true});
  ToggleBarMark(bar, -1); // bar unchecked: its buttons move to 5/6
  EXPECT_EQ(Marks(bar), (std::vector<int>{2, 5, 6, 5}));
  ToggleBarMark(bar, 2); // a button of a hidden bar switches 5/6
  EXPECT_EQ(Marks(bar), (std::vector<int>{2, 5, 6, 6}));
  ToggleBarMark(bar, -1); // checked again: back to 3/4
  EXPECT_EQ(Marks(bar), (std::vector<int>{1, 3, 4, 4}));
  ToggleBarMark(bar, 1);
  ToggleBarMark(bar, 3); // no such child
  EXPECT_EQ(Marks(bar), (std::vector<int>{1, 3, 3, 4}));

  // This loop relies on the marks from bmBarShown to bmButtonHiddenOff being consecutive.
  for (int mark = bmBarShown; mark <= bmButtonHiddenOff; ++mark) {
    SCOPED_TRACE(mark);
    EXPECT_EQ(IsBarShownMark(mark), mark == 1);
    EXPECT_EQ(IsItemShownMark(mark), mark == 3 || mark == 5);
  }
}

// The widths follow from 136: the hidden OpenButton takes 36 and the hidden Separator 12. Under
// the hidden bar, the button set to bmButtonHiddenOff takes a further 24.
TEST(ViewSettingsTest, BarWidthLosesTheWidthOfEveryHiddenItem) {
  TBarNode bar;
  bar.Children = {{TBarItemKind::Button, bmButtonShown},
                  {TBarItemKind::OpenButton, bmButtonHidden},
                  {TBarItemKind::Button, bmButtonShown},
                  {TBarItemKind::Separator, bmButtonHidden},
                  {TBarItemKind::Button, bmButtonShown}};
  EXPECT_EQ(BarWidthForMarks(136, bar), 136 - 36 - 12);

  // Under a hidden bar the hidden buttons (6) count too; the others (5) do not.
  for (TBarChildNode& c : bar.Children)
    c.Mark += 2;
  bar.Children[4].Mark = bmButtonHiddenOff;
  EXPECT_EQ(BarWidthForMarks(136, bar), 136 - 36 - 12 - 24);
}

// The cases cut a caption at a parenthesis that follows two or more characters. "M(&M)", with one
// character before it, and a caption that begins with "(&1)" stay whole. Every result gets a
// leading space.
TEST(ViewSettingsTest, BarNodeTextCutsTheCaptionBeforeALaterParenthesis) {
  const struct {
    QString caption;
    QString text;
  } cases[] = {
      {QStringLiteral("開く(&Z)..."), QStringLiteral(" 開く")},
      {QStringLiteral("-"), QStringLiteral(" -")},
      {QStringLiteral("名前を付けて保存(&A)..."), QStringLiteral(" 名前を付けて保存")},
      {QStringLiteral("M(&M)"), QStringLiteral(" M(&M)")},
      {QStringLiteral("(&1) ファイルバー"), QStringLiteral(" (&1) ファイルバー")},
      {QStringLiteral("√"), QStringLiteral(" √")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    EXPECT_EQ(BarNodeText(c.caption), c.text);
  }
}

} // namespace
} // namespace quorvin
