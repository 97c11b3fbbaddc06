/*
 * Drives CellEditing's delete, copy, cut, paste, insert, delete-cells and new-calculation commands
 * against a TapeDocument, using an in-memory clipboard and a trash recorder. Each test builds a
 * tape, selects cells as the mouse does, and runs one command. It then checks row texts, each
 * column's last row, the document state, the clipboard text and the trash entries. Columns 1 and 3
 * hold memos and column 2 holds the calculator's label and number, so most checks look at all
 * three. Tests with several cases that must each start empty build their own document per case.
 */
#include "support/tapefixture.h"

#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/tape/cellediting.h"

#include <QRandomGenerator>

#include <optional>

namespace quorvin::test {
namespace {

// This message is the only effect expected when a command needs one rectangle but the selection is
// two separate cells.
const QString kNotRect = QStringLiteral("選択域は四角で");

class CellEdit : public TapeFixture {
protected:
  MemoryClipboard clip;
  TrashRecorder trash;
  // edit refers to doc, clip and trash, which are constructed before it because of member order.
  CellEditing edit{doc, clip, trash};

  // Selects the rectangle as the mouse does: click on its first cell, Shift-click
  // on its last.
  void Click(int col, int row, int shift) {
    doc.SetCurrentCell(col, row); // the grid moves its cursor first
    // With ssShift, MouseDown extends the selection from the earlier anchor to this cell, which is
    // how Select builds a rectangle.
    doc.Selection().MouseDown(col, row, false, shift);
    doc.Selection().MouseUp(col, row, 0);
  }
  // A one-cell rectangle skips the Shift-click, leaving one selected cell rather than a range.
  void Select(int left, int top, int right, int bottom) {
    Click(left, top, ssNone);
    if (left != right || top != bottom)
      Click(right, bottom, ssShift);
  }
  // Two separate cells, the second Ctrl-clicked.
  void SelectTwoCells(int col1, int row1, int col2, int row2) {
    Click(col1, row1, ssNone);
    // Ctrl adds the second cell on its own, so the selection is two cells and not a rectangle.
    doc.SetCurrentCell(col2, row2);
    doc.Selection().MouseDown(col2, row2, false, ssCtrl);
    doc.Selection().MouseUp(col2, row2, 0);
  }
  // Digits are fed one at a time, as from the keyboard, and stay pending (TypedLen counts them)
  // until something ends the number.
  void Type(const char* digits) {
    for (const char* p = digits; *p; ++p)
      doc.EnterDigit(QChar::fromLatin1(*p));
  }
};

// ---- Delete ---------------------------------------------------------------------

TEST_F(CellEdit, DeleteOnACalculatorCellReducesTheCommandAndKeepsTheNumber) {
  struct Case {
    const char* name;
    std::vector<RowTexts> tape;
    int row;
    RowTexts after;                 // the row's label and number afterwards
    std::optional<QString> trashed; // the number in the trash, if any
    int lastRow;                    // of the calculator column afterwards
    QString lastNumber;             // the last row's number after Recalc
  };
  // Delete keeps a plain operator waiting for a number. It removes a ＝ or start value row
  // entirely, and turns ＋MR and a percentage into a plain ＋. The answer or percentage it held,
  // such as 10 for 5% of 200, goes to the trash. An MW row, a failed answer and an operator
  // without a number put nothing there.
  const Case cases[] = {
      {"＋ with a number waits for a number",
       {{"　", "100"}, {"＋", "200"}, {"＝", ""}},
       2,
       {"＋", ""},
       "200",
       3,
       "100"},
      {"＝ row is removed",
       {{"　", "100"}, {"＋", "200"}, {"＝", ""}},
       3,
       {"", ""},
       "300",
       2,
       "200"},
      {"＋MR keeps its operator",
       {{"　", "50"}, {"M+", ""}, {"　", "100"}, {"＋MR", ""}, {"＝", ""}},
       4,
       {"＋", ""},
       "50",
       5,
       "100"},
      {"start value leaves an empty row",
       {{"　", "100"}, {"＋", "200"}},
       1,
       {"", ""},
       "100",
       2,
       "200"},
      {"percent row keeps its operator", {{"　", "200"}, {"＋5%", ""}}, 2, {"＋", ""}, "10", 2, ""},
      {"MW has no number to keep", {{"　", "7"}, {"MW", ""}}, 2, {"", ""}, std::nullopt, 1, "7"},
      {"failed answer is not kept",
       {{"　", "1"}, {"÷", "0"}, {"＝", ""}},
       3,
       {"", ""},
       std::nullopt,
       2,
       "0"},
      {"operator without number is removed",
       {{"　", "1"}, {"×", ""}},
       2,
       {"", ""},
       std::nullopt,
       1,
       "1"},
  };
  // A fresh document and trash per case stop one case's rows and entries from reaching the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapeDocument d{msgs, decimal};
    TrashRecorder t;
    CellEditing e{d, clip, t};
    int r = 1;
    for (const auto& [label, number] : c.tape)
      d.SetRowFromText(label, number, r++);
    // Recalc fills in the ＝ and percentage numbers, which Delete then moves to the trash.
    d.Recalc();
    d.SetCurrentCell(2, c.row);

    e.ActC();

    RowTexts after;
    d.GetRowText(c.row, after.first, after.second);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(d.LastRow(2), c.lastRow);
    QString label, number;
    d.GetRowText(d.LastRow(2), label, number);
    EXPECT_EQ(number, c.lastNumber);
    EXPECT_EQ(d.DocState(), TDocState::dsChanged);
    if (c.trashed) {
      // A one-cell delete makes a single entry that is not a group. Left and Right are kNotTaken
      // because only the calculator cell was taken.
      ASSERT_EQ(t.Entries().size(), 1u);
      const auto& entry = t.Entries()[0];
      EXPECT_EQ(entry.State, nsTrashC);
      EXPECT_FALSE(entry.Group);
      EXPECT_EQ(entry.Rows[0].Row, c.row);
      EXPECT_EQ(entry.Rows[0].Number, *c.trashed);
      EXPECT_EQ(entry.Rows[0].Label, ""); // the command stays on the tape
      EXPECT_EQ(entry.Rows[0].Left, kNotTaken);
      EXPECT_EQ(entry.Rows[0].Right, kNotTaken);
    } else {
      EXPECT_TRUE(t.Entries().empty());
    }
  }
}

// Row 3 is past the last row, so there is nothing to delete. The state stays saved and no entry is
// written.
TEST_F(CellEdit, DeleteOnAnEmptyRowChangesNothing) {
  Calc({{"　", "1"}});
  doc.SetDocState(TDocState::dsSaved);
  doc.SetCurrentCell(2, 3);
  edit.ActC();
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_TRUE(trash.Entries().empty());
  EXPECT_EQ(doc.LastRow(2), 1);
}

// The typed 45 is not yet in the row: Delete trashes it and leaves ＋ waiting. Row 3 had no label,
// so its typed 12 leaves an empty row and the calculator column ends at row 2 again.
TEST_F(CellEdit, DeleteWhileTypingKeepsTheTypedNumberWithAnEmptyCommand) {
  Calc({{"　", "100"}, {"＋", ""}});
  doc.SetCurrentCell(2, 2);
  Type("45");
  edit.ActC();
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(Row(2), RowTexts("＋", ""));
  EXPECT_EQ(doc.CellText(2, 2), "＋");

  doc.SetCurrentCell(2, 3);
  Type("12");
  edit.ActC();
  EXPECT_EQ(Row(3), RowTexts("", ""));
  EXPECT_EQ(doc.LastRow(2), 2);

  ASSERT_EQ(trash.Entries().size(), 2u);
  for (const auto& entry : trash.Entries()) {
    EXPECT_EQ(entry.State, nsTrashC);
    EXPECT_FALSE(entry.Group);
    EXPECT_EQ(entry.Rows[0].Label, "");
  }
  EXPECT_EQ(trash.Entries()[0].Rows[0].Number, "45");
  EXPECT_EQ(trash.Entries()[1].Rows[0].Number, "12");
}

TEST_F(CellEdit, DeleteOfAReopenedNumberForgetsItsOldValue) {
  // MW stores the number of the row above; the deleted number must not linger.
  Calc({{"　", "5"}, {"＋", "8"}, {"MW", ""}});
  doc.SetCurrentCell(2, 2);
  // Typing into a finished number reopens it and appends, so 8 becomes 81.
  Type("1"); // reopens 8 as 81
  edit.ActC();
  EXPECT_EQ(Row(2), RowTexts("＋", ""));
  // Row 2 now has no number, so the MW below it stores 0.
  EXPECT_EQ(doc.Mem(), 0);
  EXPECT_EQ(trash.Entries().at(0).Rows[0].Number, "81");
}

// Deleting the memo at row 5 leaves column 3's last row at 2. The trash row holds only Right, and
// every other field is kNotTaken.
TEST_F(CellEdit, DeleteOnAMemoCellKeepsItsText) {
  SetMemo(3, 2, "rent");
  SetMemo(3, 5, "tax");
  doc.SetCurrentCell(3, 5);
  ASSERT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  edit.ActC();
  EXPECT_EQ(doc.MemoCell(3, 5), "");
  EXPECT_EQ(doc.LastRow(3), 2);
  ASSERT_EQ(trash.Entries().size(), 1u);
  const TTrashRow& row = trash.Entries()[0].Rows[0];
  EXPECT_EQ(row.Right, "tax");
  EXPECT_EQ(row.Left, kNotTaken);
  EXPECT_EQ(row.Label, kNotTaken);
  EXPECT_EQ(row.Number, kNotTaken);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

// A range makes one group entry with one element per selected row. A cell outside the range
// (Right) and a selected but empty cell (row 2 Left) are both kNotTaken. The ＝ at row 3
// recalculates to 0 once the rows above are emptied.
TEST_F(CellEdit, DeleteOnARangeTakesOnlyTheSelectedNonEmptyCells) {
  Calc({{"　", "10"}, {"＋", "20"}, {"＝", ""}});
  SetMemo(1, 1, "a");
  SetMemo(3, 1, "keep");
  SetMemo(3, 2, "keep too");
  Select(1, 1, 2, 2);
  ASSERT_EQ(doc.CellMode(), TCellMode::cmRange);

  edit.ActC();

  EXPECT_EQ(doc.MemoCell(1, 1), "");
  EXPECT_EQ(Row(1), RowTexts("", ""));
  EXPECT_EQ(Row(2), RowTexts("", ""));
  EXPECT_EQ(doc.MemoCell(3, 1), "keep");
  EXPECT_EQ(Row(3), RowTexts("＝", "0"));
  EXPECT_EQ(doc.LastRow(1), 0);
  ASSERT_EQ(trash.Entries().size(), 1u);
  const auto& entry = trash.Entries()[0];
  EXPECT_EQ(entry.State, nsTrashC);
  EXPECT_TRUE(entry.Group);
  ASSERT_EQ(entry.Rows.size(), 2u);
  EXPECT_EQ(entry.Rows[0].Left, "a");
  EXPECT_EQ(entry.Rows[0].Label, "　");
  EXPECT_EQ(entry.Rows[0].Number, "10");
  EXPECT_EQ(entry.Rows[0].Right, kNotTaken);
  EXPECT_EQ(entry.Rows[1].Left, kNotTaken); // selected but empty
  EXPECT_EQ(entry.Rows[1].Number, "20");

  // A range of empty cells stores nothing and changes nothing.
  trash.Clear();
  doc.SetDocState(TDocState::dsSaved);
  // Rows 5 and 6 are past the tape, so every cell is empty.
  Select(1, 5, 3, 6);
  edit.ActC();
  EXPECT_TRUE(trash.Entries().empty());
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
}

TEST_F(CellEdit, DeleteOnARangeFinishesTheNumberBeingTyped) {
  Calc({{"　", "10"}, {"＋", ""}});
  doc.SetCurrentCell(2, 2);
  Type("5");
  // From a memo cell to a memo cell: the typed number stays pending.
  Select(1, 1, 3, 2);
  // Selecting the range did not end the typing, so ActC has to: the pending 5 is trashed with its
  // ＋ label and column 2 ends up empty.
  ASSERT_EQ(doc.TypedLen(), 1);
  edit.ActC();
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(doc.LastRow(2), 0);
  EXPECT_EQ(doc.CellText(2, 2), "");
  ASSERT_EQ(trash.Entries().size(), 1u);
  EXPECT_EQ(trash.Entries()[0].Rows.at(1).Label, "＋");
  EXPECT_EQ(trash.Entries()[0].Rows.at(1).Number, "5");
}

// ---- Copy and cut ------------------------------------------------------------------

TEST_F(CellEdit, CopyGivesNumbersOnlyOneLinePerRow) {
  Calc({{"　", "1"}, {"＋", "2"}, {"　", "1234.5"}, {"×", ""}, {"－", "12"}, {"＝", ""}});
  SetMemo(1, 3, "left");
  SetMemo(3, 5, "right");
  // Each selected row becomes one line ending in CRLF, with cells joined by tabs. Only numbers are
  // copied, never labels, so the × row without a number gives an empty line.
  struct {
    TGridRect box;
    bool separators;
    const char* text;
  } cases[] = {
      {{2, 3, 2, 5}, false, "1234.5\r\n\r\n12\r\n"},
      {{1, 3, 3, 4}, false, "left\t1234.5\t\r\n\t\t\r\n"},
      // Integer parts line up: "1,234" is five characters, "12" two.
      {{2, 3, 2, 5}, true, "1,234.5\r\n\r\n   12\r\n"},
      {{2, 6, 2, 6}, true, "1,222.5\r\n"},
      {{3, 5, 3, 5}, false, "right\r\n"},
  };
  for (const auto& c : cases) {
    Select(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom);
    edit.ActCopy(c.separators);
    EXPECT_EQ(clip.Text(), QString::fromUtf8(c.text));
  }
}

// The integer part "-12" is three characters, so two spaces bring it level with "1,234".
TEST_F(CellEdit, CopyWithSeparatorsAlignsANegativeNumber) {
  Calc({{"　", "1234.5"}, {"　", "-12"}});
  Select(2, 1, 2, 2);
  edit.ActCopy(true);
  EXPECT_EQ(clip.Text(), "1,234.5\r\n  -12\r\n");
}

// A failed answer copies as an empty line. The typed 1234 is copied with a separator and is still
// pending afterwards.
TEST_F(CellEdit, CopyTakesTheNumberBeingTypedAndNotAFailedAnswer) {
  Calc({{"　", "1"}, {"÷", "0"}, {"＝", ""}});
  doc.SetCurrentCell(2, 3);
  edit.ActCopy(false);
  EXPECT_EQ(clip.Text(), "\r\n");
  doc.SetCurrentCell(2, 4);
  Type("1234");
  edit.ActCopy(true);
  EXPECT_EQ(clip.Text(), "1,234\r\n");
  EXPECT_EQ(doc.TypedLen(), 4); // copying finishes nothing
}

TEST_F(CellEdit, CutCopiesThenDeletes) {
  Calc({{"　", "10"}, {"＋", "20"}});
  SetMemo(1, 2, "b");
  Select(1, 1, 2, 2);
  edit.ActCut();
  // Copying comes first: the clipboard holds both rows, and then the delete empties the tape.
  EXPECT_EQ(clip.Text(), "\t10\r\nb\t20\r\n");
  EXPECT_EQ(doc.LastUsedRow(), 0);
  ASSERT_EQ(trash.Entries().size(), 1u);
  EXPECT_EQ(trash.Entries()[0].Rows.size(), 2u);
}

// Each command is called through a member pointer. ActCopy takes a bool, so it is checked after
// the loop on the same two-cell selection.
TEST_F(CellEdit, CommandsNeedingARectangleRefuseTwoSeparateCells) {
  struct {
    const char* name;
    void (CellEditing::*act)();
  } cases[] = {
      {"cut", &CellEditing::ActCut},
      {"paste", &CellEditing::ActPaste},
      {"insert", &CellEditing::ActIns},
      {"delete cells", &CellEditing::ActDelRow},
  };
  Calc({{"　", "10"}, {"＋", "20"}, {"＝", ""}});
  SetMemo(1, 1, "a");
  SetMemo(3, 3, "c");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    msgs.Clear();
    clip.SetText("99");
    doc.SetDocState(TDocState::dsSaved);
    SelectTwoCells(1, 1, 3, 3);
    (edit.*c.act)();
    EXPECT_EQ(MessageTexts(), QStringList{kNotRect});
    EXPECT_EQ(clip.Text(), "99");
    EXPECT_TRUE(trash.Entries().empty());
    EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
    EXPECT_EQ(doc.MemoCell(1, 1), "a");
    EXPECT_EQ(doc.MemoCell(3, 3), "c");
    EXPECT_EQ(Row(3), RowTexts("＝", "30"));
  }
  msgs.Clear();
  edit.ActCopy(false);
  EXPECT_EQ(MessageTexts(), QStringList{kNotRect});
  EXPECT_EQ(clip.Text(), "99");
}

// ---- Paste ---------------------------------------------------------------------------

TEST_F(CellEdit, PastedNumbersAreReadFromTheStartOfTheText) {
  // The number is read from the start of the text. Full-width digits, signs and separators count,
  // commas and surrounding spaces are dropped, and reading stops at a character that cannot
  // continue it, so "1-2" gives 1. "--5" and a second point give nothing. Twelve digits are cut to
  // the first eleven.
  struct {
    const char* text;
    const char* number;
  } cases[] = {
      {"１２３円", "123"}, {"1-2", "1"},    {"--5", ""},          {"123456789012", "12345678901"},
      {".5", "0.5"},       {"-.5", "-0.5"}, {"  1,234 ", "1234"}, {"１，２００．５", "1200.5"},
      {"abc", ""},         {"－７", "-7"},  {"1.2.3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case pastes into row 1 of the calculator column, replacing the previous case's number.
    doc.SetCurrentCell(2, 1);
    clip.SetText(QString::fromUtf8(c.text));
    edit.ActPaste();
    // An empty number leaves the start value row empty.
    const QString number = QString::fromUtf8(c.number);
    EXPECT_EQ(Row(1), RowTexts(number.isEmpty() ? "" : "　", number));
  }
}

TEST_F(CellEdit, PastedLinesBecomeAStartValueAndAdditions) {
  // Row 1 starts empty, so the first pasted line becomes its start value.
  Calc({{"", ""}, {"×", "3"}, {"＝", ""}, {"＋", "1"}});
  SetMemo(3, 2, "unchanged");
  doc.SetCurrentCell(2, 1);
  clip.SetText("1,200\r\n-300\nabc\n");

  // The first line becomes a start value and each later line a ＋ row, with an empty number where
  // the line has none. Row 4, past the pasted lines, keeps its ＋1.
  edit.ActPaste();

  EXPECT_EQ(Row(1), RowTexts("　", "1200"));
  EXPECT_EQ(Row(2), RowTexts("＋", "-300"));
  EXPECT_EQ(Row(3), RowTexts("＋", ""));
  EXPECT_EQ(Row(4), RowTexts("＋", "1"));
  EXPECT_EQ(doc.MemoCell(3, 2), "unchanged");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  // What rows 2 and 3 held went to the trash first.
  ASSERT_EQ(trash.Entries().size(), 1u);
  const auto& entry = trash.Entries()[0];
  EXPECT_EQ(entry.State, nsTrashPaste);
  EXPECT_TRUE(entry.Group);
  ASSERT_EQ(entry.Rows.size(), 2u);
  EXPECT_EQ(entry.Rows[0].Row, 2);
  EXPECT_EQ(entry.Rows[0].Label, "×");
  EXPECT_EQ(entry.Rows[0].Number, "3");
  EXPECT_EQ(entry.Rows[0].Right, kNotTaken);
  EXPECT_EQ(entry.Rows[1].Label, "＝");
}

// Row 2 keeps its －, and the recalculated ＝ gives 100 − 40 = 60.
TEST_F(CellEdit, PasteKeepsTheOperatorOfTheFirstRowAndRecalculates) {
  Calc({{"　", "100"}, {"－", "1"}, {"＝", ""}});
  doc.SetCurrentCell(2, 2);
  clip.SetText("40");
  edit.ActPaste();
  EXPECT_EQ(Row(2), RowTexts("－", "40"));
  EXPECT_EQ(Row(3), RowTexts("＝", "60"));
  // A one-cell target is kept as a single entry.
  ASSERT_EQ(trash.Entries().size(), 1u);
  EXPECT_EQ(trash.Entries()[0].State, nsTrashPaste);
  EXPECT_FALSE(trash.Entries()[0].Group);
  EXPECT_EQ(trash.Entries()[0].Rows[0].Number, "1");
}

// Starting from column 1, tabs split a line into memo 1, the calculator number and memo 3, and a
// fourth field is dropped. "pear" has no number, so row 2 stays empty while row 3, a later line,
// gets ＋.
TEST_F(CellEdit, PasteOfTabbedWordsFillsTheRowFromTheLeftMemo) {
  SetMemo(3, 3, "old");
  doc.SetCurrentCell(1, 2);
  clip.SetText("apple\tpear\tplum\textra\r\nsecond line\r\n");
  edit.ActPaste();
  EXPECT_EQ(doc.MemoCell(1, 2), "apple");
  EXPECT_EQ(Row(2), RowTexts("", "")); // no number in "pear"
  EXPECT_EQ(doc.MemoCell(3, 2), "plum");
  // A line without a tab reaches the first column only.
  EXPECT_EQ(doc.MemoCell(1, 3), "second line");
  EXPECT_EQ(Row(3), RowTexts("＋", ""));
  EXPECT_EQ(doc.MemoCell(3, 3), "");
  EXPECT_EQ(doc.LastRow(1), 3);
  EXPECT_EQ(doc.LastRow(2), 3);
  EXPECT_EQ(doc.LastRow(3), 2);
}

// Only the two selected rows and columns 1 to 2 are written. Lines past the selection and each
// third field are dropped, and the ＝ at row 3 recalculates to 30.
TEST_F(CellEdit, PasteIntoASelectionStaysInsideIt) {
  Calc({{"　", "1"}, {"＋", "2"}, {"＝", ""}});
  SetMemo(1, 2, "before");
  SetMemo(3, 1, "right");
  Select(1, 1, 2, 2);
  clip.SetText("a\t10\tx\nb\t20\tx\nc\t30\tx\nd\t40\tx\ne\t50\tx\n");
  edit.ActPaste();
  EXPECT_EQ(doc.MemoCell(1, 1), "a");
  EXPECT_EQ(doc.MemoCell(1, 2), "b");
  EXPECT_EQ(doc.MemoCell(1, 3), "");
  EXPECT_EQ(Row(1), RowTexts("　", "10"));
  EXPECT_EQ(Row(2), RowTexts("＋", "20"));
  EXPECT_EQ(Row(3), RowTexts("＝", "30"));
  EXPECT_EQ(doc.MemoCell(3, 1), "right");
  EXPECT_EQ(doc.LastRow(1), 2);

  // The trash gets the three non-empty cells of the two target rows.
  ASSERT_EQ(trash.Entries().size(), 1u);
  const auto& entry = trash.Entries()[0];
  EXPECT_EQ(entry.State, nsTrashPaste);
  EXPECT_TRUE(entry.Group);
  ASSERT_EQ(entry.Rows.size(), 2u);
  EXPECT_EQ(entry.Rows[0].Left, kNotTaken);
  EXPECT_EQ(entry.Rows[0].Number, "1");
  EXPECT_EQ(entry.Rows[0].Right, kNotTaken);
  EXPECT_EQ(entry.Rows[1].Left, "before");
  EXPECT_EQ(entry.Rows[1].Number, "2");
}

// The pending 77 is trashed with its ＋ label before the paste ends the typing and fills rows 2 and
// 3.
TEST_F(CellEdit, PasteOverAPendingNumberKeepsItInTheTrash) {
  Calc({{"　", "5"}, {"＋", ""}});
  doc.SetCurrentCell(2, 2);
  Type("77");
  clip.SetText("8\n9");
  edit.ActPaste();
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(Row(2), RowTexts("＋", "8"));
  EXPECT_EQ(Row(3), RowTexts("＋", "9"));
  ASSERT_EQ(trash.Entries().size(), 1u);
  EXPECT_EQ(trash.Entries()[0].Rows[0].Label, "＋");
  EXPECT_EQ(trash.Entries()[0].Rows[0].Number, "77");
}

// A clipboard of files goes only to the SetFilesPasted hook: the tape is untouched and no message
// is shown.
TEST_F(CellEdit, PasteOfFilesGoesToTheHookAndLeavesTheTape) {
  QStringList received;
  edit.SetFilesPasted([&](const QStringList& files) { received = files; });
  clip.SetFiles({"/tmp/a.txt", "/tmp/b.csv"});
  doc.SetCurrentCell(2, 1);
  edit.ActPaste();
  EXPECT_EQ(received, QStringList({"/tmp/a.txt", "/tmp/b.csv"}));
  EXPECT_EQ(doc.LastUsedRow(), 0);
  EXPECT_TRUE(msgs.Messages().empty());
}

TEST_F(CellEdit, PasteSurvivesOddTexts) {
  // CR-only line breaks.
  doc.SetCurrentCell(2, 1);
  // CR alone counts as a line break, and "\r\r" makes an empty line, so 3 lands on row 4.
  clip.SetText("1\r2\r\r3");
  edit.ActPaste();
  EXPECT_EQ(doc.LastRow(2), 4);
  EXPECT_EQ(Row(4), RowTexts("＋", "3"));

  // Binary noise, tabs and stray surrogates included.
  QRandomGenerator rng(7);
  QString noise;
  // The seeded generator gives the same noise on every run: any 16-bit unit, lone surrogates and
  // controls included. Only that something was pasted is checked.
  for (int i = 0; i < 20000; ++i)
    noise += QChar(static_cast<char16_t>(rng.bounded(0x10000)));
  doc.SetCurrentCell(1, 1);
  clip.SetText(noise);
  edit.ActPaste();
  EXPECT_GE(doc.LastUsedRow(), 1);

  // A long column of figures.
  QString many;
  // 100000 lines are kept in full, with no row cap below that.
  for (int i = 0; i < 100000; ++i)
    many += QStringLiteral("1\n");
  doc.SetCurrentCell(2, 1);
  clip.SetText(many);
  edit.ActPaste();
  EXPECT_EQ(doc.LastRow(2), 100000);
  EXPECT_EQ(Row(100000), RowTexts("＋", "1"));

  // An empty clipboard pastes nothing and writes no trash entry.
  clip.SetText("");
  trash.Clear();
  edit.ActPaste();
  EXPECT_TRUE(trash.Entries().empty());
}

TEST_F(CellEdit, SetRowNumberKeepsOnlyAnOperator) {
  // A plain operator label keeps its place with the new number. ＝, ＋MR, ＋5% and MW become a start
  // value, and an empty number on a start value empties the row.
  struct {
    RowTexts before;
    const char* number;
    RowTexts after;
  } cases[] = {
      {{"", ""}, "5", {"　", "5"}},     {{"　", "1"}, "5", {"　", "5"}},
      {{"＋", ""}, "5", {"＋", "5"}},   {{"÷", "2"}, "5", {"÷", "5"}},
      {{"＋", "9"}, "", {"＋", ""}},    {{"　", "9"}, "", {"", ""}},
      {{"＝", ""}, "5", {"　", "5"}},   {{"＋MR", ""}, "5", {"　", "5"}},
      {{"＋5%", ""}, "5", {"　", "5"}}, {{"MW", ""}, "5", {"　", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.first.toStdString() + c.before.second.toStdString());
    doc.ClearCalcRow(1);
    doc.SetRowFromText(c.before.first, c.before.second, 1);
    edit.SetRowNumber(1, QString::fromUtf8(c.number));
    EXPECT_EQ(Row(1), c.after);
  }
}

// ---- Insert and delete cells -----------------------------------------------------------

TEST_F(CellEdit, InsertBlankCellsMovesTheColumnDown) {
  // Memory starts at 15, the 10 + 5 above MW.
  Calc({{"　", "10"}, {"＋", "5"}, {"＝", ""}, {"MW", ""}, {"　MR", ""}});
  SetMemo(1, 4, "left stays");
  SetMemo(3, 5, "moves");
  ASSERT_EQ(doc.Mem(), 15);
  Select(2, 4, 3, 6);

  // Three blank rows go into columns 2 and 3 only. MW moves from 4 to 7 and MR from 5 to 8, and
  // column 1 stays. MW now has an empty row above it, so memory and MR read 0, and no trash entry
  // is made.
  edit.ActIns();

  for (int r = 4; r <= 6; ++r) {
    EXPECT_EQ(Row(r), RowTexts("", "")) << r;
    EXPECT_EQ(doc.MemoCell(3, r), "") << r;
  }
  EXPECT_EQ(Row(7), RowTexts("MW", ""));
  EXPECT_EQ(Row(8), RowTexts("　MR", "0"));
  EXPECT_EQ(doc.MemoCell(3, 8), "moves");
  EXPECT_EQ(doc.MemoCell(1, 4), "left stays");
  EXPECT_EQ(doc.Mem(), 0); // the row above MW is empty now
  EXPECT_EQ(doc.LastRow(2), 8);
  EXPECT_EQ(doc.LastRow(3), 8);
  EXPECT_EQ(doc.LastRow(1), 4);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_TRUE(trash.Entries().empty());
}

TEST_F(CellEdit, DeleteCellsMovesTheRowsBelowUp) {
  Calc({{"　", "1"}, {"＋", "2"}, {"＋", "3"}, {"＋", "4"}, {"＝", ""}});
  for (int r = 1; r <= 5; ++r) {
    SetMemo(1, r, QStringLiteral("L%1").arg(r));
    SetMemo(3, r, QStringLiteral("R%1").arg(r));
  }
  Select(1, 2, 3, 3);

  // Rows 2 and 3 go from every column, and rows 4 and 5 move up. The trash gets one group entry
  // with a full row, all four fields, per deleted row.
  edit.ActDelRow();

  EXPECT_EQ(doc.MemoCell(1, 2), "L4");
  EXPECT_EQ(doc.MemoCell(3, 3), "R5");
  EXPECT_EQ(Row(2), RowTexts("＋", "4"));
  EXPECT_EQ(Row(3), RowTexts("＝", "5"));
  EXPECT_EQ(Row(4), RowTexts("", ""));
  EXPECT_EQ(doc.MemoCell(1, 4), "");
  for (int c = 1; c <= 3; ++c)
    EXPECT_EQ(doc.LastRow(c), 3) << c;
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);

  ASSERT_EQ(trash.Entries().size(), 1u);
  const auto& entry = trash.Entries()[0];
  EXPECT_EQ(entry.State, nsTrashC);
  ASSERT_EQ(entry.Rows.size(), 2u);
  EXPECT_EQ(entry.Rows[0].Row, 2);
  EXPECT_EQ(entry.Rows[0].Left, "L2");
  EXPECT_EQ(entry.Rows[0].Label, "＋");
  EXPECT_EQ(entry.Rows[0].Number, "2");
  EXPECT_EQ(entry.Rows[0].Right, "R2");
  EXPECT_EQ(entry.Rows[1].Number, "3");
}

TEST_F(CellEdit, DeleteCellsAtTheEndOfAColumnJustEmptiesThem) {
  Calc({{"　", "1"}, {"＋", "2"}});
  SetMemo(1, 1, "a");
  Select(2, 2, 2, 4);
  // Only row 2 exists in the range, so nothing moves up; the column just ends at row 1.
  edit.ActDelRow();
  EXPECT_EQ(doc.LastRow(2), 1);
  EXPECT_EQ(Row(1), RowTexts("　", "1"));
  EXPECT_EQ(doc.MemoCell(1, 1), "a");
}

// ---- New calculation's trash entry -------------------------------------------------------

TEST_F(CellEdit, PushACKeepsEveryRowAndTheMemoLines) {
  for (int r = 1; r <= 39; ++r)
    doc.SetRowFromText(r == 1 ? "　" : "＋", QString::number(r), r);
  doc.SetRowFromText("＋", "", 40);
  doc.Recalc();
  SetMemo(1, 7, "seven");
  doc.SetMemoLines({"title", "note"});
  doc.SetCurrentCell(2, 40);
  Type("3");

  // PushAC records the whole calculation as one entry: 40 rows, the memo lines, and the pending 3
  // as row 40's number. Row 7's empty Right is taken as "", not kNotTaken.
  edit.PushAC();

  ASSERT_EQ(trash.Entries().size(), 1u);
  const TTrashCalc& calc = trash.Entries()[0].Calc;
  EXPECT_EQ(trash.Entries()[0].State, nsTrashAC);
  EXPECT_EQ(calc.MemoLines, QStringList({"title", "note"}));
  EXPECT_EQ(calc.RowCount, 40);
  ASSERT_EQ(calc.Rows.size(), 40u);
  EXPECT_EQ(calc.Rows[6].Left, "seven");
  EXPECT_EQ(calc.Rows[6].Number, "7");
  EXPECT_EQ(calc.Rows[6].Right, ""); // taken, though empty
  EXPECT_EQ(calc.Rows[39].Label, "＋");
  EXPECT_EQ(calc.Rows[39].Number, "3"); // the typed number
}

TEST_F(CellEdit, PushACRecordsWhereTheCalculatorRowStood) {
  struct {
    const char* name;
    int visible, top, cur;
    bool typing;
    int posCode;
  } cases[] = {
      {"visible", 20, 1, 5, false, 154},
      {"visible while typing", 20, 1, 5, true, 54},
      {"scrolled", 20, 3, 5, false, 152},
      {"above the top row", 20, 6, 5, false, 250},
      {"below the last visible row", 20, 1, 21, false, 250},
      {"below the last used row", 20, 1, 31, false, 250},
      {"a hundred visible rows", 100, 1, 5, false, 250},
  };
  // The expected codes fit 150 plus the row's distance below the top row, so 5 − 1 = 4 gives 154
  // and 5 − 3 = 2 gives 152. They are 100 less while typing, and 250 when the row is off screen,
  // past the last used row 30, or when 100 rows are visible. TopRow is kept as set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TapeDocument d{msgs, decimal};
    TrashRecorder t;
    CellEditing e{d, clip, t};
    for (int r = 1; r <= 30; ++r)
      d.SetRowFromText("＋", "", r);
    d.SetVisibleRows(c.visible);
    d.SetTopRow(c.top);
    d.SetCurrentCell(2, c.cur);
    if (c.typing)
      d.EnterDigit(u'4');
    e.PushAC();
    ASSERT_EQ(t.Entries().size(), 1u);
    EXPECT_EQ(t.Entries()[0].Calc.PosCode, c.posCode);
    EXPECT_EQ(t.Entries()[0].Calc.TopRow, c.top);
  }
}

TEST_F(CellEdit, PushACKeepsATapeBeyondTheOldRowLimit) {
  // A memo at row 70000 makes the tape that long, and every row is kept.
  SetMemo(3, 70000, "far");
  edit.PushAC();
  ASSERT_EQ(trash.Entries().size(), 1u);
  const TTrashCalc& calc = trash.Entries()[0].Calc;
  EXPECT_EQ(calc.RowCount, 70000);
  ASSERT_EQ(calc.Rows.size(), 70000u);
  EXPECT_EQ(calc.Rows.back().Right, "far");
  EXPECT_EQ(calc.PosCode, 250);

  // An empty calculation leaves nothing to keep.
  trash.Clear();
  // An empty document has nothing to keep, so PushAC writes no entry.
  TapeDocument empty{msgs, decimal};
  CellEditing e{empty, clip, trash};
  e.PushAC();
  EXPECT_TRUE(trash.Entries().empty());
}

} // namespace
} // namespace quorvin::test
