#include "ui/tape/tapeview.h"

#include "core/tape/tapecontroller.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapeselection.h"
#include "ui/icons/actionicons.h"
#include "ui/tape/tapemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStaticText>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvin {

namespace {

const QColor kSelected(48, 48, 48);
const QColor kCalcBackground(240, 240, 240);
const QColor kFixedGrey(166, 166, 166);
const QColor kFixedLine = kFixedGrey.darker(130);

// Pictures drawn once per size, kind and pixel ratio and kept: a few sizes
// (the row numbers share one, the header row has one per column) are kept,
// and after many width changes they start afresh.
struct TKeptPicture {
  QSize Size;
  bool Kind = false;
  qreal Ratio = 0;
  QPixmap Pixmap;
};

template <typename Draw>
QPixmap KeptPicture(std::vector<TKeptPicture>& kept, const QSize& size, bool kind, qreal ratio,
                    Draw draw) {
  for (const TKeptPicture& e : kept)
    if (e.Size == size && e.Kind == kind && e.Ratio == ratio)
      return e.Pixmap;
  if (kept.size() >= 16)
    kept.clear();
  TKeptPicture& e = kept.emplace_back(TKeptPicture{size, kind, ratio, QPixmap(size * ratio)});
  e.Pixmap.setDevicePixelRatio(ratio);
  draw(e.Pixmap);
  return e.Pixmap;
}

// A fixed cell's background: the gradient from white to grey, left to right
// (row numbers) or top to bottom (header row). A gradient costs a colour
// computation per pixel on every repaint otherwise.
QPixmap FixedBackground(const QSize& size, bool leftToRight, qreal ratio) {
  static std::vector<TKeptPicture> kept;
  return KeptPicture(kept, size, leftToRight, ratio, [&](QPixmap& pixmap) {
    QPainter p(&pixmap);
    const QRect r(QPoint(0, 0), size);
    QLinearGradient gradient(r.topLeft(), leftToRight ? r.topRight() : r.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, kFixedGrey);
    p.fillRect(r, gradient);
  });
}

// Row numbers and the header row: gradients, and the press on a fixed cell
// goes to the selection (row-number and column-header clicks).
class TapeHeader : public QHeaderView {
public:
  // pressed(section, button, press): a press (true) or the release after it.
  TapeHeader(Qt::Orientation orientation, std::function<void(int, Qt::MouseButton, bool)> pressed,
             QWidget* parent)
      : QHeaderView(orientation, parent), FPressed(std::move(pressed)) {
    setSectionsClickable(false);
    setHighlightSections(false);
  }

