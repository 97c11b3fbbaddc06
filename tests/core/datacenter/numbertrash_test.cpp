/*
 * Tests for the trash that keeps what editing removes: document actions (ActC for a delete,
 * ActPaste, PushAC for a new calculation) push entries into a tree, and each test reads roots and
 * children back and parses their labels into row number, left memo, command, number and right
 * memo. A single cell becomes one ungrouped root, while a multi-row action becomes a group root
 * labelled with its row count. kNotTaken marks a column the action did not take, unlike an empty
 * string, which is a taken but empty column. The last tests drive the trash directly through
 * PushCell, PushGroup, PushAC, Delete and Clear.
 */
#include "core/datacenter/numbertrash.h"

#include "support/trashfixture.h"

#include <vector>

namespace quorvin::test {
namespace {

class Trash : public TrashFixture {
protected:
  // The labels of a root's children.
  QStringList ChildLabels(int root) const {
    QStringList out;
    for (const TDcNode& c : Tree().Root(root).Children)
      out << c.Label;
    return out;
  }
  // Builds a row that carries only a number and an empty label, which is enough for the Push calls
  // that bypass the document.
  static TTrashRow NumberRow(int row, const QString& number) {
    TTrashRow t;
    t.Row = row;
    t.Label = QString();
    t.Number = number;
    return t;
  }
};

TEST_F(Trash, DeletingACalculatorCellWhileTypingKeepsTheTypedNumberWithoutItsCommand) {
  // Row 1 has a blank command with 100 and row 2 has ＋ with no number, so typing into column 2 of
  // row 2 edits an empty number cell.
  Calc({{"　", "100"}, {"＋", ""}});
  doc.SetCurrentCell(2, 2);
  Type("45");

  // The cell is deleted while the typed text is still being edited, so the entry keeps 45 but
  // takes the command column as empty and leaves both memos untaken.
  edit.ActC();

  ASSERT_EQ(Tree().RootCount(), 1);
  const TDcNode& entry = Tree().Root(0);
  EXPECT_EQ(entry.State, nsTrashC);
  EXPECT_FALSE(entry.IsGroup);
  EXPECT_TRUE(entry.Children.empty());
  EXPECT_EQ(entry.Row.Kind, TRowKind::rkTapeRow);
  const TMCMStr m = Parsed(0);
  EXPECT_EQ(m.RowNo, 2);
  EXPECT_EQ(m.LeftMemo, kNotTaken);
  EXPECT_EQ(m.CmdText, "");
  EXPECT_EQ(m.NumText, "45");
  EXPECT_EQ(m.RightMemo, kNotTaken);
}

TEST_F(Trash, AMemoCellDeletedAloneIsASingleEntryOfItsColumn) {
  SetMemo(3, 12, "支払済");
  Click(3, 12);

  edit.ActC();

  ASSERT_EQ(Tree().RootCount(), 1);
  // A lone row 12 needs two digits, so the label starts with "[12] " and has no padding.
  EXPECT_TRUE(Tree().Root(0).Label.startsWith("[12] "));
  const TMCMStr m = Parsed(0);
  EXPECT_EQ(m.RowNo, 12);
  EXPECT_EQ(m.LeftMemo, kNotTaken);
  EXPECT_EQ(m.CmdText, kNotTaken);
  EXPECT_EQ(m.NumText, kNotTaken);
  EXPECT_EQ(m.RightMemo, "支払済");
}

TEST_F(Trash, APasteOverThreeCellsInTwoRowsKeepsAGroupOfTwoRows) {
  doc.SetRowFromText("＋", "5", 9);
  doc.Recalc();
  SetMemo(1, 9, "a");
  SetMemo(3, 10, "r");
  // The selection covers columns 1 to 3 of rows 9 to 11, but only the cells holding something (a,
  // ＋ 5 and r) are taken, so row 11 gives no child.
  Select(1, 9, 3, 11);
  clip.SetText("x\ty\tz\nx\ty\tz\nx\ty\tz");

  edit.ActPaste();

  ASSERT_EQ(Tree().RootCount(), 1);
  const TDcNode& group = Tree().Root(0);
  EXPECT_EQ(group.State, nsTrashPaste);
  EXPECT_TRUE(group.IsGroup);
  // A group label is a space, the child count, a space and 行.
  EXPECT_EQ(group.Label, " 2 行");
  // RowCount here is 10, the highest row touched before the paste.
  EXPECT_EQ(group.Group.RowCount, 10);
  ASSERT_EQ(group.Children.size(), 2u);
  for (const TDcNode& c : group.Children)
    EXPECT_EQ(c.State, nsNone);
  // Both rows are numbered to the width of the last one.
  EXPECT_TRUE(group.Children[0].Label.startsWith("[ 9] "));
  EXPECT_TRUE(group.Children[1].Label.startsWith("[10] "));

  const TMCMStr r9 = Parsed(0, 0);
  EXPECT_EQ(r9.LeftMemo, "a");
  EXPECT_EQ(r9.CmdText, "＋");
  EXPECT_EQ(r9.NumText, "5");
  // Row 9's right memo was empty, so it is not taken, unlike the whole-document case below.
  EXPECT_EQ(r9.RightMemo, kNotTaken);
  const TMCMStr r10 = Parsed(0, 1);
  EXPECT_EQ(r10.RowNo, 10);
  EXPECT_EQ(r10.LeftMemo, kNotTaken);
  EXPECT_EQ(r10.CmdText, kNotTaken);
  EXPECT_EQ(r10.NumText, kNotTaken);
  EXPECT_EQ(r10.RightMemo, "r");
}

TEST_F(Trash, NewCalculationKeepsMemoLinesFirstThenEveryRow) {
  // Rows 1 to 39 hold their own number; row 1 has the blank command and every other row has ＋.
  for (int r = 1; r <= 39; ++r)
    doc.SetRowFromText(r == 1 ? "　" : "＋", QString::number(r), r);
  doc.SetRowFromText("＋", "", 40);
  doc.Recalc();
  SetMemo(1, 7, "seven");
  doc.SetMemoLines({"title", "note"});
  doc.SetVisibleRows(20);
  doc.SetTopRow(30);
  doc.SetCurrentCell(2, 40);
  Type("3");

  edit.PushAC();

  ASSERT_EQ(Tree().RootCount(), 1);
  const TDcNode& group = Tree().Root(0);
  // 42 children are the two memo lines followed by the 40 rows.
  EXPECT_EQ(group.Label, " 42 行");
  EXPECT_EQ(group.State, nsTrashAC);
  EXPECT_EQ(group.Group.PosCode, 50 + 10);
  EXPECT_EQ(group.Group.TopRow, 30);
  EXPECT_EQ(group.Group.RowCount, 40);
  ASSERT_EQ(group.Children.size(), 42u);
  // Memo lines come first and carry their index among the memo lines, so row r sits at child 2 + r
  // - 1.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(group.Children[size_t(i)].Row.Kind, TRowKind::rkMemoLine);
    EXPECT_EQ(group.Children[size_t(i)].Row.Index, i);
  }
  EXPECT_EQ(group.Children[0].Label, "title");
  EXPECT_EQ(group.Children[1].Label, "note");
  EXPECT_TRUE(group.Children[2].Label.startsWith("[ 1] "));

