#pragma once
// The tape as a table model for the grid view: rows are the tape's data rows
// (grid row r is model row r - 1), columns the left memo, the calculator column
// and the right memo (grid column c is model column c - 1). Row numbers and the
// header row are the view's headers. Texts come from the TapeDocument when a
// cell is painted; nothing is copied.

#include <QAbstractTableModel>
#include <QColor>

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
  static int GridCol(const QModelIndex& index) { return index.column() + 1; }
  static int GridRow(const QModelIndex& index) { return index.row() + 1; }
  QModelIndex IndexOf(int col, int row) const { return index(row - 1, col - 1); }
  // The background of a calculator cell whose answer an edit changed: a pale
  // yellow, apart from the column's grey and the selection's dark grey.
  static QColor ChangedAnswerTint() { return QColor(255, 242, 189); }

signals:
  // The grid's own editor changed a memo cell (first-change marking).
  void memoCellEdited(int col, int row, const QString& oldText, const QString& newText);

private:
  void RowCountChanged(int gridRows);
  void CellsChanged(int firstRow, int lastRow);

  TapeDocument& FDoc;
  int FRows = 0; // data rows as the view knows them
};

} // namespace quorvin