  // The row numbers' width follows the row count (the view sets it); Qt's own
  // hint would measure the numbers of every row each time rows are added.
  QSize sizeHint() const override {
    if (orientation() == Qt::Vertical)
      return QSize(minimumWidth(), defaultSectionSize());
    // The header row's three pictures measured once per font and style; Qt
    // measures them again at every layout of the grid (each row typed).
    if (!FHint.isValid())
      FHint = QHeaderView::sizeHint();
    return FHint;
  }

protected:
  // Row numbers only for the tape's rows: below them the header's empty
  // area, as Qt paints it below its last section.
  void paintEvent(QPaintEvent* event) override {
    const auto* tape = qobject_cast<const TapeModel*>(model());
    if (orientation() != Qt::Vertical || !tape || tape->TapeRows() >= count()) {
      QHeaderView::paintEvent(event);
      return;
    }
    const int rows = tape->TapeRows();
    const int bottom =
        rows > 0 ? sectionViewportPosition(rows - 1) + sectionSize(rows - 1) : -offset();
    const QRect shown(0, 0, viewport()->width(), std::max(bottom, 0));
    const QRegion tapeArea = event->region() & shown;
    if (!tapeArea.isEmpty()) {
      QPaintEvent part(tapeArea);
      QHeaderView::paintEvent(&part);
    }
    const QRect rect = event->rect();
    if (rect.bottom() >= bottom) {
      QPainter painter(viewport());
      QStyleOption opt;
      opt.initFrom(this);
      opt.state &= ~QStyle::State_Horizontal;
      opt.rect = QRect(0, std::max(bottom, rect.top()), width(),
                       rect.bottom() - std::max(bottom, rect.top()) + 1);
      style()->drawControl(QStyle::CE_HeaderEmptyArea, &opt, &painter, this);
    }
  }

  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    painter->save();
    const bool rows = orientation() == Qt::Vertical;
    painter->drawPixmap(rect.topLeft(),
                        FixedBackground(rect.size(), rows, painter->device()->devicePixelRatio()));
    painter->setPen(Qt::black);
    if (rows)
      FTexts.Draw(*painter, rect, QString::number(logicalIndex + 1), Qt::AlignHCenter);
    else
      painter->drawPixmap(
          rect.left() + 4, rect.top() + 3,
          ListImage(logicalIndex == 1 ? kImageCalcColumn : kImageMemo).pixmap(16, 16));
    // The left and top edges; one-pixel fills, which cost far less than lines.
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), kFixedLine);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), kFixedLine);
    painter->restore();
  }
  // A press on a column's right edge resizes the column (Qt's own handling);
  // anywhere else it selects.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && OnDivider(event->position().toPoint())) {
      FResizing = true;
      QHeaderView::mousePressEvent(event);
      return;
    }
    FSection = logicalIndexAt(event->position().toPoint());
    if (FSection >= 0)
      FPressed(FSection, event->button(), true);
  }
  // The selection ends on the release, as for a click on a cell.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (FResizing) {
      FResizing = false;
      QHeaderView::mouseReleaseEvent(event);
      return;
    }
    if (FSection >= 0)
      FPressed(FSection, event->button(), false);
    FSection = -1;
  }
  // Qt shows the resize cursor over a divider and follows the drag.
  void mouseMoveEvent(QMouseEvent* event) override {
    if (FSection < 0)
      QHeaderView::mouseMoveEvent(event);
  }
  // Qt would size the column to the widest text of every row.
  void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
  // Whether pos is within the grip margin of a resizable section's right edge
  // (a left edge counts for the section before it).
  bool OnDivider(const QPoint& pos) const {
    if (orientation() != Qt::Horizontal)
      return false;
    const int x = pos.x();
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int section = logicalIndexAt(x);
    if (section < 0)
      return false;
    const int left = sectionViewportPosition(section);
    int handle = -1;
    if (x > left + sectionSize(section) - grip)
      handle = section;
    else if (x < left + grip && visualIndex(section) > 0)
      handle = logicalIndex(visualIndex(section) - 1);
    return handle >= 0 && sectionResizeMode(handle) == QHeaderView::Interactive;
  }

  void changeEvent(QEvent* event) override {
    FHint = QSize();
    QHeaderView::changeEvent(event);
  }

  std::function<void(int, Qt::MouseButton, bool)> FPressed;
  int FSection = -1;
  bool FResizing = false;
  mutable TapeTextCache FTexts;
  mutable QSize FHint; // the header row's
};

// The grid's vertical scroll bar. On a long tape a row typed or taken off
// moves the slider by less than a pixel, and Qt repaints the whole bar for
// every change of its range or value; its paint is the costliest of a
// keystroke's (the style fills the groove through Qt's paint threads). A
// change that leaves the bar as it was last painted in full repaints nothing.
class TapeScrollBar : public QScrollBar {
public:
  using QScrollBar::QScrollBar;

