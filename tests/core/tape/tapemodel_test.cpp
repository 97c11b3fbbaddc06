/*
 * Tests how the TapeFixture's doc turns a label and number text into a row record, and how it pads
 * column 2 so numbers line up. It also covers how rows, document state and clearing behave. Each
 * test edits rows with SetRowFromText or the fixture's Calc helper, then reads them back through
 * Rec, CellText, Label and GetRowText.
 */
#include "support/tapefixture.h"

#include "core/tape/tapetexts.h"

namespace quorvin::test {
namespace {

using TapeModel = TapeFixture;

// Builds n half-width spaces so each expected cell text states its padding as a count.
QString Spaces(int n) {
  return QString(n, u' ');
}

TEST_F(TapeModel, SetRowFromTextDerivesCommandAndWidth) {
  struct {
    const char* label;
    const char* number;
    int cmd;
    int width;
  } cases[] = {
      {"＝", "", cmdEqual, 2},     {"＋5%", "12", cmdAddPct, 4},  {"=(%)", "1,250", cmdEqualPct, 4},
      {"＋MR", "3", cmdAddMem, 4}, {"M-", "", cmdMemSub, 2},      {"M+", "", cmdMemAdd, 2},
      {"MW", "", cmdMemWrite, 2},  {"MC", "", cmdMemClear, 2},    {"　", "100", cmdStartNum, 2},
      {"×", "", cmdMul, 2},        {"×", "5", cmdMulNum, 2},      {"÷", "2", cmdDivNum, 2},
      {"√", "", cmdSqrt, 2},       {"　MR", "", cmdMemRecall, 4}, {"－12.5%", "", cmdSubPct, 7},
      {"　5%", "1", cmdPct, 4},
  };
  for (const auto& c : cases) {
    doc.SetRowFromText(QString::fromUtf8(c.label), QString::fromUtf8(c.number), 3);
    EXPECT_EQ(doc.Rec(3).Cmd, c.cmd) << c.label;
    EXPECT_EQ(doc.Rec(3).LabelWidth, c.width) << c.label;
    EXPECT_EQ(doc.Label(3), QString::fromUtf8(c.label));
    doc.ClearCalcRow(3);
  }
}

TEST_F(TapeModel, CellTextsLineUpOnTheDecimalPoint) {
  doc.SetRowFromText("＋", "1234.5", 1);
  // Counting full-width characters as two, the integer part ends at column 20 on each row: "＋" 2 +
  // 13 + "1,234" 5, "＋5%" 4 + 14 + "12" 2, and "=(%)" 4 + 11 + "1,250" 5. TextLen and IntLen are
  // the lengths of "1,234.5" and "1,234".
  EXPECT_EQ(doc.CellText(2, 1), "＋" + Spaces(13) + "1,234.5");
  EXPECT_EQ(doc.Rec(1).TextLen, 7);
  EXPECT_EQ(doc.Rec(1).IntLen, 5);

  doc.SetRowFromText("＋5%", "12", 2);
  EXPECT_EQ(doc.CellText(2, 2), "＋5%" + Spaces(14) + "12");

  doc.SetRowFromText("=(%)", "1,250", 3);
  EXPECT_EQ(doc.Rec(3).Value, 1250);
  EXPECT_EQ(doc.CellText(2, 3), "=(%)" + Spaces(11) + "1,250");

  doc.SetRowFromText("＝", "", 4);
  // With no number the cell is the bare label, unpadded.
  EXPECT_EQ(doc.CellText(2, 4), "＝");
  EXPECT_EQ(doc.Rec(4).TextLen, 0);

  // A number too wide for its label pushes the label aside.
  doc.SetRowFromText("＋", "999999999999999", 5);
  // Row 5's label is replaced by one space; row 6's "＋5%" is cut to "＋" plus one space.
  EXPECT_EQ(doc.CellText(2, 5), " 999,999,999,999,999");
  doc.SetRowFromText("＋5%", "99999999999999", 6);
  EXPECT_EQ(doc.CellText(2, 6), "＋ 99,999,999,999,999");
}

// The batch tool lists a tape through AppendCellText: whatever a cell holds,
// it appends exactly the cell's text.
TEST_F(TapeModel, AppendCellTextAppendsWhatCellTextGives) {
  // Row 3 divides by zero, so the total on row 4 fails, and the later rows hold numbers too wide
  // for their labels.
  Calc({{"　", "1234.5"},
        {"＋5%", "12"},
        {"÷", "0"},
        {"＝", ""},
        {"＋", "999999999999999"},
        {"＋5%", "99999999999999"},
        {"　", "-0.125"},
        {"＝", ""},
        {"　", "3"}});
  ASSERT_TRUE(doc.Rec(4).Failed);
  doc.SetMemoCell(1, 2, "左のメモ");
  doc.SetMemoCell(3, 5, "右, \"メモ\"");
  // A typed digit on row 10 and an override on row 9 make the loop also meet cells whose text is
  // not a plain row record.
  doc.SetCurrentCell(2, 10);
  doc.EnterDigit(u'7'); // typed, not yet a row
  doc.SetCalcCellOverride(9, "－");
  for (int row = 0; row <= doc.RowCount(); ++row)
    for (int col = 0; col <= 3; ++col) {
      // Starting from "x" checks that AppendCellText adds to the string instead of replacing it.
      QString out = "x";
      doc.AppendCellText(col, row, out);
      EXPECT_EQ(out, "x" + doc.CellText(col, row)) << "col " << col << ", row " << row;
      QString fresh;
      doc.AppendCellText(col, row, fresh);
      EXPECT_EQ(fresh, doc.CellText(col, row)) << "col " << col << ", row " << row;
    }
}

TEST_F(TapeModel, ClearingLabelsAndUnreadableNumbers) {
  doc.SetRowFromText("　", "100", 1);
  // An empty number clears the whole row: command 0, no label, empty cell.
  doc.SetRowFromText("　", "", 1);
  EXPECT_EQ(doc.Rec(1).Cmd, 0);
  EXPECT_TRUE(doc.Label(1).isEmpty());
  EXPECT_TRUE(doc.CellText(2, 1).isEmpty());

  // An unreadable number still makes an add-number row, valued 0.
  doc.SetRowFromText("＋", "12abc", 2);
  EXPECT_EQ(doc.Rec(2).Cmd, cmdAddNum);
  EXPECT_EQ(doc.Rec(2).Value, 0);
}

TEST_F(TapeModel, GetRowTextGivesPlainNumbersOnlyForNumberRows) {
  doc.SetRowFromText("MW", "", 1);
  doc.SetRowFromText("　", "1234567.5", 2);
  doc.SetRowFromText("×", "", 3);
  QString label, number;
  doc.GetRowText(2, label, number);
  EXPECT_EQ(label, "　");
  EXPECT_EQ(number, "1234567.5");
  doc.GetRowText(3, label, number);
  EXPECT_TRUE(number.isEmpty());
  // An MW row never gives a number, even when its record holds one.
  const_cast<TCalcRow&>(doc.Rec(1)).Value = 42;
  doc.GetRowText(1, label, number);
  EXPECT_EQ(label, "MW");
  EXPECT_TRUE(number.isEmpty());
}

TEST_F(TapeModel, RowsGrowWithTheTapeAndColumnZeroFollows) {
  doc.SetVisibleRows(5);
  EXPECT_EQ(doc.RowCount(), 11); // current row 1 + two screens
  doc.SetRowFromText("　", "1", 40);
  // The tape grows to keep two screens of rows below the last written row.
  EXPECT_EQ(doc.LastRow(2), 40);
  EXPECT_GE(doc.RowCount(), 40 + 2 * 5);
  doc.ClearCalcRow(40);
  // FindLastRow(2, 0) recomputes column 2's last row after the clear; EnsureRows then shrinks the
  // tape back to 11.
  doc.FindLastRow(2, 0);
  EXPECT_EQ(doc.LastRow(2), 0);
  doc.EnsureRows(0);
  EXPECT_EQ(doc.RowCount(), 11);

  struct {
    int count;
    int digits;
  } widths[] = {{10, 2}, {11, 3}, {100, 3}, {101, 4}};
  // The digit count steps up past each power of ten: 10 rows need 2, 11 need 3, 101 need 4.
  for (const auto& w : widths) {
    doc.SetRowCount(w.count);
    EXPECT_EQ(doc.RowNumberDigits(), w.digits) << w.count;
  }
}

TEST_F(TapeModel, NoVisibleRowsStillKeepsOneDataRow) {
  doc.SetVisibleRows(0);
  doc.EnsureRows(0);
  // Row 0 plus one empty data row remain.
  EXPECT_EQ(doc.RowCount(), 2);
  EXPECT_EQ(doc.CellText(2, 1), "");
}

TEST_F(TapeModel, DocStateDrivesTitleAndPanel) {
  int titles = 0;
  // Counting titleChanged shows that setting the same state twice emits once.
  QObject::connect(&doc, &TapeDocument::titleChanged, [&] { ++titles; });
  doc.SetDocState(TDocState::dsChanged);
  doc.SetDocState(TDocState::dsChanged);
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(doc.Title(), "無題 * - Quorvin");
  EXPECT_EQ(doc.StatusText(1), "変更");

  doc.SetCurrentCell(1, 1);
  ASSERT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  // LeaveTextEntry restores memo mode and the earlier state, dsChanged.
  doc.SetDocState(TDocState::dsTextEntry);
  EXPECT_EQ(doc.CellMode(), TCellMode::cmTextEntry);
  EXPECT_EQ(doc.StatusText(1), "文字");
  doc.LeaveTextEntry();
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);

