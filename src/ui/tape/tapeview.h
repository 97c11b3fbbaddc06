#pragma once
// The tape grid: a QTableView over the TapeModel that paints every cell as the
// tape looks (row-number and header gradients, selection colours, the
// calculator column's background) and forwards keys and mouse actions to the
// TapeController in grid coordinates. The selection is the core's, not Qt's.

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>

#include <climits>

class QComboBox;
class QLineEdit;
class QTimer;

namespace quorvin {

class TapeController;
class TapeDocument;
struct TPendingCell;
class TapeModel;
enum class TEditorKind;
enum class TEditExit : quint8;

// Texts drawn in the grid, each laid out once for the grid's font: a repaint
// draws the glyphs of the same few dozen texts and lays none of them out again.
class TapeTextCache {
public:
  // text on one line in rect: left-aligned or centred (horizontal), vertically
  // centred, clipped to rect when it does not fit.
  void Draw(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment horizontal);

private:
  static constexpr qsizetype kMaxTexts = 4096;
  QFont FFont;
  QHash<QString, QStaticText> FTexts;
};

class TapeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TapeDelegate(TapeDocument& doc, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

signals:
  // A memo cell's editor was made for index.
  void memoEditorCreated(QWidget* editor, const QModelIndex& index) const;
  // Enter in a memo cell's editor: its text is taken over and the editor closed.
  void memoEditorEntered() const;

public:
  // Whether the cell would now be painted otherwise than it was last painted:
  // Unknown when it has not been painted since the looks were forgotten.
  enum class TLookChange { None, Text, Selection, Tint, Unknown };
  TLookChange LookChanged(const QModelIndex& index) const;
  void ForgetLooks() { FPainted.clear(); }

protected:
  bool eventFilter(QObject* object, QEvent* event) override;

private:
  // What a cell's paint depends on besides the view's focus and palette.
  struct TCellLook {
    QString Text;
    bool Selected = false;
    bool Tinted = false; // an answer an edit changed
  };
  bool Tinted(int col, int row, bool selected) const;
  static constexpr qsizetype kMaxLooks = 8192;
  static qint64 LookKey(const QModelIndex& index) {
    return qint64(index.row()) * 4 + index.column();
  }

  TapeDocument& FDoc;
  mutable QHash<qint64, TCellLook> FPainted;
  mutable TapeTextCache FTexts;
  mutable qint64 FPaletteKey = -1;
  mutable QColor FGridColor;
};

class TapeView : public QTableView {
  Q_OBJECT

public:
  TapeView(TapeController& ctrl, TapeModel& model, QWidget* parent = nullptr);

  // Font, row heights, column 0 width and the visible row count (LayoutGrid).
  void LayoutGrid();
  int CharWidth() const { return FCharWidth; }
  // Column widths 1..3 in pixels.
  // The width the user gave a column (the left memo's includes what it lends
  // the row numbers).
  int ColumnWidth(int col) const { return columnWidth(col - 1) + (col == 1 ? FMemoLent : 0); }
  void SetColumnWidth(int col, int width);
  bool GridEditorFocused() const;
  // Whether a cell's whole text fits its column; a cut one shows an ellipsis
  // and its whole text as a tool tip.
  bool TextFits(int col, const QString& text) const;
  // Hands the text of whichever editor is open (a memo cell's, the command
  // picker, the number editor) over to the tape and closes it.
  void TakeOverEditors();
  // Opens the in-place editor the controller asked for (double-click, F2, timer).
  void ShowEditor(TEditorKind kind);
  QComboBox* Picker() const { return FPicker; }
  QLineEdit* NumberEditor() const { return FNed; }
  // The text of the memo-cell editor while one is open; false when none is.
  bool PendingMemo(TPendingCell& cell) const;
  // None on the model's spare rows below the tape.
  QModelIndex indexAt(const QPoint& pos) const override;

public slots:
  // The corner cell: select all, as the core's selection defines it.
  void selectAll() override;

signals:
  void contextMenuAt(const QPoint& globalPos);
  void gridFontChanged(const QFont& font);
  // The text in an open memo-cell editor changed (the tape has it only later).
  void memoEditorEdited();

protected:
  void paintEvent(QPaintEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void updateGeometries() override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void doItemsLayout() override;
  void changeEvent(QEvent* event) override;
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
  bool viewportEvent(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
  void MemoEditorCreated(QWidget* editor, const QModelIndex& index);
  void SyncCurrentFromDoc(int col, int row);
  void FollowInputMethod(int col);
  // Repaints the visible cells of the rows and columns given (model
  // coordinates) that no longer look as they were painted.
  void UpdateChangedCells(int firstRow, int lastRow, int firstCol = 0, int lastCol = 2);
  // After the core acted: the visible cells whose text or selection it
  // changed. Within a key or mouse handler, once at its end.
  void RefreshCells() {
    if (FActing == 0)
      UpdateChangedCells(0, INT_MAX);
  }
  struct TActing {
    TapeView& View;
    explicit TActing(TapeView& view) : View(view) { ++View.FActing; }
    ~TActing() {
      if (--View.FActing == 0)
        View.RefreshCells();
    }
    TActing(const TActing&) = delete;
    TActing& operator=(const TActing&) = delete;
  };
  void HeaderPressed(int col, int row, Qt::MouseButton button, bool press);
  bool CellAt(const QPoint& pos, int& col, int& row, bool clamp) const;
  // Where the tape's rows end in the viewport (the model's spare rows follow).
  int TapeBottom() const;
  // rowAt, -1 on the model's spare rows as below the last row.
  int TapeRowAt(int y) const;
  void LeaveEditor(TEditExit exit);
  void StartSwitchTimer(TEditorKind next);
  void PlaceEditor(QWidget* editor, int leftPx, int widthPx, int topPx, int extraHeight);
  // The row numbers' column as wide as the tape's row count needs.
  void FitRowNumbers();
  // What Qt's layout of the grid (updateGeometries) reads.
  struct TLayoutKey {
    int Slots = -1; // the model's rows, the spare ones included
    QSize Viewport;
    int RowsLength = 0;
    int ColumnsLength = 0;
    int RowNumbersWidth = 0;
    int HeaderHeight = 0;
    bool operator==(const TLayoutKey&) const = default;
  };
  TLayoutKey LayoutKey() const;
  void FitScrollRange();

  TapeController& FCtrl;
  TapeDocument& FDoc;
  TapeModel& FModel;
  TapeDelegate* FDelegate = nullptr;
  // The first row added or taken off since the last layout, or -1.
  int FRowsFrom = -1;
  // The last layout: what it read and the scroll range Qt gave.
  TLayoutKey FLaidOut;
  int FQtMaximum = 0;
  int FActing = 0; // key and mouse handlers running
  QComboBox* FPicker = nullptr;
  QLineEdit* FNed = nullptr;
  // The grid's own editor while it is open on a memo cell.
  QPointer<QWidget> FMemoEditor;
  QPersistentModelIndex FMemoEditorCell;
  QString FEditOrigText;
  QTimer* FCtrlTimer = nullptr;
  int FNext = 0;
  bool FSyncing = false;
  bool FLeaving = false;
  int FCharWidth = 8;
  // Width the left memo column gave up so that wider row numbers do not push
  // the right memo out of view; given back as the numbers narrow.
  int FMemoLent = 0;
  int FRowNumberWidth = 0;
  bool FLending = false;
};

} // namespace quorvin