  // Range and value changes until the matching Release are judged together:
  // the grid's layout sets Qt's range and then its own.
  void Hold() { ++FHeld; }
  void Release() {
    if (--FHeld == 0 && std::exchange(FChanged, false) && !LooksPainted())
      update();
  }

protected:
  void sliderChange(SliderChange change) override {
    if (change != SliderOrientationChange) {
      if (FHeld > 0) {
        FChanged = true;
        return;
      }
      if (LooksPainted())
        return;
    }
    QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent* event) override {
    QScrollBar::paintEvent(event);
    // A part painted (a hovered arrow) leaves the rest as it was: the next
    // change repaints the whole bar.
    FPainted = event->rect().contains(rect());
    if (FPainted)
      FLook = Look();
  }

private:
  // What the bar's picture depends on that a change of range or value can change.
  struct TLook {
    QRect Slider;
    bool Empty = false;
    bool AtMinimum = false;
    bool AtMaximum = false;
    QStyle::State State;
    bool operator==(const TLook& o) const {
      return Slider == o.Slider && Empty == o.Empty && AtMinimum == o.AtMinimum &&
             AtMaximum == o.AtMaximum && State == o.State;
    }
  };
  TLook Look() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this),
            opt.minimum == opt.maximum,
            opt.sliderPosition == opt.minimum || opt.sliderValue == opt.minimum,
            opt.sliderPosition == opt.maximum || opt.sliderValue == opt.maximum, opt.state};
  }
  bool LooksPainted() const { return FPainted && Look() == FLook; }
  bool FPainted = false;
  TLook FLook;
  int FHeld = 0;
  bool FChanged = false;
};

} // namespace

// ---- Cell texts -----------------------------------------------------------------------

void TapeTextCache::Draw(QPainter& painter, const QRect& rect, const QString& text,
                         Qt::Alignment horizontal) {
  if (text.isEmpty())
    return;
  if (painter.font() != FFont) {
    FTexts.clear();
    FFont = painter.font();
  }
  auto it = FTexts.find(text);
  if (it == FTexts.end()) {
    // A page of rows of different numbers while scrolling through a long
    // tape: start afresh rather than grow without end.
    if (FTexts.size() >= kMaxTexts)
      FTexts.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setTextOption(QTextOption(Qt::AlignLeft));
    laid.prepare(QTransform(), FFont);
    it = FTexts.insert(text, laid);
  }
  const QSizeF size = it->size();
  if (size.width() > rect.width() && text.size() > 1) {
    // A text cut by its column says so with an ellipsis.
    const QString cut = QFontMetrics(FFont).elidedText(text, Qt::ElideRight, rect.width());
    if (cut != text) {
      Draw(painter, rect, cut.isEmpty() ? QStringLiteral("…") : cut, horizontal);
      return;
    }
  }
  // One line, vertically centred as QPainter::drawText centres it.
  const qreal x = horizontal & Qt::AlignHCenter ? rect.left() + (rect.width() - size.width()) / 2
                                                : qreal(rect.left());
  const qreal y = rect.top() + (rect.height() - size.height()) / 2;
  const bool overflows = size.width() > rect.width() || size.height() > rect.height();
  if (overflows) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
  }
  painter.drawStaticText(QPointF(x, y), *it);
  if (overflows)
    painter.restore();
}

// ---- Delegate -----------------------------------------------------------------------

namespace {

// The current cell's dotted frame, white on the selection or black, drawn once
// per size: a dotted pen is stroked dot by dot on every repaint otherwise.
// The picture is the frame alone on a transparent ground, the same pixels
// the pen draws in the cell.
QPixmap FocusFrame(const QSize& size, bool white, qreal ratio) {
  static std::vector<TKeptPicture> kept;
  return KeptPicture(kept, size, white, ratio, [&](QPixmap& pixmap) {
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(white ? Qt::white : Qt::black, 1, Qt::DotLine));
    p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
  });
}

} // namespace

TapeDelegate::TapeDelegate(TapeDocument& doc, QObject* parent)
    : QStyledItemDelegate(parent), FDoc(doc) {}

void TapeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const int col = TapeModel::GridCol(index);
  const int row = TapeModel::GridRow(index);
  const bool selected = FDoc.Selection().IsCellSelected(col, row);
  // The view draws no grid of its own (its one-pixel pen is drawn pixel by
  // pixel): the cell's last column and row of pixels are its grid lines.
  if (option.palette.cacheKey() != FPaletteKey) {
    FPaletteKey = option.palette.cacheKey();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    FGridColor = QColor::fromRgba(static_cast<QRgb>(
        style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)));
  }
  const QRect& full = option.rect;
  const QRect cell = full.adjusted(0, 0, -1, -1);
  painter->save();
  painter->fillRect(QRect(full.right(), full.top(), 1, full.height()), FGridColor);
  painter->fillRect(QRect(full.left(), full.bottom(), full.width() - 1, 1), FGridColor);
  const bool tinted = Tinted(col, row, selected);
  if (selected)
    painter->fillRect(cell, kSelected);
  else if (tinted)
    painter->fillRect(cell, TapeModel::ChangedAnswerTint());
  else
    painter->fillRect(cell, col == 2 ? kCalcBackground : QColor(Qt::white));
  painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                           : option.palette.color(QPalette::Text));
  const QString text = FDoc.CellText(col, row);
  FTexts.Draw(*painter, cell.adjusted(2, 0, 0, 0), text, Qt::AlignLeft);
  if (FPainted.size() >= kMaxLooks)
    FPainted.clear();
  FPainted.insert(LookKey(index), {text, selected, tinted});
  if (option.state & QStyle::State_HasFocus)
    painter->drawPixmap(cell.topLeft(),
                        FocusFrame(cell.size(), selected, painter->device()->devicePixelRatio()));
  painter->restore();
}

TapeDelegate::TLookChange TapeDelegate::LookChanged(const QModelIndex& index) const {
  const auto it = FPainted.constFind(LookKey(index));
  if (it == FPainted.cend())
    return TLookChange::Unknown;
  const int col = TapeModel::GridCol(index);
  const int row = TapeModel::GridRow(index);
  if (it->Text != FDoc.CellText(col, row))
    return TLookChange::Text;
  const bool selected = FDoc.Selection().IsCellSelected(col, row);
  if (it->Selected != selected)
    return TLookChange::Selection;
  if (it->Tinted != Tinted(col, row, selected))
    return TLookChange::Tint;
  return TLookChange::None;
}

// The selection's colour wins over the tint.
bool TapeDelegate::Tinted(int col, int row, bool selected) const {
  return col == 2 && !selected && FDoc.AnswerChanged(row);
}

QWidget* TapeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Memo cells take Japanese input; the calculator column never gets here.
  editor->setAttribute(Qt::WA_InputMethodEnabled, true);
  emit memoEditorCreated(editor, index);
  return editor;
}

