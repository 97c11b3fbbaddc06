/*
 * Routes the window's keys, command actions and enabled-state queries to the tape document, its
 * cell-editing commands and its in-place editors. The target depends on the focus the window last
 * reported, the document's cell mode and its state. Digits and memory tags go to an open number
 * editor or command picker before the document sees them. Horizontal calculation evaluates a
 * formula and writes the answer either into the row's calculator cell or after the memo pane's
 * selection. IsEnabled works from the same focus and the text-control state that the window
 * supplies through SetTextControlState.
 */
#include "core/tape/tapecontroller.h"

#include "core/documents/formula.h"
#include "core/platform/clipboard.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

namespace quorvin {

namespace {

// The decimal point counts as a digit key, so it goes wherever digits go.
bool IsDigitKey(QChar c) {
  return c == u'.' || (c >= u'0' && c <= u'9');
}

// The label a command tag puts on the tape, for the picker's selection.
QString TagLabel(int tag) {
  // Tags with no picker label map to an empty string, which MMKey takes as nothing to select.
  switch (tag) {
  case cmdEqualPct: return labels::EqualPct;
  case cmdSqrt: return labels::Sqrt;
  case cmdMemWrite: return labels::MemWrite;
  case cmdMemClear: return labels::MemClear;
  case cmdMemAdd: return labels::MemAdd;
  case cmdMemSub: return labels::MemSub;
  default: return {};
  }
}

} // namespace

// The lambda captures this and runs FEditing's delete command; FEditing is declared before
// FEditors, so it is built first.
TapeController::TapeController(TapeDocument& doc, ClipboardPort& clipboard, TrashIntake& trash,
                               MessageSink& messages)
    : FDoc(doc), FMessages(messages), FEditing(doc, clipboard, trash),
      FEditors(doc, messages, [this] { FEditing.ActC(); }), FClipboard(clipboard) {}

bool TapeController::TextControlFocused() const {
  // Only these three focuses count as text controls; the grid, the command picker and Other do
  // not.
  return FFocus == TFocus::MemoPane || FFocus == TFocus::NumEditor || FFocus == TFocus::GridEditor;
}

void TapeController::SetColumnWidths(int col0, int col1, int charWidth) {
  FCol0Width = col0;
  FCol1Width = col1;
  // A zero or negative measured width is raised to 1 before it reaches OpenAt.
  FCharWidth = std::max(charWidth, 1);
}

// ---- Keys in the grid ------------------------------------------------------------

bool TapeController::GridChar(QChar c) {
  // Both CR and LF count as Enter.
  const bool enter = c == u'\r' || c == u'\n';
  switch (FDoc.CellMode()) {
  case TCellMode::cmCalcCell:
    if (IsDigitKey(c))
      FDoc.EnterDigit(c);
    else if (c == u'+')
      FDoc.PutCommand(cmdAdd, labels::Add);
    else if (c == u'-')
      FDoc.PutCommand(cmdSub, labels::Sub);
    else if (c == u'*')
      FDoc.PutCommand(cmdMul, labels::Mul);
    else if (c == u'/')
      FDoc.PutCommand(cmdDiv, labels::Div);
    else if (enter || c == u'=')
      FDoc.PutCommandAndCalc(cmdEqual, labels::Equal);
    else if (c == u'%')
      FDoc.EnterPercent();
    else if (c == u'\b') {
      // When the row has nothing left to take back, backspace becomes the delete command on the
      // cell.
      if (FDoc.Bsp())
        FEditing.ActC();
    } else
      return false;
    return true;
  case TCellMode::cmRange:
    if (c == u'\b')
      FEditing.ActC();
    return true; // every other character is swallowed
  case TCellMode::cmMemoCell:
  case TCellMode::cmTextEntry:
    // Enter in a memo cell or during text entry moves down one row in the same column; other
    // characters return false so the grid's own editor takes them.
    if (enter) {
      FDoc.SetCurrentCell(FDoc.CurCol(), FDoc.CurCellRow() + 1);
      return true;
    }
    return false;
  }
  return false;
}

bool TapeController::GridKey(TGridKey key, bool ctrl) {
  switch (key) {
  case TGridKey::Enter:
  case TGridKey::Tab:
  case TGridKey::PageUp:
  case TGridKey::PageDown:
  case TGridKey::Up:
  // These keys only drop the range selection; returning false lets the grid do its own navigation.
  case TGridKey::Down: FDoc.Selection().DropSelection(); return false;
  case TGridKey::End:
    FDoc.Selection().DropSelection();
    FDoc.KeyEnd();
    return true;
  case TGridKey::Home:
    FDoc.Selection().DropSelection();
    FDoc.KeyHome();
    return true;
  case TGridKey::Left:
  case TGridKey::Right:
    // Ctrl+Left/Right selects the whole row, except during text entry; plain arrows go to the
    // grid.
    if (ctrl && FDoc.DocState() != TDocState::dsTextEntry) {
      FDoc.Selection().SelectRow();
      return true;
    }
    FDoc.Selection().DropSelection();
    return false;
  case TGridKey::F2: {
    FDoc.Selection().DropSelection();
    const int row = FDoc.CurRow();
    // A view that has not reported its visible rows (0 or less) counts every row as visible. For
    // example, with TopRow 5 and VisibleRows 10, rows 5..14 open the picker and row 15 does not.
    // F2 is consumed either way.
    const bool visible = FDoc.VisibleRows() <= 0 ||
                         (row >= FDoc.TopRow() && row < FDoc.TopRow() + FDoc.VisibleRows());
    if (FDoc.CellMode() == TCellMode::cmCalcCell && visible)
      DoubleClick(FCol0Width + FCol1Width); // F2 always opens the command picker first
    return true;
  }
  // A Backspace key-down is handled exactly like the '\b' character.
  case TGridKey::Backspace: return GridChar(u'\b');
  }
  return false;
}

TEditorKind TapeController::DoubleClick(int mouseX) {
  FDoc.Selection().DropSelection();
  // The selection records the click position before OpenAt picks the editor from x against the
  // column widths.
  FDoc.Selection().SetMouseX(mouseX);
  return FEditors.OpenAt(mouseX, FCol0Width, FCol1Width, FCharWidth);
}

// ---- Command actions ---------------------------------------------------------------

void TapeController::SoftKey(QChar c) {
  if (IsDigitKey(c)) {
    // A digit goes to an open number editor as text; a non-digit with the picker shown selects the
    // item named by that character.
    if (FEditors.NedShown())
      FEditors.InsertIntoNed(QString(c));
    else
      FDoc.SoftKey(c);
    return;
  }
  if (FEditors.PickerShown()) {
    FEditors.SelectPickerItem(QString(c));
    return;
  }
  FDoc.SoftKey(c);
}

void TapeController::MMKey(int tag) {
  if (FEditors.NedShown()) {
    switch (tag) {
    case cmdMemRecall: FEditors.InsertIntoNed(QStringLiteral("MR")); return;
    // Only these four tags type into the number editor; every other tag falls through to the
    // picker or the document.
    case 40: FEditors.InsertIntoNed(QStringLiteral("%")); return;
    case 100: FEditors.InsertIntoNed(QStringLiteral("00")); return;
    case 1000: FEditors.InsertIntoNed(QStringLiteral("000")); return;
    default: break;
    }
  }
  // While the picker is shown, the tag is consumed even when it has no label, so the document
  // never sees it.
  if (FEditors.PickerShown()) {
    const QString label = TagLabel(tag);
    if (!label.isEmpty())
      FEditors.SelectPickerItem(label);
    return;
  }
  FDoc.MMKey(tag);
}

void TapeController::SignExecute() {
  // Outside calculator cell mode, the sign change acts only on an open number editor.
  if (FDoc.CellMode() != TCellMode::cmCalcCell) {
    if (FEditors.NedShown())
      FEditors.NedChangeSign();
    return;
  }
  FDoc.SignChange();
}

bool TapeController::ActC() {
  // Any focus other than the grid, including the picker and Other, returns false without acting.
  if (FFocus != TFocus::Grid)
    return false;
  FEditing.ActC();
  return true;
}

void TapeController::ActAC() {
  // Leaving text entry gives the grid the focus: an open in-place editor loses
  // it and takes its content over first, so the trash gets the tape as shown.
  if (FDoc.DocState() == TDocState::dsTextEntry)
    FFocus = TFocus::Grid;
  // Both editors are left before LeaveTextEntry, in picker-then-number-editor order.
  FEditors.LeavePicker(TEditExit::Other);
  FEditors.LeaveNumEditor(TEditExit::Other);
  FDoc.LeaveTextEntry();
  // A changed calculation goes to the trash instead of asking to save it.
  if (FDoc.DocState() == TDocState::dsChanged)
    FEditing.PushAC();
  FDoc.SetMemoLines({});
  // On a tape with no used row, the steps below do not run: the document state, file name and file
  // hold stay as they are.
  if (FDoc.LastUsedRow() == 0)
    return;
  // ClearAll must come before ResetDocument, because it uses FLastRow to know how far to clear and
  // ResetDocument zeroes it.
  FDoc.ClearAll();
  FDoc.ResetDocument();
  // The cleared cells are no selection any more: row 1 is entered as a single
  // cell, so that in the calculator column it becomes the calculator row.
  FDoc.Selection().ClearSelRects();
  FDoc.GoToRow(1);
  // With the last used row now 0, the row count shrinks to what the view and cursor need.
  FDoc.EnsureRows(0);
  FFocus = TFocus::Grid;
  FDoc.CloseDocFile();
}

TUndoRoute TapeController::ActModosu() const {
  if (TextControlFocused())
    return TUndoRoute::TextControl;
  return FFocus == TFocus::Grid ? TUndoRoute::Trash : TUndoRoute::None;
}

// ---- Horizontal calculation ----------------------------------------------------------

bool TapeController::YokokeisanCell() {
  const int col = FDoc.CurCol();
  const int row = FDoc.CurCellRow();
  long double value = 0;
  // On a formula that does not evaluate, the message is shown and the tape is left untouched.
  if (!EvaluateFormula(CleanFormula(FDoc.CellText(col, row)), value)) {
    FMessages.ShowMsg({TMsgKind::mkInformation, texts::FormulaError, kHelpFormula, mbOK | mbHelp});
    return false;
  }
  FEditing.SetRowNumber(row, FormatTapeNumber(TNumberStyle::Plain, value));
  FDoc.SetDocState(TDocState::dsChanged);
  // FindLastRow scans upward from row, so column 2's last row moves only when the answer lands
  // below it.
  if (FDoc.LastRow(2) < row)
    FDoc.FindLastRow(2, row);
  FDoc.Recalc();
  FDoc.SetCurrentCell(2, row);
  FDoc.RepaintAll();
  return true;
}

bool TapeController::YokokeisanMemo(QString& text, int selStart, int selLength, int& caret) {
  // Out-of-range input is clamped. For example, with a text of 10 characters, selStart 12 becomes
  // 10, and selLength 5 becomes 0, so an empty formula is evaluated.
  selStart = std::clamp(selStart, 0, static_cast<int>(text.size()));
  selLength = std::clamp(selLength, 0, static_cast<int>(text.size()) - selStart);
  long double value = 0;
  if (!EvaluateFormula(CleanFormula(text.mid(selStart, selLength)), value)) {
    FMessages.ShowMsg({TMsgKind::mkInformation, texts::FormulaError, kHelpFormula, mbOK | mbHelp});
    return false;
  }
  const QString inserted = u' ' + FormatTapeNumber(TNumberStyle::Plain, value);
  // The answer, preceded by a blank, goes right after the selection. For example, with selStart 2,
  // selLength 5 and an inserted " 12", the text is inserted at 7 and the caret ends at 10.
  text.insert(selStart + selLength, inserted);
  caret = selStart + selLength + static_cast<int>(inserted.size());
  return true;
}

// ---- Enabling -----------------------------------------------------------------------

bool TapeController::IsEnabled(TTapeAction action) const {
  const bool textEntry = FDoc.DocState() == TDocState::dsTextEntry;
  const bool calcCell = FDoc.CellMode() == TCellMode::cmCalcCell;
  const bool grid = FFocus == TFocus::Grid;
  switch (action) {
  case TTapeAction::MemCommand:
    // During text entry, memory commands need a shown picker listing more than five items.
    return textEntry ? FEditors.PickerShown() && FEditors.PickerItems().size() > 5 : calcCell;
  case TTapeAction::NumberKey: return textEntry ? FEditors.NedShown() : calcCell;
  case TTapeAction::Sign: return calcCell || FEditors.NedShown();
  case TTapeAction::Cut:
  case TTapeAction::Copy: return TextControlFocused() ? FTextState.SelectionLength > 0 : grid;
  case TTapeAction::CopyKugiri: return grid;
  case TTapeAction::Paste:
    // Paste is off only while the picker has the focus; otherwise it needs text or files on the
    // clipboard.
    return FFocus != TFocus::CmdPicker && (FClipboard.HasText() || FClipboard.HasFiles());
  case TTapeAction::InsertCells:
  case TTapeAction::DeleteCells: return !textEntry;
  case TTapeAction::SelectAll:
    if (TextControlFocused())
      return FTextState.SelectionLength < FTextState.TextLength;
    return grid && FDoc.LastUsedRow() > 0;
  case TTapeAction::Undo: return TextControlFocused() ? FTextState.CanUndo : grid;
  case TTapeAction::Yokokeisan:
    if (grid)
      return FDoc.CellMode() == TCellMode::cmMemoCell &&
             FDoc.CellText(FDoc.CurCol(), FDoc.CurCellRow()).size() > 2;
    // Away from the grid, the memo pane's selection decides, whichever control has the focus.
    return FMemoSelection > 2;
  case TTapeAction::KeypadKey: return calcCell && !textEntry;
  }
  // Reached only for a value outside the enum's listed actions.
  return false;
}

} // namespace quorvin
