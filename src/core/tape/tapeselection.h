#pragma once
// The tape grid's selection beyond its single current cell: a list of
// rectangles made by the mouse (click, Shift, Ctrl, drag), the row-number and
// header clicks, select all and row selection. A cell is selected when an odd
// number of rectangles cover it. Owned by the TapeDocument, which tells it when
// the grid's cursor moves; the view forwards mouse actions in cell coordinates.
// Also the bracket through which other windows write rows into the tape.

#include <QList>

namespace quorvin {

class TapeDocument;
class MessageSink;

struct TGridRect {
  int Left = 0; // columns and rows, all inclusive
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Contains(int col, int row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
  bool operator==(const TGridRect&) const = default;
};

struct TGridCell {
  int Col = 0;
  int Row = 0;
  bool operator==(const TGridCell&) const = default;
};

enum class TDragState { dsNone, dsArmed, dsDragging };

// Modifier keys of a mouse action.
enum TShiftFlag : int { ssNone = 0, ssShift = 1, ssCtrl = 2 };

inline constexpr int kHelpSelection = 1170;

class TapeSelection {
public:
  TapeSelection(TapeDocument& doc, MessageSink& messages);

  // ---- Queries ------------------------------------------------------------
  bool IsCellSelected(int col, int row) const;
  // Sets FSelBox to the box around the current cell and every rectangle and
  // tells whether every cell of it is selected; if not, shows "選択域は四角で"
  // (information, OK only, help 1170) and answers false.
  bool CheckRectSelection();
  const TGridRect& SelBox() const { return FSelBox; }
  const QList<TGridRect>& SelRects() const { return FSelRects; }
  bool HasRange() const { return !FSelRects.isEmpty(); }
  TDragState DragState() const { return FDragState; }
  const TGridCell& PrevCell() const { return FPrevCell; }

  // ---- Operations ---------------------------------------------------------
  void ClearSelRects();
  void ResetSelectionAt(int col, int row);
  void DropSelection();
  void SelectRow();
  void SelectAll(); // the grid's part of select all
  bool CanSelectAll() const;

  // The grid's cursor is about to move to (col, row): remembers the cell left
  // and, without a range, enters the new cell. Called by the document.
  void CursorMoving(int col, int row);

  // Mouse actions in cell coordinates (col 0 = row numbers, row 0 = header).
  // editorFocused: the grid's own text editor has the focus.
  void MouseDown(int col, int row, bool rightButton, int shift);
  void MouseMove(int col, int row, bool editorFocused);
  void MouseUp(int col, int row, int mouseX);
  int MouseX() const { return FMouseX; }
  void SetMouseX(int x) { FMouseX = x; }

  // ---- Tape-write bracket ---------------------------------------------------
  void BeginTapeWrite(int lastRow);
  // The next row with a selected cell; flags tell which columns. 0 when done.
  int NextSelectedRow(bool& left, bool& calc, bool& right);
  void EndTapeWrite(int col);

private:
  // Several cells are selected: the grid's own editor stays off.
  void EnterRange();

  TapeDocument& FDoc;
  MessageSink& FMessages;
  QList<TGridRect> FSelRects;
  TGridCell FPrevCell{2, 1};
  TDragState FDragState = TDragState::dsNone;
  TGridCell FDragAnchor;
  TGridCell FDragLast;
  TGridRect FSelBox;
  int FMouseX = 0;
  int FWriteRow = 0;
  int FSpanTop = 0;
  int FSpanBottom = 0;
};

} // namespace quorvin
