#pragma once
// The two in-place editors of a calculator cell, without their widgets: the
// command picker EdIIL (a drop-down list of labels) and the number editor Ned
// (a one-line text box over the number part). Owned by the TapeController; the
// tape view owns the widgets and asks this class what to show; leaving an editor takes its content
// over into the row of the TapeDocument and recalculates.

#include "core/platform/messages.h"
#include "core/tape/tapecommands.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvin {

class TapeDocument;

// How an editor is left: Enter takes over and goes to the next row, Escape
// restores the cell, anything else (Tab, lost focus, F2) takes over and stays.
enum class TEditExit : quint8 { Enter = 0, Escape = 1, Other = 2 };

enum class TEditorKind {
  None,       // nothing opens (or is shown)
  GridEditor, // not the calculator column: the grid's own text editor opens
  CmdPicker,  // EdIIL
  NumEditor,  // Ned
};

// Where an editor lies relative to the calculator cell's top-left corner.
// Horizontal sizes are character widths (FCharWidth) plus pixels; the height
// is the cell's height plus pixels.
struct TEditorPlace {
  int LeftChars = 0;
  int LeftPx = 0;
  int TopPx = 0;
  int WidthChars = 0;
  int ExtraHeightPx = 0;
};

class InplaceEditors {
public:
  InplaceEditors(TapeDocument& doc, MessageSink& messages, std::function<void()> deleteCell);

  // Double-click on a cell, or F2 (the caller drops the range selection
  // first). mouseX is in grid pixels; the widths are those of columns 0 and 1
  // and of the digit "1" in the grid font. Answers what the view must show.
  TEditorKind OpenAt(int mouseX, int col0Width, int col1Width, int charWidth);

  TEditorKind Shown() const { return FShown; }
  bool PickerShown() const { return FShown == TEditorKind::CmdPicker; }
  bool NedShown() const { return FShown == TEditorKind::NumEditor; }
  // Geometry of the editor that is shown; the picker's items are as high as the cell.
  TEditorPlace Place() const;

  // ---- Command picker ------------------------------------------------------
  const QStringList& PickerItems() const { return FPickerItems; }
  int PickerIndex() const { return FPickerIndex; } // -1: none selected
  int PickerWidthChars() const { return FPickerWidth; }
  // Space and "+ - * /" pick the matching item; false when the key picked
  // nothing and the list should treat it as any drop-down list does.
  bool PickerKey(QChar key);
  // A command given while the picker is shown selects its label if listed.
  bool SelectPickerItem(const QString& label);
  void PickerSelect(int index);
  void LeavePicker(TEditExit exit);

  // ---- Number editor -------------------------------------------------------
  const QString& NedText() const { return FNedText; }
  int NedCaret() const { return FNedCaret; }
  int NedSelStart() const { return FNedSelStart; }
  int NedSelLength() const { return FNedSelLength; }
  // The character a typed key becomes in Ned, or nothing when it is discarded.
  static std::optional<QChar> NedAcceptChar(QChar ch);
  // Replaces the selection (or inserts at the caret); false when Ned is hidden.
  bool InsertIntoNed(const QString& text);
  // The sign change while Ned is shown; false when it is hidden.
  bool NedChangeSign();
  // What the widget reports while the user edits.
  void SetNedText(const QString& text);
  void SetNedCaret(int pos);
  void SetNedSelection(int start, int length);
  void LeaveNumEditor(TEditExit exit);

  // ---- F2 switching --------------------------------------------------------
  // F2 in an editor: leaves it (as Tab does) and answers which editor the
  // 10 ms timer must open, or None when F2 does nothing here.
  TEditorKind F2InPicker();
  TEditorKind F2InNumEditor();
  // The timer fired: opens that editor on the current row. Answers what opened.
  TEditorKind OpenAfterTimer(TEditorKind kind);

  // ---- Editor state --------------------------------------------------------
  int MouseX() const { return FMouseX; }
  int ClickCol() const { return FClickCol; }
  const QString& EditCellText() const { return FEditCellText; }
  const QString& EditLabel() const { return FEditLabel; }
  const QString& EditNumber() const { return FEditNumber; }
  TEditExit EditExit() const { return FEditExit; }

private:
  void TakeSnapshot();
  void EnterTextEntry();
  void OpenCmdPicker();
  void OpenNumEditor();
  void ClampNedCaret();
  bool TakeOverNumber(const QString& text);

  TapeDocument& FDoc;
  MessageSink& FMessages;
  std::function<void()> FDeleteCell;

  int FMouseX = 0;
  int FClickCol = 0;
  int FCharWidth = 1;
  QString FEditCellText;
  QString FEditLabel;
  QString FEditNumber;
  TEditExit FEditExit = TEditExit::Other;
  // The document state to return to: what it was when text entry began.
  TDocState FSavedDocState = TDocState::dsSaved;

  TEditorKind FShown = TEditorKind::None;
  QStringList FPickerItems;
  int FPickerIndex = -1;
  int FPickerWidth = 0;
  QString FNedText;
  int FNedCaret = 0;
  int FNedSelStart = 0;
  int FNedSelLength = 0;
};

} // namespace quorvin
