#pragma once
// The tape grid: a QTableView over the TapeModel that paints every cell as the
// tape looks (row-number and header gradients, selection colours, the
// calculator column's background) and forwards keys and mouse actions to the
// TapeController in grid coordinates. The selection is the core's, not Qt's.

#include <QStyledItemDelegate>
#include <QTableView>

class QComboBox;
class QLineEdit;
class QTimer;

namespace quorvin {

class TapeController;
class TapeDocument;
class TapeModel;
enum class TEditorKind;
enum class TEditExit : quint8;

class TapeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TapeDelegate(TapeDocument& doc, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

private:
  TapeDocument& FDoc;
};

class TapeView : public QTableView {
  Q_OBJECT

public:
  TapeView(TapeController& ctrl, TapeModel& model, QWidget* parent = nullptr);

  // Font, row heights, column 0 width and the visible row count (LayoutGrid).
  void LayoutGrid();
  int CharWidth() const { return FCharWidth; }
  // Column widths 1..3 in pixels.
  int ColumnWidth(int col) const { return columnWidth(col - 1); }
  void SetColumnWidth(int col, int width) { setColumnWidth(col - 1, width); }
  bool GridEditorFocused() const;
  // Opens the in-place editor the controller asked for (double-click, F2, timer).
  void ShowEditor(TEditorKind kind);
  QComboBox* Picker() const { return FPicker; }
  QLineEdit* NumberEditor() const { return FNed; }

public slots:
  // The corner cell: select all, as the core's selection defines it.
  void selectAll() override;

signals:
  void contextMenuAt(const QPoint& globalPos);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SyncCurrentFromDoc(int col, int row);
  void HeaderPressed(int col, int row, Qt::MouseButton button, bool press);
  bool CellAt(const QPoint& pos, int& col, int& row, bool clamp) const;
  void LeaveEditor(TEditExit exit);
  void StartSwitchTimer(TEditorKind next);
  void PlaceEditor(QWidget* editor, int leftPx, int widthPx, int topPx, int extraHeight);

  TapeController& FCtrl;
  TapeDocument& FDoc;
  TapeModel& FModel;
  QComboBox* FPicker = nullptr;
  QLineEdit* FNed = nullptr;
  QTimer* FCtrlTimer = nullptr;
  int FNext = 0;
  bool FSyncing = false;
  bool FLeaving = false;
  int FCharWidth = 8;
};

} // namespace quorvin
