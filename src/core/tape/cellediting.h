#pragma once
// The edit menu's commands on the tape's cells: delete, cut, copy (with or
// without thousands separators), paste, insert blank cells and delete cells.
// Owned by the TapeController beside the in-place editors; works through the
// document's row operations and selection, and hands whatever it destroys to the trash first.
// Text controls (memo pane, number editor, in-place editor) are routed elsewhere.

#include "core/platform/trashintake.h"
#include "core/tape/tapeselection.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvin {

class ClipboardPort;
class TapeDocument;

class CellEditing {
public:
  CellEditing(TapeDocument& doc, ClipboardPort& clipboard, TrashIntake& trash);

  // A clipboard holding files instead of text goes to the data center.
  void SetFilesPasted(std::function<void(const QStringList&)> hook) {
    FFilesPasted = std::move(hook);
  }

  // ---- Commands on the grid ------------------------------------------------
  void ActC();
  void ActCopy(bool withSeparators);
  void ActCut();
  void ActPaste();
  void ActIns();
  void ActDelRow();

  // Gives a row a number, keeping its operator when it has one (codes 1..14);
  // anything else becomes a start value. An empty number clears a start value.
  void SetRowNumber(int row, const QString& numberText);

  // The number a pasted text starts with, as the calculator column takes it:
  // half-width, blanks trimmed, "," skipped, "-" only in front; empty when none.
  static QString PastedNumber(const QString& field);

  // ---- What goes to the trash -----------------------------------------------
  void PushCurrentCell();
  void PushSelectedCells();
  // The cells a paste is about to overwrite: one cell as a single entry,
  // a block as a group of its non-empty cells.
  void PushPasteTarget(const TGridRect& target);
  // The whole calculation, before new calculation clears it.
  void PushAC();
  // Sets calc's PosCode and TopRow from where the calculator row stands on
  // screen; calc.RowCount must be set.
  static void TakePosition(const TapeDocument& doc, TTrashCalc& calc);

private:
  bool CellEmpty(int col, int row) const;
  // The calculator row's label and plain number; the number being typed counts.
  void CalcTexts(int row, QString& label, QString& number) const;
  // The rows that can hold a selected cell: the current cell's and every rectangle's.
  void SelectedSpan(int& top, int& bottom) const;
  void PushCellAt(TTrashState state, int col, int row);
  bool TakeBlockRow(int row, bool left, bool calc, bool right, TTrashRow& out) const;
  QString CopyText(const TGridRect& box, bool withSeparators) const;
  void DeleteCalcCell();
  void DeleteRange();
  void ClearedCalcRow(int row);

  TapeDocument& FDoc;
  ClipboardPort& FClipboard;
  TrashIntake& FTrash;
  std::function<void(const QStringList&)> FFilesPasted;
};

} // namespace quorvin
