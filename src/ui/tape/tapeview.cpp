#include "ui/tape/tapeview.h"

#include "core/tape/tapecontroller.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapeselection.h"
#include "ui/icons/actionicons.h"
#include "ui/tape/tapemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace quorvin {

namespace {

const QColor kSelected(48, 48, 48);
const QColor kCalcBackground(240, 240, 240);
const QColor kFixedGrey(166, 166, 166);

// Row numbers and the header row: gradients, and the press on a fixed cell
// goes to the selection (row-number and column-header clicks).
class TapeHeader : public QHeaderView {
public:
  // pressed(section, button, press): a press (true) or the release after it.
  TapeHeader(Qt::Orientation orientation,
             std::function<void(int, Qt::MouseButton, bool)> pressed, QWidget* parent)
      : QHeaderView(orientation, parent), FPressed(std::move(pressed)) {
    setSectionsClickable(false);
    setHighlightSections(false);
  }

  // The row numbers' width follows the row count (the view sets it); Qt's own
  // hint would measure the numbers of every row each time rows are added.
  QSize sizeHint() const override {
    if (orientation() == Qt::Vertical)
      return QSize(minimumWidth(), defaultSectionSize());
    return QHeaderView::sizeHint();
  }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    painter->save();
    const bool rows = orientation() == Qt::Vertical;
    QLinearGradient gradient(rect.topLeft(), rows ? rect.topRight() : rect.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, kFixedGrey);
    painter->fillRect(rect, gradient);
    painter->setPen(Qt::black);
    if (rows)
      painter->drawText(rect, Qt::AlignCenter, QString::number(logicalIndex + 1));
    else
      painter->drawPixmap(rect.left() + 4, rect.top() + 3,
                          ListImage(logicalIndex == 1 ? kImageCalcColumn : kImageMemo)
                              .pixmap(16, 16));
    painter->setPen(kFixedGrey.darker(130));
    painter->drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
    painter->drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter->restore();
  }
  void mousePressEvent(QMouseEvent* event) override {
    FSection = logicalIndexAt(event->position().toPoint());
    if (FSection >= 0)
      FPressed(FSection, event->button(), true);
  }
  // The selection ends on the release, as for a click on a cell.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (FSection >= 0)
      FPressed(FSection, event->button(), false);
    FSection = -1;
  }
  void mouseMoveEvent(QMouseEvent*) override {}

private:
  std::function<void(int, Qt::MouseButton, bool)> FPressed;
  int FSection = -1;
};

} // namespace

// ---- Delegate -----------------------------------------------------------------------

TapeDelegate::TapeDelegate(TapeDocument& doc, QObject* parent)
    : QStyledItemDelegate(parent), FDoc(doc) {}

void TapeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const int col = TapeModel::GridCol(index);
  const int row = TapeModel::GridRow(index);
  const bool selected = FDoc.Selection().IsCellSelected(col, row);
  painter->save();
  if (selected)
    painter->fillRect(option.rect, kSelected);
  else
    painter->fillRect(option.rect, col == 2 ? kCalcBackground : QColor(Qt::white));
  painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                           : option.palette.color(QPalette::Text));
  painter->setClipRect(option.rect);
  const QRect textRect = option.rect.adjusted(2, 0, 0, 0);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  if (option.state & QStyle::State_HasFocus) {
    QPen pen(selected ? Qt::white : Qt::black, 1, Qt::DotLine);
    painter->setPen(pen);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QWidget* TapeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Memo cells take Japanese input; the calculator column never gets here.
  editor->setAttribute(Qt::WA_InputMethodEnabled, true);
  return editor;
}

// ---- View -----------------------------------------------------------------------------