bool TapeDelegate::eventFilter(QObject* object, QEvent* event) {
  // Enter takes the memo over and moves down a row at once (Qt's own handling
  // would close the editor later and leave the cell where it was).
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QWidget*>(object)) {
      auto* editor = static_cast<QWidget*>(object);
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
      emit memoEditorEntered();
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// ---- View -----------------------------------------------------------------------------

TapeView::TapeView(TapeController& ctrl, TapeModel& model, QWidget* parent)
    : QTableView(parent), FCtrl(ctrl), FDoc(ctrl.Doc()), FModel(model) {
  setObjectName(QStringLiteral("GG"));
  auto* rowHeader = new TapeHeader(
      Qt::Vertical,
      [this](int section, Qt::MouseButton b, bool press) {
        HeaderPressed(0, section + 1, b, press);
      },
      this);
  auto* colHeader = new TapeHeader(
      Qt::Horizontal,
      [this](int section, Qt::MouseButton b, bool press) {
        HeaderPressed(section + 1, 0, b, press);
      },
      this);
  setVerticalHeader(rowHeader);
  setVerticalScrollBar(new TapeScrollBar(Qt::Vertical, this));
  setHorizontalHeader(colHeader);
  // The delegate first: setting the model already reports a current cell.
  FDelegate = new TapeDelegate(FDoc, this);
  setItemDelegate(FDelegate);
  setModel(&model);
  const auto rowsChanged = [this](const QModelIndex&, int first, int) {
    FRowsFrom = FRowsFrom < 0 ? first : std::min(FRowsFrom, first);
  };
  connect(&model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
  connect(&model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
  // Rows that came out of the model's spare rows or went back to them: laid
  // out as if they had been inserted or removed.
  connect(&model, &TapeModel::tapeRowsChanged, this, [this](int row) {
    FRowsFrom = FRowsFrom < 0 ? row : std::min(FRowsFrom, row);
    scheduleDelayedItemsLayout();
  });

  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(true);
  setCornerButtonEnabled(true);
  setWordWrap(false);
  setShowGrid(false); // the delegate draws the grid lines
  // The cells cover the viewport; paintEvent fills what they leave, so the
  // whole viewport is not cleared first on every repaint.
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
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
  connect(&FDoc, &TapeDocument::rowCountChanged, this, &TapeView::FitRowNumbers);
  // A left memo the user sized again lends nothing any more.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
    if (section == 0 && !FLending)
      FMemoLent = 0;
  });

  FPicker = new QComboBox(viewport());
  FPicker->setObjectName(QStringLiteral("EdIIL"));
  FPicker->hide();
  FPicker->setAttribute(Qt::WA_InputMethodEnabled, false);
  FPicker->installEventFilter(this);
  {
    // The focused item white on the selected cells' dark grey, the others black on white.
    QPalette items = FPicker->view()->palette();
    items.setColor(QPalette::Highlight, kSelected);
    items.setColor(QPalette::HighlightedText, Qt::white);
    items.setColor(QPalette::Base, Qt::white);
    items.setColor(QPalette::Text, Qt::black);
    FPicker->view()->setPalette(items);
  }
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
  connect(FDelegate, &TapeDelegate::memoEditorCreated, this, &TapeView::MemoEditorCreated);
  connect(FDelegate, &TapeDelegate::memoEditorEntered, this,
          [this] { FDoc.SetCurrentCell(FDoc.CurCol(), FDoc.CurCellRow() + 1); });
  FCtrlTimer = new QTimer(this);
  FCtrlTimer->setSingleShot(true);
  FCtrlTimer->setInterval(10);
  connect(FCtrlTimer, &QTimer::timeout, this,
          [this] { ShowEditor(FCtrl.Editors().OpenAfterTimer(static_cast<TEditorKind>(FNext))); });
}

void TapeView::paintEvent(QPaintEvent* event) {
  {
    // Right of the last column and below the last row.
    QPainter painter(viewport());
    const QBrush base = palette().brush(QPalette::Base);
    const int right = horizontalHeader()->length() - horizontalHeader()->offset();
    const int bottom = TapeBottom();
    const QRect area = event->rect();
    if (area.right() >= right)
      painter.fillRect(QRect(QPoint(right, area.top()), area.bottomRight()), base);
    if (area.bottom() >= bottom)
      painter.fillRect(QRect(QPoint(area.left(), bottom), area.bottomRight()), base);
  }
  const int bottom = TapeBottom();
  if (event->rect().bottom() < bottom) {
    QTableView::paintEvent(event);
    return;
  }
  // The model's spare rows below the tape are never painted.
  const QRegion tapeArea = event->region() & QRect(0, 0, viewport()->width(), std::max(bottom, 0));
  if (tapeArea.isEmpty())
    return;
  QPaintEvent part(tapeArea);
  QTableView::paintEvent(&part);
}

int TapeView::TapeBottom() const {
  const int rows = FModel.TapeRows();
  return rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1)
                  : -verticalHeader()->offset();
}

int TapeView::TapeRowAt(int y) const {
  const int row = rowAt(y);
  return row < FModel.TapeRows() ? row : -1;
}

QModelIndex TapeView::indexAt(const QPoint& pos) const {
  const QModelIndex index = QTableView::indexAt(pos);
  return index.row() < FModel.TapeRows() ? index : QModelIndex();
}

QModelIndex TapeView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex index = QTableView::moveCursor(action, modifiers);
  if (!index.isValid() || index.row() < FModel.TapeRows() || FModel.TapeRows() == 0)
    return index;
  return FModel.index(FModel.TapeRows() - 1, index.column());
}

