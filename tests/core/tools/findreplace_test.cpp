/*
 * Checks find and replace over the tape's cells and over a fake memo pane that holds a string and
 * a selection. The fixture wraps each call so that a match in a cell takes the focus from the
 * pane, as the window does; that focus flag decides whether the next search looks in the pane
 * first. Tables cover how cells match their shown text and the order of the search. Further tables
 * cover replacing in the calculator column, where the row must still read as a number, and in memo
 * cells and the pane. The history lists and the opening search text are checked too.
 */
#include "core/tools/findreplace.h"

#include "support/tapefixture.h"

#include <cctype>
#include <ostream>
#include <string>

namespace quorvin::test {
namespace {

// The upper memo pane as a string with a selection; selecting gives it the
// focus, as the real pane does.
class FakeMemo : public MemoPaneAccess {
public:
  QString FText;
  int FStart = 0;
  int FLength = 0;
  bool FFocus = false;

  QString Text() const override { return FText; }
  int SelectionStart() const override { return FStart; }
  int SelectionLength() const override { return FLength; }
  void Select(int start, int length) override {
    FStart = start;
    FLength = length;
    // Selecting gives the pane focus, so a search that selects in the pane keeps the pane first
    // for the next search.
    FFocus = true;
  }
  void ReplaceSelection(const QString& text) override {
    FText.replace(FStart, FLength, text);
    // After a replace the caret sits just past the new text with nothing selected, so the next
    // search starts after it.
    FStart += static_cast<int>(text.size());
    FLength = 0;
  }
  bool HadFocusLast() const override { return FFocus; }
  QString Selected() const { return FText.mid(FStart, FLength); }
};

struct Cell {
  int Col;
  int Row;
  bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* os) {
  *os << '(' << c.Col << ", " << c.Row << ')';
}

std::string TestName(const char* name) {
  std::string out;
  for (const char* p = name; *p; ++p)
    out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return out;
}

class FindFixture : public TapeFixture {
protected:
  FakeMemo memo;
  // Declared after memo, so memo is already built when its reference is passed.
  FindReplace find{doc, memo};

