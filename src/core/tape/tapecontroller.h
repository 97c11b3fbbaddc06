#pragma once
// What the main window forwards to the tape: keys typed in the grid, the
// command actions, the edit commands, undo, new calculation and the horizontal
// calculation, routed by which control has the focus. It owns the cell editing
// commands and the in-place editors' logic next to the TapeDocument it is given;
// the window tells it the focus and the state of the focused text control, and
// asks it which actions are enabled.

#include "core/tape/cellediting.h"
#include "core/tape/inplaceeditors.h"

#include <QString>

namespace quorvin {

class ClipboardPort;
class MessageSink;
class TapeDocument;
class TrashIntake;

// The control that has the keyboard focus.
enum class TFocus { Grid, GridEditor, MemoPane, NumEditor, CmdPicker, Other };

// Keys that reach the grid as key-down events.
enum class TGridKey {
  Enter,
  Tab,
  PageUp,
  PageDown,
  End,
  Home,
  Left,
  Right,
  Up,
  Down,
  F2,
  Backspace
};

// The state of the focused text control (memo pane, number editor or the
// grid's own editor), which only the window knows.
struct TTextControlState {
  int TextLength = 0;
  int SelectionLength = 0;
  bool CanUndo = false;
};

// Where undo goes.
enum class TUndoRoute {
  None,
  TextControl, // the focused text control undoes its last change
  Trash,       // the data center opens its trash page
};

// Commands whose enabled state the window asks for.
enum class TTapeAction {
  MemCommand, // M+, M-, MC, MW, =(%), √
  NumberKey,  // MR, %, 00, 000
  Sign,
  Cut,
  Copy,
  CopyKugiri,
  Paste,
  InsertCells,
  DeleteCells,
  SelectAll,
  Undo,
  Yokokeisan,
  KeypadKey, // a soft keypad key that types or runs a command (not AC, C)
};

inline constexpr int kHelpFormula = 1200;

class TapeController {
public:
  TapeController(TapeDocument& doc, ClipboardPort& clipboard, TrashIntake& trash,
                 MessageSink& messages);

  TapeDocument& Doc() { return FDoc; }
  CellEditing& Editing() { return FEditing; }
  InplaceEditors& Editors() { return FEditors; }

  void SetFocus(TFocus focus) { FFocus = focus; }
  TFocus Focus() const { return FFocus; }
  void SetTextControlState(const TTextControlState& state) { FTextState = state; }
  // The memo pane's selected text length, whether or not it has the focus.
  void SetMemoSelectionLength(int length) { FMemoSelection = length; }

  // ---- Keys in the grid ---------------------------------------------------
  // A character typed with the grid focused. False when the grid should
  // handle it itself (a memo cell starts its own editor).
  bool GridChar(QChar c);
  // A key-down in the grid; ctrl tells Ctrl+Left/Right. True when consumed.
  bool GridKey(TGridKey key, bool ctrl = false);
  // Double-click on the grid (x in grid pixels); F2 comes through GridKey.
  TEditorKind DoubleClick(int mouseX);
  // Widths the view measures, used to place the editors and read F2.
  void SetColumnWidths(int col0, int col1, int charWidth);

  // ---- Command actions ------------------------------------------------------
  void SoftKey(QChar c);
  void MMKey(int tag);
  void SignExecute();
  // The delete command on whatever has the focus. False when a text control
  // has it: the window sends that control a Delete key press instead.
  bool ActC();
  void ActAC();
  TUndoRoute ActModosu() const;

  // ---- Horizontal calculation ------------------------------------------------
  // On the grid: the current memo cell's formula; its answer goes into the
  // calculator cell of the row. False (after the message) when it is no formula.
  bool YokokeisanCell();
  // On the memo pane: the formula is the selection; the answer is inserted
  // after it. text and caret are updated; false after the message.
  bool YokokeisanMemo(QString& text, int selStart, int selLength, int& caret);

  bool IsEnabled(TTapeAction action) const;

private:
  bool TextControlFocused() const;

  TapeDocument& FDoc;
  MessageSink& FMessages;
  CellEditing FEditing;
  InplaceEditors FEditors;
  TFocus FFocus = TFocus::Grid;
  TTextControlState FTextState;
  int FMemoSelection = 0;
  ClipboardPort& FClipboard;
  int FCol0Width = 0;
  int FCol1Width = 0;
  int FCharWidth = 1;
};

} // namespace quorvin