TapeView::TapeView(TapeController& ctrl, TapeModel& model, QWidget* parent)
    : QTableView(parent), FCtrl(ctrl), FDoc(ctrl.Doc()), FModel(model) {
  setObjectName(QStringLiteral("GG"));
  auto* rowHeader = new TapeHeader(
      Qt::Vertical,
      [this](int section, Qt::MouseButton b, bool press) { HeaderPressed(0, section + 1, b, press); },
      this);
  auto* colHeader = new TapeHeader(
      Qt::Horizontal,
      [this](int section, Qt::MouseButton b, bool press) { HeaderPressed(section + 1, 0, b, press); },
      this);
  setVerticalHeader(rowHeader);
  setHorizontalHeader(colHeader);
  setModel(&model);
  setItemDelegate(new TapeDelegate(FDoc, this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  setCornerButtonEnabled(true);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  // Calculator cells: keypad digits must never go into a composition.
  setAttribute(Qt::WA_InputMethodEnabled, false);

  connect(&FDoc, &TapeDocument::currentCellChanged, this, &TapeView::SyncCurrentFromDoc);
  connect(&FDoc, &TapeDocument::topRowChanged, this, [this](int row) {
    if (!FSyncing && verticalScrollBar()->value() != row - 1)
      verticalScrollBar()->setValue(row - 1);
  });
  connect(&FDoc, &TapeDocument::rowCountChanged, this, [this] {
    verticalHeader()->setFixedWidth(FDoc.RowNumberDigits() * FCharWidth);
  });

  FPicker = new QComboBox(viewport());
  FPicker->setObjectName(QStringLiteral("EdIIL"));
  FPicker->hide();
  FPicker->setAttribute(Qt::WA_InputMethodEnabled, false);
  FPicker->installEventFilter(this);
  connect(FPicker, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (FCtrl.Editors().PickerShown() && i >= 0)
      FCtrl.Editors().PickerSelect(i);
  });
  FNed = new QLineEdit(viewport());
  FNed->setObjectName(QStringLiteral("Ned"));
  FNed->setAlignment(Qt::AlignRight);
  FNed->setAttribute(Qt::WA_InputMethodEnabled, false);
  FNed->setContextMenuPolicy(Qt::NoContextMenu);
  FNed->hide();
  FNed->installEventFilter(this);
  connect(FNed, &QLineEdit::textEdited, this,
          [this](const QString& text) { FCtrl.Editors().SetNedText(text); });
  connect(FNed, &QLineEdit::cursorPositionChanged, this, [this](int, int pos) {
    if (FCtrl.Editors().NedShown())
      FCtrl.Editors().SetNedCaret(pos);
  });
  connect(FNed, &QLineEdit::selectionChanged, this, [this] {
    if (FCtrl.Editors().NedShown())
      FCtrl.Editors().SetNedSelection(FNed->selectionStart() < 0 ? FNed->cursorPosition()
                                                                 : FNed->selectionStart(),
                                      static_cast<int>(FNed->selectedText().size()));
  });
  FCtrlTimer = new QTimer(this);
  FCtrlTimer->setSingleShot(true);
  FCtrlTimer->setInterval(10);
  connect(FCtrlTimer, &QTimer::timeout, this, [this] {
    ShowEditor(FCtrl.Editors().OpenAfterTimer(static_cast<TEditorKind>(FNext)));
  });
}

void TapeView::LayoutGrid() {
  const QFontMetrics fm(font());
  FCharWidth = std::max(fm.horizontalAdvance(QLatin1Char('1')), 1);
  const int rowHeight = fm.height() + 4;
  verticalHeader()->setMinimumSectionSize(rowHeight);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  horizontalHeader()->setFixedHeight(22);
  FDoc.SetVisibleRows(viewport()->height() / rowHeight);
  verticalHeader()->setFixedWidth(FDoc.RowNumberDigits() * FCharWidth);
  FCtrl.SetColumnWidths(verticalHeader()->width(), columnWidth(0), FCharWidth);
}

bool TapeView::GridEditorFocused() const {
  return state() == QAbstractItemView::EditingState;
}

bool TapeView::CellAt(const QPoint& pos, int& col, int& row, bool clamp) const {
  int c = columnAt(pos.x());
  int r = rowAt(pos.y());
  if (clamp) {
    if (c < 0)
      c = pos.x() < 0 ? 0 : FModel.columnCount() - 1;
    if (r < 0)
      r = pos.y() < 0 ? rowAt(0) : rowAt(viewport()->height() - 1);
  }
  if (c < 0 || r < 0)
    return false;
  col = c + 1;
  row = r + 1;
  return true;
}

void TapeView::SyncCurrentFromDoc(int col, int row) {
  if (FSyncing)
    return;
  FSyncing = true;
  const QModelIndex idx = FModel.IndexOf(col, row);
  if (idx.isValid() && idx != currentIndex()) {
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    scrollTo(idx);
  }
  FSyncing = false;
  viewport()->update();
}

void TapeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!FSyncing && current.isValid()) {
    FSyncing = true;
    FDoc.SetCurrentCell(TapeModel::GridCol(current), TapeModel::GridRow(current));
    FSyncing = false;
  }
  viewport()->update();
}

