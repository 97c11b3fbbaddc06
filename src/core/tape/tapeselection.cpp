#include "core/tape/tapeselection.h"

#include "core/tape/tapedocument.h"

namespace quorvin {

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

void TapeSelection::ClearSelRects() { FSelRects.clear(); }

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

void TapeSelection::CursorMoving(int col, int row) {
  FPrevCell = {FDoc.CurCol(), FDoc.CurCellRow()};
  if (FSelRects.isEmpty())
    FDoc.EnterCell(col, row);
}

} // namespace quorvin