// The scroll bar ends at the tape's last row: Qt's range less the spare rows
// (every row is as high as the others).
void TapeView::updateGeometries() {
  auto* held = dynamic_cast<TapeScrollBar*>(verticalScrollBar());
  if (held)
    held->Hold();
  QTableView::updateGeometries();
  QScrollBar* bar = verticalScrollBar();
  // Qt skips a layout asked for inside its own (the row numbers widened while
  // the window is laid out after a resize): only one that took place, with
  // the row numbers' and the header row's room as they are now, counts.
  const QMargins margins = viewportMargins();
  const bool laidOut = margins.left() + margins.right() == verticalHeader()->width() &&
                       margins.top() == horizontalHeader()->height();
  FLaidOut = laidOut ? LayoutKey() : TLayoutKey{};
  FQtMaximum = bar->maximum();
  FitScrollRange();
  if (held)
    held->Release();
}

TapeView::TLayoutKey TapeView::LayoutKey() const {
  return {FModel.rowCount(),          viewport()->size(),
          verticalHeader()->length(), horizontalHeader()->length(),
          verticalHeader()->width(),  horizontalHeader()->height()};
}

// Qt's range covers the model's spare rows too: they are taken off.
void TapeView::FitScrollRange() {
  const int spare = FModel.rowCount() - FModel.TapeRows();
  QScrollBar* bar = verticalScrollBar();
  if (spare > 0 && FQtMaximum > 0)
    bar->setRange(0, std::max(FQtMaximum - spare, 0));
  else
    bar->setRange(0, FQtMaximum);
}

void TapeView::LayoutGrid() {
  const QFontMetrics fm(font());
  FCharWidth = std::max(fm.horizontalAdvance(QLatin1Char('1')), 1);
  const int rowHeight = fm.height() + 4;
  // Setting the row height walks every row, even for the height it has: on a
  // long tape each resize of the window would pay for it.
  if (verticalHeader()->defaultSectionSize() != rowHeight ||
      verticalHeader()->minimumSectionSize() != rowHeight) {
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
  }
  horizontalHeader()->setFixedHeight(22);
  FDoc.SetVisibleRows(viewport()->height() / rowHeight);
  FitRowNumbers();
  FCtrl.SetColumnWidths(verticalHeader()->width(), columnWidth(0), FCharWidth);
}

void TapeView::SetColumnWidth(int col, int width) {
  if (col == 1)
    FMemoLent = 0;
  setColumnWidth(col - 1, width);
}

void TapeView::FitRowNumbers() {
  const int wanted = FDoc.RowNumberDigits() * FCharWidth;
  const int before = FRowNumberWidth;
  FRowNumberWidth = wanted;
  verticalHeader()->setFixedWidth(wanted);
  if (before == 0 || wanted == before || !isVisible())
    return;
  const int memo = columnWidth(0);
  int lend = 0;
  if (wanted > before) {
    // Only what the wider numbers push out of the view, and only as far as
    // the left memo keeps a few characters.
    const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    const int room = width() - 2 * frameWidth() - scrollBar - wanted;
    const int columns = columnWidth(0) + columnWidth(1) + columnWidth(2);
    const int overflow = columns - room;
    const int pushedOut = std::min(overflow, wanted - before);
    lend = std::clamp(pushedOut, 0, std::max(memo - 4 * FCharWidth, 0));
  } else {
    lend = -std::min(FMemoLent, before - wanted);
  }
  if (lend == 0)
    return;
  FLending = true;
  setColumnWidth(0, memo - lend);
  FLending = false;
  FMemoLent += lend;
}

bool TapeView::GridEditorFocused() const {
  return state() == QAbstractItemView::EditingState;
}

bool TapeView::TextFits(int col, const QString& text) const {
  // The delegate draws from the cell's left + 2 and keeps a pixel for the grid line.
  return fontMetrics().horizontalAdvance(text) <= columnWidth(col - 1) - 3;
}

