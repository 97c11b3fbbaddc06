#include "core/tape/tapeselection.h"

#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapetexts.h"

#include <algorithm>

namespace quorvin {

namespace {

// The rectangle with a and b as opposite corners.
TGridRect Span(const TGridCell& a, const TGridCell& b) {
  return {std::min(a.Col, b.Col), std::min(a.Row, b.Row), std::max(a.Col, b.Col),
          std::max(a.Row, b.Row)};
}

TGridRect OneCell(int col, int row) {
  return {col, row, col, row};
}

} // namespace

TapeSelection::TapeSelection(TapeDocument& doc, MessageSink& messages)
    : FDoc(doc), FMessages(messages) {}

bool TapeSelection::IsCellSelected(int col, int row) const {
  if (FSelRects.isEmpty())
    return col == FDoc.CurCol() && row == FDoc.CurCellRow();
  int count = 0;
  for (const TGridRect& r : FSelRects)
    count += r.Contains(col, row) ? 1 : 0;
  return count % 2 == 1;
}

bool TapeSelection::CheckRectSelection() {
  FSelBox = OneCell(FDoc.CurCol(), FDoc.CurCellRow());
  for (const TGridRect& r : FSelRects) {
    FSelBox.Left = std::min(FSelBox.Left, r.Left);
    FSelBox.Top = std::min(FSelBox.Top, r.Top);
    FSelBox.Right = std::max(FSelBox.Right, r.Right);
    FSelBox.Bottom = std::max(FSelBox.Bottom, r.Bottom);
  }
  for (int row = FSelBox.Top; row <= FSelBox.Bottom; ++row) {
    for (int col = FSelBox.Left; col <= FSelBox.Right; ++col) {
      if (!IsCellSelected(col, row)) {
        FMessages.ShowMsg({TMsgKind::mkInformation, texts::NotRectangular, kHelpSelection, mbOK});
        return false;
      }
    }
  }
  return true;
}

void TapeSelection::ClearSelRects() {
  FSelRects.clear();
}

void TapeSelection::ResetSelectionAt(int col, int row) {
  if (FSelRects.isEmpty())
    return;
  ClearSelRects();
  FDoc.EnterCell(col, row);
}

void TapeSelection::DropSelection() {
  if (FSelRects.isEmpty())
    return;
  ResetSelectionAt(FDoc.CurCol(), FDoc.CurCellRow());
  FDoc.RepaintAll();
}

void TapeSelection::EnterRange() {
  FDoc.SetGridEditing(false);
  FDoc.SetCellMode(TCellMode::cmRange);
}

void TapeSelection::SelectRow() {
  ClearSelRects();
  FDragState = TDragState::dsNone;
  const int row = FDoc.CurCellRow();
  FSelRects.append({1, row, 3, row});
  EnterRange();
  FDoc.RepaintAll();
}

void TapeSelection::SelectAll() {
  int first = 0;
  int last = 0;
  for (int col = 1; col <= 3; ++col) {
    if (FDoc.LastRow(col) > 0) {
      if (first == 0)
        first = col;
      last = col;
    }
  }
  if (first == 0)
    return;
  const TGridRect all{first, 1, last, FDoc.LastUsedRow()};
  if (all.Left == all.Right && all.Top == all.Bottom) {
    FDoc.SetCurrentCell(all.Left, all.Top);
    ResetSelectionAt(all.Left, all.Top);
    return;
  }
  FSelRects = {all};
  // The current cell belongs to the rectangle (the rectangle check counts
  // it): after an answer it sits on the empty row below, and select all then
  // copy must not be refused. The nearest cell inside takes its place.
  const int col = std::clamp(FDoc.CurCol(), all.Left, all.Right);
  const int row = std::clamp(FDoc.CurCellRow(), all.Top, all.Bottom);
  if (col != FDoc.CurCol() || row != FDoc.CurCellRow())
    FDoc.SetCurrentCell(col, row);
  EnterRange();
  FDoc.RepaintAll();
}

bool TapeSelection::CanSelectAll() const {
  return FDoc.LastUsedRow() > 0;
}

void TapeSelection::CursorMoving(int col, int row) {
  FPrevCell = {FDoc.CurCol(), FDoc.CurCellRow()};
  if (FSelRects.isEmpty())
    FDoc.EnterCell(col, row);
}

// ---- Mouse ---------------------------------------------------------------------

void TapeSelection::MouseDown(int col, int row, bool rightButton, int shift) {
  if (col < 0 || col > 3 || row < 0)
    return;
  if (col == 0 || row == 0) {
    const bool hadRange = !FSelRects.isEmpty();
    ClearSelRects();
    FDragState = TDragState::dsNone;
    if (col == 0 && row == 0) {
      SelectAll();
    } else if (col == 0) {
      FSelRects.append({1, row, 3, row});
      FDoc.SetCurrentCell(2, row);
    } else if (const int last = FDoc.LastRow(col); last > 0) {
      FSelRects.append({col, 1, col, last});
      FDoc.SetCurrentCell(col, last);
    }
    // A range given up for nothing leaves the cursor's own cell selected, and
    // the mode must be that cell's again, not the range's.
    if (hadRange && FSelRects.isEmpty())
      FDoc.EnterCell(FDoc.CurCol(), FDoc.CurCellRow());
    FDoc.RepaintAll();
    return;
  }

  const TGridCell cell{col, row};
  if (rightButton) {
    // The view moves the cursor before a press for the left button only.
    FDoc.SetCurrentCell(col, row);
    ResetSelectionAt(col, row);
    FDragState = TDragState::dsNone;
  } else {
    FDragState = TDragState::dsArmed;
    FDragAnchor = cell;
    FDragLast = cell;
    if (shift & ssShift) {
      if (FSelRects.isEmpty()) {
        FSelRects.append(Span(FPrevCell, cell));
      } else {
        TGridRect& r = FSelRects.last();
        r.Left = std::min(r.Left, col);
        r.Top = std::min(r.Top, row);
        r.Right = std::max(r.Right, col);
        r.Bottom = std::max(r.Bottom, row);
      }
    } else if (shift & ssCtrl) {
      if (FSelRects.isEmpty())
        FSelRects.append(OneCell(FPrevCell.Col, FPrevCell.Row));
      FSelRects.append(OneCell(col, row));
    } else {
      ResetSelectionAt(col, row);
    }
  }
  FDoc.RepaintAll();
}

void TapeSelection::MouseMove(int col, int row, bool editorFocused) {
  if (FDragState == TDragState::dsNone)
    return;
  // Beyond the data cells the pointer still drags along the other axis.
  TGridCell cell = FDragLast;
  if (col >= 1 && col <= 3)
    cell.Col = col;
  if (row >= 1 && row < FDoc.RowCount())
    cell.Row = row;

  if (cell != FDragAnchor) {
    if (FSelRects.isEmpty()) {
      // While text is being edited the drag selects text, not cells.
      if (editorFocused) {
        FDragState = TDragState::dsNone;
        return;
      }
      FSelRects.append(Span(FDragAnchor, cell));
      FDragState = TDragState::dsDragging;
    } else if (cell != FDragLast) {
      FSelRects.last() = Span(FDragAnchor, cell);
    }
  } else if (FDragState == TDragState::dsDragging) {
    ClearSelRects();
    FDragState = TDragState::dsArmed;
  } else if (!FSelRects.isEmpty() && cell != FDragLast) {
    // A drag that began with Shift or Ctrl reshapes the last rectangle; back on
    // its anchor, the rectangle is the anchor cell again.
    FSelRects.last() = OneCell(cell.Col, cell.Row);
  }
  FDragLast = cell;
  FDoc.RepaintAll();
}

void TapeSelection::MouseUp(int col, int row, int mouseX) {
  FDragState = TDragState::dsNone;
  const TGridRect under = OneCell(col, row);
  for (const TGridRect& r : FSelRects) {
    if (r != under) {
      EnterRange();
      return;
    }
  }
  FMouseX = mouseX;
  DropSelection();
}

// ---- Tape-write bracket ----------------------------------------------------------

void TapeSelection::BeginTapeWrite(int lastRow) {
  FDoc.CommitTyping();
  FDoc.LeaveTextEntry();
  if (lastRow != 0) {
    FWriteRow = lastRow;
    // The caller writes the rows itself; no walk is left over from an earlier write.
    FSpanTop = 0;
    FSpanBottom = 0;
    FDoc.EnsureRows(lastRow);
    ResetSelectionAt(FDoc.CurCol(), FDoc.CurCellRow());
    return;
  }
  FSpanTop = FSpanBottom = FDoc.CurCellRow();
  for (const TGridRect& r : FSelRects) {
    FSpanTop = std::min(FSpanTop, r.Top);
    FSpanBottom = std::max(FSpanBottom, r.Bottom);
  }
  FWriteRow = 0;
}

int TapeSelection::NextSelectedRow(bool& left, bool& calc, bool& right) {
  for (int row = FWriteRow != 0 ? FWriteRow + 1 : FSpanTop; row <= FSpanBottom; ++row) {
    left = IsCellSelected(1, row);
    calc = IsCellSelected(2, row);
    right = IsCellSelected(3, row);
    if (left || calc || right) {
      FWriteRow = row;
      return row;
    }
  }
  left = calc = right = false;
  return 0;
}

void TapeSelection::EndTapeWrite(int col) {
  // One move straight to the final cell: passing through an intermediate
  // calculator cell would make it the calculator row for nothing.
  const int toCol = col > 0 ? col : FDoc.CurCol();
  const int toRow = FWriteRow > 0 ? FWriteRow : FDoc.CurCellRow();
  if (toCol != FDoc.CurCol() || toRow != FDoc.CurCellRow())
    FDoc.SetCurrentCell(toCol, toRow);
  if (FWriteRow > 0) {
    for (int c = 1; c <= 3; ++c) {
      if (FDoc.LastRow(c) < FWriteRow)
        FDoc.FindLastRow(c, FWriteRow);
    }
  }
  FDoc.Recalc();
  FDoc.RepaintAll();
  FDoc.SetDocState(TDocState::dsChanged);
}

} // namespace quorvin
