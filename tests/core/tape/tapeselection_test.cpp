/*
 * Drives the tape grid's selection through the calls the view makes: a press, optional moves and a
 * release. The fixture document shows ten rows. Helpers move the cursor before a data-cell press,
 * write memo cells that push a column's last row down, and read the selection back as (col, row)
 * pairs over columns 1 to 3. Each test then checks some of the following: the rectangles, the
 * cursor, the cell mode and whether the grid editor is on.
 */
#include "support/tapefixture.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quorvin {

// Prints rectangles as (Left,Top,Right,Bottom), the same order the expected rectangles are written
// in below, so failure output matches the source.
inline void PrintTo(const TGridRect& r, std::ostream* os) {
  *os << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}
inline void PrintTo(const TGridCell& c, std::ostream* os) {
  *os << '(' << c.Col << ',' << c.Row << ')';
}

namespace test {
namespace {

using Cells = std::vector<std::pair<int, int>>; // (col, row)
using Rects = QList<TGridRect>;

class SelectionTest : public TapeFixture {
protected:
  // Bound after the base class is built, so doc already exists when the reference is taken.
  TapeSelection& sel = doc.Selection();

  SelectionTest() { doc.SetVisibleRows(10); }

  // The view moves the grid's cursor before it reports a left press on a data cell.
  void Press(int col, int row, int shift = ssNone) {
    // Row or column 0 is the header, the row-number strip or the corner, and -1 is outside the
    // grid; only a press on a data cell moves the cursor, the rest go to MouseDown alone.
    if (col > 0 && row > 0)
      doc.SetCurrentCell(col, row);
    sel.MouseDown(col, row, false, shift);
  }
  void Click(int col, int row, int shift = ssNone) {
    Press(col, row, shift);
    // MouseUp's last argument is what MouseX() later reports; the helpers pass 7, which no test
    // reads back.
    sel.MouseUp(col, row, 7);
  }
  void Drag(std::pair<int, int> from, std::pair<int, int> to) {
    Press(from.first, from.second);
    // One move is enough: the press only arms the drag, and reaching another cell turns it into
    // dragging.
    sel.MouseMove(to.first, to.second, false);
    sel.MouseUp(to.first, to.second, 7);
  }
  void PutMemo(int col, int row) {
    doc.SetMemoCell(col, row, "memo");
    // FindLastRow gets the larger of the new row and the column's current last row, so writing row
    // 4 after row 12 keeps 12 as the column's last row.
    doc.FindLastRow(col, std::max(row, doc.LastRow(col)));
  }
  // Every selected data cell of the first rows, row by row.
  Cells Selected(int rows = 14) const {
    Cells out;
    // Column 0 is left out because row numbers are never selected; the default of 14 rows reaches
    // past the ten visible ones.
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 3; ++c)
        if (sel.IsCellSelected(c, r))
          out.emplace_back(c, r);
    return out;
  }
  std::pair<int, int> Cursor() const { return {doc.CurCol(), doc.CurCellRow()}; }
};

TEST_F(SelectionTest, WithoutRectanglesOnlyTheCurrentCellIsSelected) {
  // Without any rectangle IsCellSelected follows the cursor alone, whichever column and row it is
  // on.
  for (auto [c, r] : Cells{{2, 1}, {1, 4}, {3, 9}}) {
    doc.SetCurrentCell(c, r);
    EXPECT_FALSE(sel.HasRange());
    EXPECT_EQ(Selected(), (Cells{{c, r}}));
    EXPECT_FALSE(sel.IsCellSelected(0, r)) << "row numbers are never selected";
  }
  // Dropping a range returns to the same rule.
  Drag({1, 2}, {3, 4});
  // The cursor leaves the dragged block before the drop, so the expected cell shows that the
  // cursor, not the old range, decides.
  doc.SetCurrentCell(3, 6);
  sel.DropSelection();
  EXPECT_EQ(Selected(), (Cells{{3, 6}}));
}

TEST_F(SelectionTest, CtrlClickTogglesACoveredCell) {
  Drag({1, 2}, {2, 3});
  ASSERT_EQ(sel.SelRects(), (Rects{{1, 2, 2, 3}}));

  // Ctrl-click inside the rectangle takes out just that cell, leaving three of the four while the
  // mode stays range; a second Ctrl-click puts it back.
  Click(2, 2, ssCtrl);
  EXPECT_EQ(Selected(), (Cells{{1, 2}, {1, 3}, {2, 3}}));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  Click(2, 2, ssCtrl);
  EXPECT_EQ(Selected(), (Cells{{1, 2}, {2, 2}, {1, 3}, {2, 3}}));
}

TEST_F(SelectionTest, CtrlClickWithoutRangeKeepsThePreviousCell) {
  Click(1, 1);
  // The earlier click left (1,1) as the previous cell, so Ctrl-click keeps it beside (3,4); two
  // separate cells already make a range, which turns the editor off.
  Click(3, 4, ssCtrl);
  EXPECT_EQ(Selected(), (Cells{{1, 1}, {3, 4}}));
  EXPECT_EQ(sel.PrevCell(), (TGridCell{1, 1}));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_FALSE(doc.GridEditing());
}

TEST_F(SelectionTest, DraggingBackToTheAnchorLeavesNoRectangle) {
  Press(1, 2);
  // A press alone only arms the drag, so no rectangle exists until the pointer reaches another
  // cell.
  EXPECT_EQ(sel.DragState(), TDragState::dsArmed);
  sel.MouseMove(2, 3, false);
  EXPECT_EQ(sel.DragState(), TDragState::dsDragging);
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 2, 2, 3}}));

  // Back on the anchor the state falls back to armed and the rectangle goes, so the release acts
  // as a plain click on (1,2), a memo-column cell.
  sel.MouseMove(1, 2, false);
  EXPECT_EQ(sel.DragState(), TDragState::dsArmed);
  EXPECT_FALSE(sel.HasRange());
  sel.MouseUp(1, 2, 7);
  EXPECT_EQ(sel.DragState(), TDragState::dsNone);
  EXPECT_EQ(Selected(), (Cells{{1, 2}}));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  EXPECT_TRUE(doc.GridEditing());
}

