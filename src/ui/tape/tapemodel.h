#pragma once
// The tape as a table model for the grid view: rows are the tape's data rows
// (grid row r is model row r - 1), columns the left memo, the calculator column
// and the right memo (grid column c is model column c - 1). Row numbers and the
// header row are the view's headers. Texts come from the TapeDocument when a
// cell is painted; nothing is copied.
//
// The model's rows grow in steps: beyond the tape's rows (TapeRows) it keeps
// spare rows that the view neither shows nor scrolls to. Each row Qt is told
// about makes its header work out every row's position again, a walk over the
// whole tape; rows typed at the end come out of the spare ones instead.

#include <QAbstractTableModel>
#include <QColor>

#include <algorithm>

namespace quorvin {

class TapeDocument;

class TapeModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit TapeModel(TapeDocument& doc, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  TapeDocument& Doc() const { return FDoc; }
  // The tape's rows, the ones the view shows; rowCount() may be more.
  int TapeRows() const { return FRows; }
  static int GridCol(const QModelIndex& index) { return index.column() + 1; }
  static int GridRow(const QModelIndex& index) { return index.row() + 1; }
  QModelIndex IndexOf(int col, int row) const { return index(row - 1, col - 1); }
  // The background of a calculator cell whose answer an edit changed: a pale
  // yellow, apart from the column's grey and the selection's dark grey.
  static QColor ChangedAnswerTint() { return QColor(255, 242, 189); }

signals:
  // The grid's own editor changed a memo cell (first-change marking).
  void memoCellEdited(int col, int row, const QString& oldText, const QString& newText);
  // The tape's rows from row on (model rows) came or went within the spare
  // rows: no row was inserted or removed, but the view shows them otherwise.
  void tapeRowsChanged(int row);

private:
  void RowCountChanged(int gridRows);
  void CellsChanged(int firstRow, int lastRow);

  // Spare rows kept for a tape of rows: enough that typing rarely reaches
  // their end, few enough to cost nothing.
  static int Spare(int rows) { return std::clamp(rows / 8, 256, 65536); }

  TapeDocument& FDoc;
  int FRows = 0;  // the tape's data rows
  int FSlots = 0; // rows the view knows, FRows and the spare ones
};

} // namespace quorvin