  doc.SetDocState(TDocState::dsSaved);
  EXPECT_EQ(doc.Title(), "無題 - Quorvin");
  EXPECT_EQ(doc.StatusText(1), "");
}

TEST_F(TapeModel, ClearAllAndCopyCalcRow) {
  doc.SetRowFromText("　", "5", 1);
  doc.SetMemoCell(1, 2, "left");
  doc.SetMemoCell(3, 3, "right");
  // Each edit is followed by FindLastRow on its column, so LastUsedRow sees column 3's memo on row
  // 3.
  doc.FindLastRow(1, 2);
  doc.FindLastRow(3, 3);
  doc.CopyCalcRow(1, 2);
  doc.FindLastRow(2, 2);
  EXPECT_EQ(doc.CellText(2, 2), doc.CellText(2, 1));
  EXPECT_EQ(doc.MemoCell(1, 2), "left"); // memo cells are not copied over
  EXPECT_EQ(doc.LastUsedRow(), 3);
  doc.ClearAll();
  EXPECT_EQ(doc.LastUsedRow(), 0);
  for (int col = 1; col <= 3; ++col)
    for (int row = 1; row <= 3; ++row)
      EXPECT_TRUE(doc.CellText(col, row).isEmpty()) << col << "," << row;
}

} // namespace
} // namespace quorvin::test