TEST_F(SelectionTest, DragPastTheDataCellsKeepsTheLastColumnOrRow) {
  Drag({1, 1}, {3, 9}); // an earlier drag must not lend its last cell
  Press(2, 3);
  struct {
    int col, row;
    TGridRect rect;
  } steps[] = {
      {0, 6, {2, 3, 2, 6}},                         // over the row numbers: the anchor's column
      {3, 6, {2, 3, 3, 6}},   {0, 8, {2, 3, 3, 8}}, // column stays 3
      {2, 0, {2, 3, 2, 8}},                         // over the header: row stays 8
      {-1, -1, {2, 3, 2, 8}},                       // outside the grid
      {1, 1, {1, 1, 2, 3}},
  };
  // The anchor stays at (2,3) throughout; the last step to (1,1) lies above and left of it, so the
  // anchor becomes the bottom-right corner, giving {1,1,2,3}.
  for (const auto& s : steps) {
    sel.MouseMove(s.col, s.row, false);
    EXPECT_EQ(sel.SelRects(), (Rects{s.rect})) << s.col << "," << s.row;
  }
}

TEST_F(SelectionTest, DraggingWhileTheEditorHasFocusSelectsNothing) {
  Press(1, 2);
  // The true argument reports that the editor has focus; the armed drag is cancelled at once and
  // later moves of that drag make no range.
  sel.MouseMove(1, 5, true);
  EXPECT_EQ(sel.DragState(), TDragState::dsNone);
  sel.MouseMove(1, 6, false); // the rest of that drag belongs to the editor
  EXPECT_FALSE(sel.HasRange());
}

TEST_F(SelectionTest, ShiftClickSpansFromThePreviousCellOrStretchesTheLastRectangle) {
  Click(2, 2);
  // With no rectangle, shift-click spans from the previous cell (2,2) to (1,4), giving {1,2,2,4}.
  Click(1, 4, ssShift);
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 2, 2, 4}}));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);

  Click(1, 1);
  Drag({2, 2}, {2, 3});
  // After a drag, shift-click stretches that rectangle instead: (3,5) pushes Right and Bottom out
  // to 3 and 5.
  Click(3, 5, ssShift);
  EXPECT_EQ(sel.SelRects(), (Rects{{2, 2, 3, 5}}));
  Click(2, 3, ssShift); // inside: no side moves inwards
  EXPECT_EQ(sel.SelRects(), (Rects{{2, 2, 3, 5}}));
  // A point above and left of the box moves Left and Top out to 1, giving {1,1,3,5}, and the
  // cursor goes to the clicked cell.
  Click(1, 1, ssShift);
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 1, 3, 5}}));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(SelectionTest, DragAfterCtrlClickReshapesOnlyTheAddedRectangle) {
  Click(1, 1);
  // Ctrl-press keeps {1,1,1,1} and starts a second rectangle at (3,3); the moves that follow
  // reshape only that one.
  Press(3, 3, ssCtrl);
  sel.MouseMove(3, 5, false);
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 1, 1, 1}, {3, 3, 3, 5}}));
  // On its own anchor the added rectangle shrinks to one cell instead of vanishing, unlike a lone
  // rectangle.
  sel.MouseMove(3, 3, false);
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 1, 1, 1}, {3, 3, 3, 3}}));
  // (2,4) is left of and below the anchor (3,3), so the added rectangle becomes columns 2 to 3,
  // rows 3 to 4.
  sel.MouseMove(2, 4, false);
  sel.MouseUp(2, 4, 7);
  EXPECT_EQ(Selected(), (Cells{{1, 1}, {2, 3}, {3, 3}, {2, 4}, {3, 4}}));
}