void TapeView::selectAll() {
  setFocus();
  FDoc.Selection().MouseDown(0, 0, false, ssNone);
  FDoc.Selection().MouseUp(FDoc.CurCol(), FDoc.CurCellRow(), 0);
  viewport()->update();
}

void TapeView::HeaderPressed(int col, int row, Qt::MouseButton button, bool press) {
  if (button != Qt::LeftButton)
    return;
  setFocus();
  if (press)
    FDoc.Selection().MouseDown(col, row, false, ssNone);
  else
    FDoc.Selection().MouseUp(FDoc.CurCol(), FDoc.CurCellRow(), 0);
  viewport()->update();
}

void TapeView::keyPressEvent(QKeyEvent* event) {
  if (state() == QAbstractItemView::EditingState) {
    QTableView::keyPressEvent(event);
    return;
  }
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  bool consumed = false;
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    FCtrl.GridKey(TGridKey::Enter);
    consumed = FCtrl.GridChar(u'\r');
    break;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    FCtrl.GridKey(TGridKey::Tab);
    break;
  case Qt::Key_PageUp: FCtrl.GridKey(TGridKey::PageUp); break;
  case Qt::Key_PageDown: FCtrl.GridKey(TGridKey::PageDown); break;
  case Qt::Key_Up: FCtrl.GridKey(TGridKey::Up); break;
  case Qt::Key_Down: FCtrl.GridKey(TGridKey::Down); break;
  case Qt::Key_Left: consumed = FCtrl.GridKey(TGridKey::Left, ctrl); break;
  case Qt::Key_Right: consumed = FCtrl.GridKey(TGridKey::Right, ctrl); break;
  case Qt::Key_End: consumed = FCtrl.GridKey(TGridKey::End); break;
  case Qt::Key_Home: consumed = FCtrl.GridKey(TGridKey::Home); break;
  case Qt::Key_F2:
    consumed = FCtrl.GridKey(TGridKey::F2);
    ShowEditor(FCtrl.Editors().Shown());
    break;
  case Qt::Key_Backspace: consumed = FCtrl.GridChar(u'\b'); break;
  default: {
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !ctrl)
      consumed = FCtrl.GridChar(text.at(0));
    break;
  }
  }
  viewport()->update();
  if (consumed) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TapeView::mousePressEvent(QMouseEvent* event) {
  int col = 0, row = 0;
  if (!CellAt(event->position().toPoint(), col, row, false)) {
    QTableView::mousePressEvent(event);
    return;
  }
  setFocus();
  int shift = ssNone;
  if (event->modifiers() & Qt::ShiftModifier)
    shift |= ssShift;
  if (event->modifiers() & Qt::ControlModifier)
    shift |= ssCtrl;
  const bool right = event->button() == Qt::RightButton;
  if (!right)
    FDoc.SetCurrentCell(col, row); // the grid moves its cursor before the selection acts
  FDoc.Selection().MouseDown(col, row, right, shift);
  viewport()->update();
}

void TapeView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton))
    return;
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row, true)) {
    FDoc.Selection().MouseMove(col, row, GridEditorFocused());
    viewport()->update();
  }
}

void TapeView::mouseReleaseEvent(QMouseEvent* event) {
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row, true)) {
    const int gridX =
        static_cast<int>(event->position().x()) + verticalHeader()->width() +
        horizontalScrollBar()->value();
    FDoc.Selection().MouseUp(col, row, gridX);
  }
  viewport()->update();
}

void TapeView::mouseDoubleClickEvent(QMouseEvent* event) {
  int col = 0, row = 0;
  if (!CellAt(event->position().toPoint(), col, row, false))
    return;
  const int gridX = static_cast<int>(event->position().x()) + verticalHeader()->width() +
                    horizontalScrollBar()->value();
  FCtrl.SetColumnWidths(verticalHeader()->width(), columnWidth(0), FCharWidth);
  const TEditorKind kind = FCtrl.DoubleClick(gridX);
  if (kind == TEditorKind::GridEditor)
    edit(currentIndex());
  else
    ShowEditor(kind);
}

void TapeView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  LayoutGrid();
}

void TapeView::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (dy != 0 && !FSyncing) {
    FSyncing = true;
    FDoc.SetTopRow(std::max(rowAt(0), 0) + 1);
    FSyncing = false;
  }
}

