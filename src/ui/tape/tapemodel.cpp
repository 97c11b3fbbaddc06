/*
 * Presents the TapeDocument's grid to Qt, shifting its 1-based cells to 0-based model indexes. It
 * turns the document's rowCountChanged and cellsChanged signals into Qt's row and data
 * notifications. FRows follows the tape and FSlots the rows Qt knows; RowCountChanged keeps FSlots
 * at or above FRows, so most growth is announced only through tapeRowsChanged. Memo edits are
 * written into the document and reported through memoCellEdited.
 */
#include "ui/tape/tapemodel.h"

#include "core/tape/tapedocument.h"

#include <QBrush>

namespace quorvin {

// The document's count includes grid row 0, the header row, which the model leaves out. FSlots is
// built from FRows, which is declared before it.
TapeModel::TapeModel(TapeDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), FDoc(doc), FRows(doc.RowCount() - 1),
      FSlots(FRows + Spare(FRows)) {
  connect(&doc, &TapeDocument::rowCountChanged, this, &TapeModel::RowCountChanged);
  connect(&doc, &TapeDocument::cellsChanged, this, &TapeModel::CellsChanged);
}

int TapeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FSlots;
}

int TapeModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TapeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FRows)
    return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return FDoc.CellText(GridCol(index), GridRow(index));
  if (role == Qt::BackgroundRole && GridCol(index) == 2 && FDoc.AnswerChanged(GridRow(index)))
    return QBrush(ChangedAnswerTint());
  return {};
}

bool TapeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || GridCol(index) == 2)
    return false;
  const int col = GridCol(index);
  const int row = GridRow(index);
  const QString old = FDoc.MemoCell(col, row);
  const QString text = value.toString();
  if (text == old)
    return true;
  FDoc.SetMemoCell(col, row, text);
  emit memoCellEdited(col, row, old, text);
  return true;
}

QVariant TapeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Vertical && section < FRows)
    return QString::number(section + 1);
  return {};
}

Qt::ItemFlags TapeModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= FRows)
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled;
  // Memo cells take the grid's own editor; the calculator column never does.
  if (GridCol(index) != 2 && FDoc.GridEditing())
    f |= Qt::ItemIsEditable;
  return f;
}

void TapeModel::RowCountChanged(int gridRows) {
  const int rows = gridRows - 1;
  if (rows == FRows)
    return;
  const int before = FRows;
  const int wanted = rows + Spare(rows);
  // Example: 1000 rows keep Spare = 256 and 1256 slots. Growing to 1257 rows inserts slots 1256 to
  // 1512, so FSlots becomes 1513. Shrinking from there to 900 removes slots 1156 to 1512, since
  // 613 exceeds 2 × 256.
  if (rows > FSlots) {
    beginInsertRows({}, FSlots, wanted - 1);
    FRows = rows;
    FSlots = wanted;
    endInsertRows();
  } else if (FSlots - rows > 2 * Spare(rows)) {
    // Far more spare rows than the shorter tape needs: the rest go.
    beginRemoveRows({}, wanted, FSlots - 1);
    FRows = rows;
    FSlots = wanted;
    endRemoveRows();
  } else {
    FRows = rows;
  }
  emit tapeRowsChanged(std::min(before, rows));
}

void TapeModel::CellsChanged(int firstRow, int lastRow) {
  // Grid row 0 maps to model row 0, and rows past the tape are cut off. So a change over grid rows
  // 0 to 5000 on a 1000-row tape repaints model rows 0 to 999.
  const int first = std::max(firstRow, 1) - 1;
  const int last = std::min(lastRow - 1, FRows - 1);
  if (first > last)
    return;
  emit dataChanged(index(first, 0), index(last, 2), {Qt::DisplayRole});
}

} // namespace quorvin