TEST_F(SelectionTest, CheckRectSelectionComplainsOnceAboutHoles) {
  struct {
    const char* name;
    std::function<void()> select;
    bool rect;
    TGridRect box;
  } cases[] = {
      {"current cell alone", [&] { Click(3, 4); }, true, {3, 4, 3, 4}},
      {"two cells apart",
       [&] {
         Click(1, 2);
         Click(3, 5, ssCtrl);
       },
       false,
       {1, 2, 3, 5}},
      {"two adjacent cells of a row",
       [&] {
         Click(1, 2);
         Click(2, 2, ssCtrl);
       },
       true,
       {1, 2, 2, 2}},
      {"block with a cell toggled off",
       [&] {
         Drag({1, 1}, {3, 3});
         Click(2, 2, ssCtrl);
       },
       false,
       {1, 1, 3, 3}},
      {"two rows joined by Ctrl-drag",
       [&] {
         Drag({1, 1}, {3, 1});
         Press(1, 2, ssCtrl);
         sel.MouseMove(3, 2, false);
         sel.MouseUp(3, 2, 7);
       },
       true,
       {1, 1, 3, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain click on (2,9) drops whatever the previous case selected, and clearing the messages
    // after selecting leaves only the check's own output to count.
    Click(2, 9);
    c.select();
    msgs.Clear();
    EXPECT_EQ(sel.CheckRectSelection(), c.rect);
    // SelBox is the bounding box of all selected cells, reported even when the selection has
    // holes.
    EXPECT_EQ(sel.SelBox(), c.box);
    if (c.rect) {
      EXPECT_TRUE(msgs.Messages().empty());
    } else {
      // A selection with holes yields exactly one information message with an OK button, however
      // many gaps there are.
      ASSERT_EQ(msgs.Messages().size(), 1u);
      const TMsgRecord& m = msgs.Messages()[0];
      EXPECT_EQ(m.Text, "選択域は四角で");
      EXPECT_EQ(m.Kind, TMsgKind::mkInformation);
      EXPECT_EQ(m.HelpContext, 1170);
      EXPECT_EQ(m.Buttons, mbOK);
    }
  }
}

TEST_F(SelectionTest, HeaderClickSelectsTheUsedPartOfTheColumn) {
  PutMemo(3, 12);
  // Row 12 is written first and row 4 second, yet the column's last row stays 12.
  PutMemo(3, 4);
  Click(2, 2);
  // A header click covers rows 1 to the column's last used row and moves the cursor to the bottom
  // of it, here (3,12).
  Click(3, 0);
  EXPECT_EQ(sel.SelRects(), (Rects{{3, 1, 3, 12}}));
  EXPECT_EQ(Cursor(), std::make_pair(3, 12));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_FALSE(doc.GridEditing());
}

TEST_F(SelectionTest, HeaderOfAnEmptyColumnSelectsNothing) {
  Click(1, 3);
  // Column 2 holds nothing, so its header click makes no range and only the cursor cell stays
  // selected.
  Click(2, 0);
  EXPECT_FALSE(sel.HasRange());
  EXPECT_EQ(Selected(), (Cells{{1, 3}}));

  // A range given up for an empty column returns to the cursor's own cell.
  Drag({1, 3}, {3, 5});
  ASSERT_EQ(doc.CellMode(), TCellMode::cmRange);
  Click(2, 0);
  EXPECT_FALSE(sel.HasRange());
  // With the range given up the cursor is on its anchor (1,3), a memo-column cell, so memo mode
  // and the editor return.
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  EXPECT_TRUE(doc.GridEditing());
}

TEST_F(SelectionTest, RowNumberClickAndSelectRowTakeTheThreeColumns) {
  Click(1, 1);
  // A row-number click covers columns 1 to 3 of that row and puts the cursor in column 2.
  Click(0, 4);
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 4, 3, 4}}));
  EXPECT_EQ(Cursor(), std::make_pair(2, 4));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);

  Click(3, 6);
  // SelectRow takes the cursor's row like the row-number click but leaves the cursor in its own
  // column 3.
  sel.SelectRow();
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 6, 3, 6}}));
  EXPECT_EQ(Cursor(), std::make_pair(3, 6));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_FALSE(doc.GridEditing());
}