  // Every column is taken, empty or not; the typed number keeps its command.
  const TMCMStr r7 = Parsed(0, 2 + 6);
  EXPECT_EQ(r7.RowNo, 7);
  EXPECT_EQ(r7.LeftMemo, "seven");
  EXPECT_EQ(r7.CmdText, "＋");
  EXPECT_EQ(r7.NumText, "7");
  EXPECT_EQ(r7.RightMemo, "");
  // Row 40 keeps the 3 typed before PushAC together with its ＋ command.
  const TMCMStr r40 = Parsed(0, 41);
  EXPECT_EQ(r40.RowNo, 40);
  EXPECT_EQ(r40.LeftMemo, "");
  EXPECT_EQ(r40.CmdText, "＋");
  EXPECT_EQ(r40.NumText, "3");
}

TEST_F(Trash, ACalculationOfMoreThan65535RowsIsKeptWhole) {
  // 70000 rows exceed what a 16-bit count holds, so the label, RowCount and child count must all
  // reach 70000 without wrapping.
  SetMemo(3, 70000, "far");
  edit.PushAC();

  ASSERT_EQ(Tree().RootCount(), 1);
  const TDcNode& group = Tree().Root(0);
  EXPECT_EQ(group.Label, " 70000 行");
  EXPECT_EQ(group.Group.RowCount, 70000);
  ASSERT_EQ(group.Children.size(), 70000u);
  // The widest row number has five digits, so row 1 is padded with four spaces.
  EXPECT_TRUE(group.Children[0].Label.startsWith("[    1] "));
  const TMCMStr last = Parsed(0, 69999);
  EXPECT_EQ(last.RowNo, 70000);
  EXPECT_EQ(last.RightMemo, "far");
}

TEST_F(Trash, RowsWithVeryLongMemosComeApartExactly) {
  // 300 full-width characters put later column positions far beyond 255, which tests that
  // positions are not cut down to a byte.
  const QString left = QString(300, u'長') + "end";
  const QString right = QString(300, u'x');
  SetMemo(1, 3, left);
  SetMemo(3, 3, right);
  doc.SetRowFromText("＋", "12.5", 3);
  SetMemo(1, 4, "short");
  doc.Recalc();
  Select(1, 3, 3, 4);

  edit.ActC();

  ASSERT_EQ(Tree().RootCount(), 1);
  const TDcNode& row3 = Tree().Root(0).Children.at(0);
  EXPECT_GT(row3.Row.RightPos, 255); // past what a byte could say
  const TMCMStr m = Parsed(0, 0);
  EXPECT_EQ(m.LeftMemo, left);
  EXPECT_EQ(m.CmdText, "＋");
  EXPECT_EQ(m.NumText, "12.5");
  EXPECT_EQ(m.RightMemo, right);
  const TMCMStr m4 = Parsed(0, 1);
  EXPECT_EQ(m4.LeftMemo, "short");
  // Row 4 has no number, so within a delete selection the empty number cell stays untaken.
  EXPECT_EQ(m4.NumText, kNotTaken);
}

TEST_F(Trash, EveryPushShowsItsNewEntry) {
  std::vector<QModelIndex> shown;
  // Every push emits showNode with the index of its new root, which is collected here in order.
  QObject::connect(&trash.Tree(), &DcTree::showNode,
                   [&shown](const QModelIndex& i) { shown.push_back(i); });
  trash.PushCell(nsTrashC, NumberRow(1, "1"));
  trash.PushGroup(nsTrashPaste, {NumberRow(1, "1"), NumberRow(2, "2")});
  trash.PushAC(TTrashCalc{{"memo"}, {}, 250, 1, 0});

  ASSERT_EQ(shown.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(shown[size_t(i)], Tree().IndexOf(i)) << i;
  // A calculation with no rows is kept with its memo lines alone.
  EXPECT_EQ(Tree().Root(2).Label, " 1 行");
}

TEST_F(Trash, ACalculationsNoteFollowsItsRowCountThroughDeletes) {
  TTrashCalc calc{{"memo"}, {NumberRow(1, "1"), NumberRow(2, "2")}, 250, 1, 2};
  calc.Note = "見積.csv（12/15 19:40 の控え）";
  trash.PushAC(calc);
  // The note follows the row count after a full-width space.
  EXPECT_EQ(Tree().Root(0).Label, " 3 行　見積.csv（12/15 19:40 の控え）");

  // Child 0 of root 0 is the memo line, and removing it recomputes the count while keeping the
  // note.
  trash.Delete({{0, 0}});
  EXPECT_EQ(Tree().Root(0).Label, " 2 行　見積.csv（12/15 19:40 の控え）");
}

TEST_F(Trash, DeleteRemovesTheSelectedNodesAndClearRemovesAll) {
  for (int i = 1; i <= 4; ++i)
    trash.PushCell(nsTrashC, NumberRow(i, QString::number(i)));
  trash.PushGroup(nsTrashC, {NumberRow(1, "a"), NumberRow(2, "b"), NumberRow(3, "c")});
  ASSERT_EQ(Tree().RootCount(), 5);

  // Selected in any order, removed all the same.
  trash.Delete({{1, -1}, {0, -1}});
  ASSERT_EQ(Tree().RootCount(), 3);
  // After roots 0 and 1 go, the entries holding 3 and 4 move up to places 0 and 1.
  EXPECT_EQ(Parsed(0).NumText, "3");
  EXPECT_EQ(Parsed(1).NumText, "4");

  // One child of a group goes alone; the group's count follows.
  trash.Delete({{2, 1}});
  ASSERT_EQ(Tree().RootCount(), 3);
  ASSERT_EQ(Tree().Root(2).Children.size(), 2u);
  EXPECT_EQ(Parsed(2, 0).NumText, "a");
  EXPECT_EQ(Parsed(2, 1).NumText, "c");
  EXPECT_EQ(Tree().Root(2).Label, " 2 行");

  // A group selected with one of its own rows goes once; stale places are ignored.
  trash.Delete({{2, 0}, {2, -1}, {9, -1}, {0, 5}});
  EXPECT_EQ(Tree().RootCount(), 2);

  trash.Clear();
  EXPECT_TRUE(Tree().IsEmpty());
}

} // namespace
} // namespace quorvin::test