// The grid's own editor on a memo cell is text entry: the status panel says
// so, and the first change marks the document changed while it is typed.
void TapeView::MemoEditorCreated(QWidget* editor, const QModelIndex& index) {
  FMemoEditor = editor;
  FMemoEditorCell = index;
  FEditOrigText = FDoc.CellText(TapeModel::GridCol(index), TapeModel::GridRow(index));
  FDoc.SetDocState(TDocState::dsTextEntry);
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    connect(line, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text != FEditOrigText)
        FDoc.TextEntryChanged();
      emit memoEditorEdited();
    });
}

bool TapeView::PendingMemo(TPendingCell& cell) const {
  const auto* line = qobject_cast<const QLineEdit*>(FMemoEditor.data());
  if (!line || !FMemoEditorCell.isValid())
    return false;
  cell.Col = TapeModel::GridCol(FMemoEditorCell);
  cell.Row = TapeModel::GridRow(FMemoEditorCell);
  cell.Text = line->text();
  return true;
}

void TapeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool memo = editor && editor == FMemoEditor;
  QTableView::closeEditor(editor, hint);
  if (!memo)
    return;
  FMemoEditor = nullptr;
  // The text is the model's now (or was given up with Escape).
  FDoc.EndTextEntry();
}

void TapeView::TakeOverEditors() {
  if (FMemoEditor) {
    QWidget* editor = FMemoEditor;
    // The grid takes the focus first: the editor's focus loss would close it too.
    setFocus();
    if (FMemoEditor == editor) {
      commitData(editor);
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
  if (FCtrl.Editors().PickerShown() || FCtrl.Editors().NedShown())
    LeaveEditor(TEditExit::Other);
}

void TapeView::inputMethodEvent(QInputMethodEvent* event) {
  // The first composition on a memo cell opens the cell's editor and goes on
  // in it; Qt would open the editor and drop what was composed.
  const bool composing = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
  if (composing && state() != QAbstractItemView::EditingState && FDoc.CurCol() != 2 &&
      edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event) && FMemoEditor) {
    QApplication::sendEvent(FMemoEditor, event);
    return;
  }
  QTableView::inputMethodEvent(event);
}

bool TapeView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid()
                             ? FDoc.CellText(TapeModel::GridCol(index), TapeModel::GridRow(index))
                             : QString();
    if (!text.isEmpty() && !TextFits(TapeModel::GridCol(index), text))
      QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
    else
      QToolTip::hideText();
    return true;
  }
  return QTableView::viewportEvent(event);
}

bool TapeView::CellAt(const QPoint& pos, int& col, int& row, bool clamp) const {
  int c = columnAt(pos.x());
  int r = TapeRowAt(pos.y());
  if (clamp) {
    if (c < 0)
      c = pos.x() < 0 ? 0 : FModel.columnCount() - 1;
    if (r < 0)
      r = pos.y() < 0 ? TapeRowAt(0) : TapeRowAt(viewport()->height() - 1);
  }
  if (c < 0 || r < 0)
    return false;
  col = c + 1;
  row = r + 1;
  return true;
}

void TapeView::FollowInputMethod(int col) {
  // The input method is open on memo cells, so that Japanese typed there
  // starts the cell's editor with the composition; calculator cells keep it
  // closed, so keypad digits never go into a composition.
  const bool open = col != 2;
  if (testAttribute(Qt::WA_InputMethodEnabled) == open)
    return;
  setAttribute(Qt::WA_InputMethodEnabled, open);
  if (hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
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
  RefreshCells();
}

void TapeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous); // repaints the two cells
  if (current.isValid())
    FollowInputMethod(TapeModel::GridCol(current));
  if (!FSyncing && current.isValid()) {
    FSyncing = true;
    FDoc.SetCurrentCell(TapeModel::GridCol(current), TapeModel::GridRow(current));
    FSyncing = false;
  }
  RefreshCells(); // the selection may have followed the current cell
}