TEST_F(SelectionTest, SelectAllSpansTheUsedColumnsAndRows) {
  // An empty tape has nothing to select.
  EXPECT_FALSE(sel.CanSelectAll());
  Click(2, 3);
  // With nothing used, SelectAll makes no rectangle and the cursor's column 2 gives calc mode.
  sel.SelectAll();
  EXPECT_FALSE(sel.HasRange());
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);

  PutMemo(1, 3);
  doc.SetRowFromText("　", "5", 5);
  EXPECT_TRUE(sel.CanSelectAll());
  // A memo at (1,3) and a number at row 5 make the used area columns 1 to 2, rows 1 to 5, which
  // the corner click selects.
  Click(0, 0); // the corner cell
  EXPECT_EQ(sel.SelRects(), (Rects{{1, 1, 2, 5}}));
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_FALSE(doc.GridEditing());
}

// After an answer the cursor waits on the empty row below it; select all
// takes the cursor into the rectangle, so that copying the whole tape passes
// the rectangle check.
TEST_F(SelectionTest, SelectAllKeepsTheCursorInsideTheRectangle) {
  doc.SetRowFromText("　", "1", 1);
  doc.SetRowFromText("＋", "2", 2);
  doc.SetRowFromText("＝", "", 3);
  PutMemo(3, 2);
  // The cursor starts outside the used area; SelectAll moves it to (2,3), inside the rectangle
  // {2,1,3,3}, since column 1 is unused.
  Click(1, 7);
  sel.SelectAll();
  EXPECT_EQ(sel.SelRects(), (Rects{{2, 1, 3, 3}}));
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
  EXPECT_TRUE(sel.CheckRectSelection());
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
}

TEST_F(SelectionTest, SelectAllOfASingleCellMovesTheCursorThere) {
  PutMemo(1, 1);
  Drag({2, 4}, {3, 6});
  // A used area of a single cell makes no rectangle; the cursor moves onto it, and the earlier
  // drag range is gone too.
  sel.SelectAll();
  EXPECT_FALSE(sel.HasRange());
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  EXPECT_TRUE(doc.GridEditing());
}

TEST_F(SelectionTest, ReleaseOnTheClickedCellKeepsItsMode) {
  struct {
    int col;
    TCellMode mode;
    bool editing;
  } cases[] = {
      {2, TCellMode::cmCalcCell, false},
      {1, TCellMode::cmMemoCell, true},
      {3, TCellMode::cmMemoCell, true},
  };
  for (const auto& c : cases) {
    // Each pass leaves its state to the next, so the dragged range is what the following click
    // must clear.
    Drag({1, 1}, {2, 1}); // a range before the click must go
    Press(c.col, 3);
    // 42 differs from the 7 the helpers pass, so MouseX shows that this release was the one
    // recorded.
    sel.MouseUp(c.col, 3, 42);
    EXPECT_FALSE(sel.HasRange());
    EXPECT_EQ(doc.CellMode(), c.mode) << c.col;
    EXPECT_EQ(doc.GridEditing(), c.editing) << c.col;
    EXPECT_EQ(sel.MouseX(), 42);
    // Column 2 is the calculator column, whose click also sets the document's current row.
    if (c.col == 2) {
      EXPECT_EQ(doc.CurRow(), 3);
    }
  }
}

TEST_F(SelectionTest, RangeKeepsTheEditorOffUntilDropped) {
  Drag({1, 2}, {1, 3});
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_FALSE(doc.GridEditing());

  doc.SetCurrentCell(3, 5); // the keyboard moves on without dropping
  EXPECT_FALSE(doc.GridEditing());
  EXPECT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_EQ(sel.PrevCell(), (TGridCell{1, 2})) << "a drag leaves the cursor on its anchor";

  // Dropping returns the selection to the cursor's cell (3,5), a memo cell, so memo mode and the
  // editor come back.
  sel.DropSelection();
  EXPECT_EQ(Selected(), (Cells{{3, 5}}));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  EXPECT_TRUE(doc.GridEditing());
}

TEST_F(SelectionTest, RightClickLeavesTheClickedCellAloneSelected) {
  Drag({1, 2}, {3, 4});
  // The true argument marks a right press: no drag is armed, the range goes and the cursor jumps
  // to (2,7).
  sel.MouseDown(2, 7, true, ssNone);
  EXPECT_EQ(sel.DragState(), TDragState::dsNone);
  EXPECT_EQ(Cursor(), std::make_pair(2, 7));
  EXPECT_EQ(Selected(), (Cells{{2, 7}}));
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
  EXPECT_EQ(doc.CurRow(), 7);
}