  void SetTexts(const QString& search, const QString& replace = QString()) {
    find.FSearchText = search;
    find.FReplaceText = replace;
  }
  // What the window does after an answer: a match in the tape takes the focus
  // to the grid, so the memo pane is no longer the control used last.
  TFindResult Followed(TFindResult result) {
    if (result == TFindResult::InCell)
      memo.FFocus = false;
    return result;
  }
  TFindResult Next() { return Followed(find.Search(false)); }
  TFindResult FromStart() { return Followed(find.Search(true)); }
  TFindResult Replace() { return Followed(find.Replace()); }
  Cell Current() const { return {doc.CurCol(), doc.CurCellRow()}; }
};

// ---- Matching ------------------------------------------------------------------

struct MatchCase {
  const char* name;
  QString search;
  bool found;
  Cell at; // when found
};
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class FindMatch : public FindFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(FindMatch, CellsMatchTheTextTheyShowIgnoringAsciiCaseOnly) {
  const MatchCase& c = GetParam();
  // Row 1 shows 1,234 and row 3 the answer 1,239; matching uses that shown text, so "1234" finds
  // nothing.
  Calc({{"　", "1234"}, {"＋", "5"}, {"＝", ""}});
  SetMemo(3, 2, "ABC");
  SetMemo(1, 4, QStringLiteral("ａｂｃ"));
  SetTexts(c.search);
  const TFindResult result = FromStart();
  if (c.found) {
    EXPECT_EQ(result, TFindResult::InCell);
    EXPECT_EQ(Current(), c.at);
  } else {
    EXPECT_EQ(result, TFindResult::RanOut);
    EXPECT_TRUE(find.RanOut());
  }
}

// The name function turns each case's description into its parameter name.
INSTANTIATE_TEST_SUITE_P(
    Table, FindMatch,
    ::testing::Values(
        MatchCase{"separators are part of the number", "1,2", true, {2, 1}},
        MatchCase{"digits across a separator do not match", "1234", false, {}},
        MatchCase{"lower case finds upper case", "abc", true, {3, 2}},
        MatchCase{"mixed case finds upper case", "aBc", true, {3, 2}},
        MatchCase{"full width upper case does not fold", QStringLiteral("ＡＢＣ"), false, {}},
        MatchCase{"full width letters match themselves", QStringLiteral("ａｂｃ"), true, {1, 4}},
        MatchCase{"label and blanks are part of the cell", QStringLiteral("＋ "), true, {2, 2}},
        MatchCase{"answer rows are searched", "1,239", true, {2, 3}}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return TestName(info.param.name); });

// ---- Search order ----------------------------------------------------------------

TEST_F(FindFixture, MemoPaneTwiceThenTheTapeFromRowOne) {
  memo.FText = QStringLiteral("Apple\npie apple");
  SetMemo(3, 2, "apple");
  SetMemo(1, 6, "apple");
  doc.SetCurrentCell(3, 4); // after the first tape match: row 1 is where the tape starts
  SetTexts("APPLE");

  // From the start the pane comes first: "Apple" at 0, then "apple" at 10, after "Apple\npie ".
  EXPECT_EQ(FromStart(), TFindResult::InMemo);
  EXPECT_EQ(memo.FStart, 0);
  EXPECT_EQ(memo.Selected(), "Apple");
  EXPECT_EQ(Next(), TFindResult::InMemo);
  EXPECT_EQ(memo.FStart, 10);
  // Once the pane is done the tape is searched from row 1, so (3,2) comes before (1,6).
  EXPECT_EQ(Next(), TFindResult::InCell);
  EXPECT_EQ(Current(), (Cell{3, 2}));
  EXPECT_EQ(memo.FLength, 0); // the pane's selection collapsed
  EXPECT_EQ(Next(), TFindResult::InCell);
  EXPECT_EQ(Current(), (Cell{1, 6}));
  // After the last match the result is RanOut, and the search text is kept once in the history.
  EXPECT_EQ(Next(), TFindResult::RanOut);
  EXPECT_EQ(find.FSearchHistory, QStringList{"APPLE"});
}

TEST_F(FindFixture, NextSearchStartsInTheCellAfterTheCurrentOne) {
  struct Case {
    Cell current;
    Cell next;
  };
  // From the current cell the search goes right along the row, then wraps to column 1 of the next
  // row, so (3,4) leads to (1,5).
  const Case cases[] = {{{1, 4}, {2, 4}}, {{2, 4}, {3, 4}}, {{3, 4}, {1, 5}}, {{3, 5}, {1, 6}}};
  // Every cell of rows 1 to 6 holds a 1, so each next search stops at the very next cell.
  Calc(std::vector<RowTexts>(6, {QStringLiteral("　"), "1"}));
  for (int row = 1; row <= 6; ++row) {
    SetMemo(1, row, "1");
    SetMemo(3, row, "1");
  }
  SetTexts("1");
  for (const Case& c : cases) {
    doc.SetCurrentCell(c.current.Col, c.current.Row);
    EXPECT_EQ(Next(), TFindResult::InCell);
    EXPECT_EQ(Current(), c.next) << "from (" << c.current.Col << ", " << c.current.Row << ")";
  }
}

TEST_F(FindFixture, SearchFromStartLooksIntoTheMemoPaneWithoutItsFocus) {
  memo.FText = "x y x";
  memo.FStart = 4; // caret after the second x; the pane is not the last control
  SetMemo(1, 1, "x");
  doc.SetCurrentCell(1, 1);
  SetTexts("x");
  EXPECT_EQ(Next(), TFindResult::RanOut) << "without the pane's focus the memo is skipped";
  // Restart clears the ran-out state; a search from the start then looks into the pane even
  // without its focus.
  find.Restart();
  EXPECT_EQ(FromStart(), TFindResult::InMemo);
  // That search ignores the caret at 4 and finds the first x at 0.
  EXPECT_EQ(memo.FStart, 0);
}

TEST_F(FindFixture, RunOutBlocksUntilRestartThenStartsOver) {
  SetMemo(1, 1, "x");
  SetMemo(3, 2, "x");
  SetTexts("x", "y");
  EXPECT_EQ(FromStart(), TFindResult::InCell);
  EXPECT_EQ(Next(), TFindResult::InCell);
  EXPECT_EQ(Next(), TFindResult::RanOut);
  EXPECT_TRUE(find.RanOut());

  doc.SetCurrentCell(1, 1);
  // While ran out, both searching and replacing return RanOut and leave cursor and cells alone.
  EXPECT_EQ(FromStart(), TFindResult::RanOut);
  EXPECT_EQ(Replace(), TFindResult::RanOut);
  EXPECT_EQ(Current(), (Cell{1, 1}));
  EXPECT_EQ(doc.MemoCell(1, 1), "x") << "nothing is replaced while run out";

  find.Restart();
  EXPECT_FALSE(find.RanOut());
  doc.SetCurrentCell(3, 3);
  // After Restart, a search from the start finds (1,1) again even though the cursor is on (3,3).
  EXPECT_EQ(FromStart(), TFindResult::InCell);
  EXPECT_EQ(Current(), (Cell{1, 1}));
}

TEST_F(FindFixture, EmptySearchTextDoesNothing) {
  memo.FText = "abc";
  memo.FFocus = true;
  SetMemo(1, 1, "abc");
  doc.SetCurrentCell(3, 2);
  SetTexts("", "z");
  // An empty search text returns Nothing and touches neither cursor, pane text nor the ran-out
  // state.
  EXPECT_EQ(FromStart(), TFindResult::Nothing);
  EXPECT_EQ(Replace(), TFindResult::Nothing);
  EXPECT_EQ(Current(), (Cell{3, 2}));
  EXPECT_EQ(memo.FText, "abc");
  EXPECT_FALSE(find.RanOut());
}

// ---- Replacing in the calculator column ------------------------------------------------

struct NumberCase {
  const char* name;
  RowTexts row; // row 2, after a start value of 100 and before ＝
  QString search;
  QString replace;
  RowTexts after; // row 2 afterwards
  QString answer; // row 3 afterwards
};
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplaceNumber : public FindFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(ReplaceNumber, ChangesTheRowAndWorksTheTapeOutAgain) {
  const NumberCase& c = GetParam();
  // The case's row sits between a start value of 100 and an answer row, so the answer shows the
  // new number.
  Calc({{"　", "100"}, c.row, {"＝", ""}});
  // The document starts saved, so becoming changed shows that the replace happened.
  ASSERT_EQ(doc.DocState(), TDocState::dsSaved);
  doc.SetCurrentCell(2, 2);
  SetTexts(c.search, c.replace);
  // The cursor is already on the matching row, so this replace acts on it directly.
  Replace();
  EXPECT_EQ(Row(2), c.after);
  EXPECT_EQ(Shown(3), c.answer);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_EQ(find.FSearchHistory, QStringList{c.search});
  EXPECT_EQ(find.FReplaceHistory, QStringList{c.replace});
}

// Replacing works on the shown text: "1,2" in "1,234" becomes "9", giving 934 and 100 + 934 =
// 1,034; a percentage row keeps its own sign, so "＋5" to "－8" still gives ＋8% and 108.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceNumber,
    ::testing::Values(
        NumberCase{"digits inside 1,234", {"＋", "1234"}, "234", "567", {"＋", "1567"}, "1,667"},
        NumberCase{"across a separator", {"＋", "1234"}, "1,2", "9", {"＋", "934"}, "1,034"},
        NumberCase{"a start value keeps its label", {"　", "50"}, "5", "6", {"　", "60"}, "60"},
        NumberCase{"percentage number", {"＋5%", ""}, "5", "7", {"＋7%", "7"}, "107"},
        NumberCase{"new sign is ignored", {"＋5%", ""}, "＋5", "－8", {"＋8%", "8"}, "108"},
        NumberCase{
            "minus percentage keeps its minus", {"－5%", ""}, "－5", "　2", {"－2%", "2"}, "98"},
        NumberCase{"percentage with a leading point",
                   {"＋5%", ""},
                   "5",
                   ".5",
                   {"＋0.5%", "0.5"},
                   "100.5"}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return TestName(info.param.name); });

TEST_F(FindFixture, ReplaceOnlyMovesToAMatchElsewhere) {
  Calc({{"　", "1234"}, {"＝", ""}});
  SetMemo(1, 1, "memo");
  doc.SetCurrentCell(1, 1);
  SetTexts("234", "567");
  // The cursor is on the memo at (1,1), not on a match, so the first replace only moves to (2,1)
  // and changes nothing.
  EXPECT_EQ(Replace(), TFindResult::InCell);
  EXPECT_EQ(Current(), (Cell{2, 1}));
  EXPECT_EQ(Row(1), (RowTexts{"　", "1234"}));
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_TRUE(find.FReplaceHistory.isEmpty());

  // The second replace acts on the match under the cursor: 1234 becomes 1567 and the answer
  // follows.
  EXPECT_EQ(Replace(), TFindResult::RanOut) << "the new number holds no 234";
  EXPECT_EQ(Row(1), (RowTexts{"　", "1567"}));
  EXPECT_EQ(Shown(2), "1,567");
}

struct KeptCase {
  const char* name;
  RowTexts row;
  QString search;
  QString replace;
};
void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplaceKeepsRow : public FindFixture, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(ReplaceKeepsRow, AndTheSearchGoesOnFromTheRightMemo) {
  const KeptCase& c = GetParam();
  Calc({{"　", "100"}, c.row, {"＝", ""}});
  SetMemo(3, 2, c.search); // a match right of the row: the search goes on there
  doc.SetCurrentCell(2, 2);
  const RowTexts before = Row(2);
  const QString answer = Shown(3);
  SetTexts(c.search, c.replace);
  // Each case's replacement gives the same value or cannot be applied to the row, so the row is
  // kept and the search moves on to the memo at (3,2), which is only selected, not replaced.
  EXPECT_EQ(Replace(), TFindResult::InCell);
  EXPECT_EQ(Current(), (Cell{3, 2}));
  EXPECT_EQ(Row(2), before);
  EXPECT_EQ(Shown(3), answer);
  EXPECT_EQ(doc.MemoCell(3, 2), c.search);
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_TRUE(find.FReplaceHistory.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceKeepsRow,
    ::testing::Values(KeptCase{"same value", {"＋", "1234"}, "234", "234.0"},
                      KeptCase{"unreadable number", {"＋", "1234"}, "234", "2x4"},
                      KeptCase{"match in the label only",
                               {"＋", "1234"},
                               QStringLiteral("＋"),
                               QStringLiteral("－")},
                      KeptCase{"percentage not a number", {"＋5%", ""}, "5", "x"},
                      KeptCase{"negative percentage", {"＋5%", ""}, "5", "-5"},
                      KeptCase{"percent sign replaced away", {"＋5%", ""}, "%", ""},
                      KeptCase{"answer row", {"＝", ""}, "100", "200"}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return TestName(info.param.name); });

// ---- Replacing in memo cells and the memo pane -------------------------------------------------

TEST_F(FindFixture, MemoCellIsReplacedOneOccurrenceAtATime) {
  SetMemo(1, 2, "ab and AB");
  SetMemo(3, 4, "ab");
  doc.SetCurrentCell(1, 2);
  SetTexts("Ab", "x");

  // Only the first occurrence, matched ignoring ASCII case, is replaced; "AB" is still in the
  // cell, so the cursor stays.
  EXPECT_EQ(Replace(), TFindResult::InCell);
  EXPECT_EQ(doc.MemoCell(1, 2), "x and AB");
  EXPECT_EQ(Current(), (Cell{1, 2})) << "the cell still holds the text";
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);

  // The second replace turns "AB" into "x" and, with no match left in the cell, moves on to (3,4).
  EXPECT_EQ(Replace(), TFindResult::InCell);
  EXPECT_EQ(doc.MemoCell(1, 2), "x and x");
  EXPECT_EQ(Current(), (Cell{3, 4}));
  EXPECT_EQ(find.FSearchHistory, QStringList{"Ab"});
  EXPECT_EQ(find.FReplaceHistory, QStringList{"x"});

  SetTexts("ab", "");
  // Replacing with an empty text empties (3,4); nothing else matches, so the result is RanOut.
  EXPECT_EQ(Replace(), TFindResult::RanOut);
  EXPECT_EQ(doc.MemoCell(3, 4), "");
  EXPECT_EQ(doc.LastRow(3), 0) << "an emptied last cell is no longer the last used row";
  // The last used row drops to 2, the row of the remaining memo.
  EXPECT_EQ(doc.LastUsedRow(), 2);
}

TEST_F(FindFixture, MemoPaneSelectionIsReplacedThenTheSearchGoesOn) {
  memo.FText = "one two\nOne";
  SetMemo(1, 1, "one");
  SetTexts("ONE", "1");
  memo.Select(4, 3); // "two" is selected: not the search text
  // A selection that is not the search text is not replaced; the search goes on in the pane and
  // selects "One" at 8.
  EXPECT_EQ(Replace(), TFindResult::InMemo);
  EXPECT_EQ(memo.FText, "one two\nOne");
  EXPECT_EQ(memo.FStart, 8);
  EXPECT_TRUE(find.FReplaceHistory.isEmpty());

  // Now the selection matches, so it becomes "1"; the search then moves on to the cell, which is
  // selected but not changed.
  EXPECT_EQ(Replace(), TFindResult::InCell);
  EXPECT_EQ(memo.FText, "one two\n1");
  EXPECT_EQ(Current(), (Cell{1, 1}));
  EXPECT_EQ(doc.MemoCell(1, 1), "one") << "only moved to the cell";
  EXPECT_EQ(find.FSearchHistory, QStringList{"ONE"});
  EXPECT_EQ(find.FReplaceHistory, QStringList{"1"});
}

// ---- History and the opening text -------------------------------------------------------

TEST(FindHistory, NewTextsGoOnTopAndKnownOnesMoveThere) {
  struct Case {
    const char* name;
    QStringList before;
    QString text;
    QStringList after;
  };
  const Case cases[] = {
      {"empty text is not kept", {"a"}, "", {"a"}},
      {"new text on top", {"a", "b"}, "c", {"c", "a", "b"}},
      {"other case moves the entry up", {"a", "Abc", "b"}, "aBC", {"Abc", "a", "b"}},
      {"top entry stays alone", {"abc", "b"}, "ABC", {"abc", "b"}},
      {"full width is another text",
       {"abc"},
       QStringLiteral("ＡＢＣ"),
       {QStringLiteral("ＡＢＣ"), "abc"}},
  };
  for (const Case& c : cases) {
    QStringList history = c.before;
    // Entries compare ignoring ASCII case only: a known entry moves to the top keeping its old
    // spelling, while full-width letters count as another text.
    AddHistory(history, c.text);
    EXPECT_EQ(history, c.after) << c.name;
  }
}

TEST_F(FindFixture, OpeningSearchTextFollowsTheFocusAndTheCurrentCell) {
  struct Case {
    const char* name;
    bool memoFocus;
    Cell current;
    QString text;
  };
  const Case cases[] = {
      {"memo pane selection", true, {2, 1}, "Hello"},
      {"plain number of a calculator cell", false, {2, 1}, "12345.5"},
      {"answer row gives its answer", false, {2, 2}, "12345.5"},
      {"memo cell text", false, {3, 1}, "right memo"},
  };
  memo.FText = "Say Hello";
  memo.Select(4, 5);
  Calc({{"　", "12345.5"}, {"＝", ""}});
  SetMemo(3, 1, "right memo");
  for (const Case& c : cases) {
    doc.SetCurrentCell(c.current.Col, c.current.Row);
    // With pane focus the pane's selection is used; otherwise the current cell gives its plain
    // number without separator, an answer row its answer, and a memo cell its text.
    EXPECT_EQ(find.OpeningSearchText(c.memoFocus), c.text) << c.name;
  }
}

} // namespace
} // namespace quorvin::test