// The document announces wide ranges (a recalculation: every row down to the
// last); only the visible cells whose text or selection changed are repainted.
// Within a key or mouse handler that is left to its end, which looks at every
// visible cell once whatever was announced.
void TapeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
  if (topLeft == bottomRight) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    return;
  }
  if (FActing > 0)
    return;
  UpdateChangedCells(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
}

void TapeView::UpdateChangedCells(int firstRow, int lastRow, int firstCol, int lastCol) {
  const int top = TapeRowAt(0);
  if (top < 0)
    return;
  int bottom = TapeRowAt(viewport()->height() - 1);
  if (bottom < 0)
    bottom = FModel.TapeRows() - 1;
  firstRow = std::max(firstRow, top);
  lastRow = std::min(lastRow, bottom);
  for (int row = firstRow; row <= lastRow; ++row)
    for (int col = firstCol; col <= lastCol; ++col) {
      const QModelIndex index = FModel.index(row, col);
      switch (FDelegate->LookChanged(index)) {
      case TapeDelegate::TLookChange::None: break;
      case TapeDelegate::TLookChange::Text:
        QTableView::dataChanged(index, index); // an open editor takes the new text
        update(index);
        break;
      default: update(index); break;
      }
    }
}

// Rows added or taken off at the end (the tape growing as it is typed) need
// no repaint of the rows above them, which Qt's layout would do.
void TapeView::doItemsLayout() {
  if (FRowsFrom < 0) {
    QTableView::doItemsLayout();
    return;
  }
  const int from = std::exchange(FRowsFrom, -1);
  // Qt switches the row numbers' updates off when rows are taken off and on
  // again in its own layout, which is skipped here.
  if (!verticalHeader()->updatesEnabled())
    verticalHeader()->setUpdatesEnabled(true);
  // Rows that came out of the spare ones or went back change nothing Qt lays
  // out but the scroll bar's range; its layout is done again only when
  // something it reads changed.
  if (LayoutKey() == FLaidOut)
    FitScrollRange();
  else
    updateGeometries();
  const int y = from < FModel.rowCount() ? rowViewportPosition(from)
                                         : verticalHeader()->length() - verticalHeader()->offset();
  if (y < viewport()->height()) {
    viewport()->update(QRect(0, std::max(y, 0), viewport()->width(), viewport()->height()));
    // Rows that came out of the spare ones (or went back) were not announced
    // to the row numbers.
    QWidget* numbers = verticalHeader()->viewport();
    numbers->update(QRect(0, std::max(y, 0), numbers->width(), numbers->height()));
  }
}

void TapeView::changeEvent(QEvent* event) {
  // A new font, palette or style: everything is laid out and painted afresh.
  FRowsFrom = -1;
  FDelegate->ForgetLooks();
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange)
    emit gridFontChanged(font());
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
  const TActing acting(*this);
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
  case Qt::Key_Backtab: FCtrl.GridKey(TGridKey::Tab); break;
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
  if (consumed) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TapeView::mousePressEvent(QMouseEvent* event) {
  const TActing acting(*this);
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
}

void TapeView::mouseMoveEvent(QMouseEvent* event) {
  const TActing acting(*this);
  if (!(event->buttons() & Qt::LeftButton))
    return;
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row, true)) {
    FDoc.Selection().MouseMove(col, row, GridEditorFocused());
  }
}

void TapeView::mouseReleaseEvent(QMouseEvent* event) {
  const TActing acting(*this);
  int col = 0, row = 0;
  if (CellAt(event->position().toPoint(), col, row, true)) {
    const int gridX = static_cast<int>(event->position().x()) + verticalHeader()->width() +
                      horizontalScrollBar()->value();
    FDoc.Selection().MouseUp(col, row, gridX);
  }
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
    // Setting the text reports a caret at its end; the core's caret stands.
    const int caret = ed.NedCaret();
    {
      const QSignalBlocker block(FNed);
      FNed->setText(ed.NedText());
      FNed->setCursorPosition(caret);
    }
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