// One step of a tape write: the row NextSelectedRow returned and the three column flags it set for
// that row.
struct WalkRow {
  int row;
  bool left, calc, right;
  bool operator==(const WalkRow&) const = default;
};
void PrintTo(const WalkRow& w, std::ostream* os) {
  *os << w.row << ':' << w.left << w.calc << w.right;
}

TEST_F(SelectionTest, TapeWriteWalksTheSelectedRows) {
  struct {
    const char* name;
    std::function<void()> select;
    std::vector<WalkRow> rows;
  } cases[] = {
      {"rows 5 to 7 of the left memo, cursor on row 2",
       [&] {
         Drag({1, 5}, {1, 7});
         // After the drag the cursor moves outside the range, but the range still decides, so only
         // rows 5 to 7 of column 1 are walked.
         doc.SetCurrentCell(2, 2);
       },
       {{5, true, false, false}, {6, true, false, false}, {7, true, false, false}}},
      {"current cell alone", [&] { Click(3, 4); }, {{4, false, false, true}}},
      {"cursor below two rectangles",
       [&] {
         Click(1, 3);
         Click(3, 6, ssCtrl);
         // The two Ctrl-clicked cells form the range, so the cursor at (2,8) adds no row to the
         // walk.
         doc.SetCurrentCell(2, 8);
       },
       {{3, true, false, false}, {6, false, false, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Click(2, 1);
    c.select();
    // A limit of 0 walks the current selection; a positive limit is tried in
    // TapeWriteUpToAGivenRowDropsTheRange.
    sel.BeginTapeWrite(0);
    std::vector<WalkRow> walked;
    WalkRow w{};
    // Bounded, so that a walk that never ends fails instead of hanging.
    for (int i = 0; i < 20 && (w.row = sel.NextSelectedRow(w.left, w.calc, w.right)) != 0; ++i)
      walked.push_back(w);
    EXPECT_EQ(walked, c.rows);
    // After the end, NextSelectedRow keeps returning 0.
    EXPECT_EQ(sel.NextSelectedRow(w.left, w.calc, w.right), 0);
  }
}

TEST_F(SelectionTest, EndTapeWriteMovesToTheLastWrittenRowAndMarksTheTape) {
  Drag({1, 5}, {1, 7});
  doc.SetCurrentCell(2, 2);
  doc.SetDocState(TDocState::dsTextEntry);
  sel.BeginTapeWrite(0);
  // BeginTapeWrite turns a text-entry state into saved before any row is written.
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);

  bool left, calc, right;
  for (int i = 0, row; i < 20 && (row = sel.NextSelectedRow(left, calc, right)) != 0; ++i)
    doc.SetMemoCell(1, row, "written");
  // EndTapeWrite moves the cursor to column 2 of the last walked row, 7, and the written memos
  // mark the document changed with " *" in the title.
  sel.EndTapeWrite(0);
  EXPECT_EQ(Cursor(), std::make_pair(2, 7));
  EXPECT_EQ(doc.LastRow(1), 7);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_TRUE(doc.Title().contains(" *"));
}

TEST_F(SelectionTest, TapeWriteUpToAGivenRowDropsTheRange) {
  doc.SetRowFromText("　", "5", 1);
  doc.Recalc();
  Drag({1, 2}, {3, 4});
  // A positive row drops the range at once and returns the cell to memo mode; the grid must then
  // have more than 30 rows.
  sel.BeginTapeWrite(30);
  EXPECT_FALSE(sel.HasRange());
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell);
  ASSERT_GT(doc.RowCount(), 30);
  bool left, calc, right;
  EXPECT_EQ(sel.NextSelectedRow(left, calc, right), 0) << "the caller walks itself";

  doc.SetRowFromText("＋", "7", 2);
  doc.SetRowFromText("＝", "", 3);
  doc.SetMemoCell(3, 30, "total");
  // With rows written up to 3 and a memo at row 30, the cursor goes to (2,30), each column's last
  // row is updated and row 3 is recalculated as 5 + 7 = 12.
  sel.EndTapeWrite(2);
  EXPECT_EQ(Cursor(), std::make_pair(2, 30));
  EXPECT_EQ(doc.LastRow(3), 30);
  EXPECT_EQ(doc.LastRow(2), 3);
  EXPECT_EQ(doc.LastRow(1), 0);
  EXPECT_EQ(Shown(3), "12") << "the written rows are recalculated";
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

} // namespace
} // namespace test
} // namespace quorvin