void TapeView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Mouse) {
    emit contextMenuAt(event->globalPos());
  } else {
    const QRect r = visualRect(currentIndex());
    emit contextMenuAt(viewport()->mapToGlobal(r.bottomRight()));
  }
  event->accept();
}

// ---- In-place editors -------------------------------------------------------------------

void TapeView::PlaceEditor(QWidget* editor, int leftPx, int widthPx, int topPx, int extraHeight) {
  const QRect cell = visualRect(FModel.IndexOf(2, FDoc.CurRow()));
  editor->setFont(font());
  editor->setGeometry(cell.left() + leftPx, cell.top() + topPx, std::max(widthPx, 16),
                      cell.height() + extraHeight);
}

void TapeView::ShowEditor(TEditorKind kind) {
  InplaceEditors& ed = FCtrl.Editors();
  const TEditorPlace place = ed.Place();
  const int left = place.LeftChars * FCharWidth + place.LeftPx;
  const int width = place.WidthChars * FCharWidth;
  if (kind == TEditorKind::CmdPicker) {
    const QSignalBlocker block(FPicker);
    FPicker->clear();
    FPicker->addItems(ed.PickerItems());
    FPicker->setCurrentIndex(ed.PickerIndex());
    PlaceEditor(FPicker, left, width, place.TopPx, place.ExtraHeightPx);
    FPicker->show();
    FPicker->setFocus();
  } else if (kind == TEditorKind::NumEditor) {
    FNed->setText(ed.NedText());
    FNed->setCursorPosition(ed.NedCaret());
    PlaceEditor(FNed, left, width, place.TopPx, place.ExtraHeightPx);
    FNed->show();
    FNed->setFocus();
  }
  viewport()->update();
}

void TapeView::LeaveEditor(TEditExit exit) {
  if (FLeaving)
    return;
  FLeaving = true;
  InplaceEditors& ed = FCtrl.Editors();
  // The grid takes the focus before the editor hides: a focus widget that
  // disappears would pass the focus on as a Tab, moving the cell.
  setFocus();
  if (ed.PickerShown()) {
    FPicker->hide();
    ed.LeavePicker(exit);
  } else if (ed.NedShown()) {
    ed.SetNedText(FNed->text());
    FNed->hide();
    ed.LeaveNumEditor(exit);
  }
  FLeaving = false;
  viewport()->update();
}

void TapeView::StartSwitchTimer(TEditorKind next) {
  setFocus();
  FPicker->hide();
  FNed->hide();
  if (next == TEditorKind::None)
    return;
  FNext = static_cast<int>(next);
  FCtrlTimer->start();
}

bool TapeView::eventFilter(QObject* watched, QEvent* event) {
  InplaceEditors& ed = FCtrl.Editors();
  const bool picker = watched == FPicker && ed.PickerShown();
  const bool ned = watched == FNed && ed.NedShown();
  if (!picker && !ned)
    return QTableView::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut && !FLeaving) {
    // A popup of the combo box takes the focus for a moment: not a leave.
    if (picker && FPicker->view()->isVisible())
      return false;
    LeaveEditor(TEditExit::Other);
    return false;
  }
  if (event->type() != QEvent::KeyPress)
    return QTableView::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter: LeaveEditor(TEditExit::Enter); return true;
  case Qt::Key_Escape: LeaveEditor(TEditExit::Escape); return true;
  case Qt::Key_Tab: LeaveEditor(TEditExit::Other); return true;
  case Qt::Key_F2:
    FLeaving = true;
    StartSwitchTimer(picker ? ed.F2InPicker() : ed.F2InNumEditor());
    FLeaving = false;
    return true;
  default: break;
  }
  const QString text = key->text();
  if (text.isEmpty() || !text.at(0).isPrint())
    return false;
  if (picker) {
    if (ed.PickerKey(text.at(0))) {
      const QSignalBlocker block(FPicker);
      FPicker->setCurrentIndex(ed.PickerIndex());
      return true;
    }
    return false;
  }
  const std::optional<QChar> accepted = InplaceEditors::NedAcceptChar(text.at(0));
  if (!accepted)
    return true; // discarded
  if (*accepted != text.at(0)) {
    FNed->insert(QString(*accepted));
    ed.SetNedText(FNed->text());
    return true;
  }
  return false;
}

} // namespace quorvin
