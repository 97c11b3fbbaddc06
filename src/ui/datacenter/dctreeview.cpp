/*
 * Shows the core's DcTree model in a QTreeView. A sibling-only selection model and a delegate that
 * paints state pictures and stale marks are installed on the view. When a mouse button is released
 * over a state picture, the view emits checkClicked. In the collection tree, a root file can be
 * dragged within the same view. The drag carries the root's index as text in a private MIME
 * format. While the drag is over the view, DragOverAt drives a 50 ms timer that scrolls near the
 * top and bottom edges. On a drop, DropTarget decides the new place and moveFile reports it. In
 * the trash tree, the current node is expanded and the one it leaves is collapsed.
 */
#include "ui/datacenter/dctreeview.h"

#include "core/datacenter/dctree.h"
#include "ui/datacenter/statepictures.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace quorvin {

namespace {

// The payload is the root index written as decimal text and read back by DraggedRoot. Drags
// without this format, such as files from elsewhere, are never handled by the tree itself.
const QString kDragFormat = QStringLiteral("application/x-quorvin-collected-file");

// Keeps a selection among the siblings of the focused node: a range that
// reaches into another file is cut back to its own level, and adding a node
// of another level with Ctrl first lets go of what was selected elsewhere.
class SiblingSelectionModel : public QItemSelectionModel {
public:
  using QItemSelectionModel::QItemSelectionModel;

  // The single-index form is routed through the range form, so both kinds of call obey the same
  // level rule.
  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
    select(QItemSelection(index, index), command);
  }

  void select(const QItemSelection& selection,
              QItemSelectionModel::SelectionFlags command) override {
    // Deselecting, clearing and empty selections pass through unchanged, because only adding nodes
    // can mix levels.
    if (selection.isEmpty() || !(command & (Select | Toggle))) {
      QItemSelectionModel::select(selection, command);
      return;
    }
    // The current index decides the level. QAbstractItemView makes the clicked index current
    // before it selects, so a Ctrl-click sets the level. When there is no current index, the first
    // range's top-left decides.
    const QModelIndex anchor =
        currentIndex().isValid() ? currentIndex() : QModelIndex(selection.first().topLeft());
    const QModelIndex parent = anchor.parent();
    QItemSelection kept;
    for (const QItemSelectionRange& range : selection)
      if (range.parent() == parent)
        kept.append(range);
    // The selection is always of one level: anything selected elsewhere
    // means starting afresh.
    for (const QItemSelectionRange& range : QItemSelectionModel::selection())
      if (range.parent() != parent) {
        // Clear combined with Select or Toggle makes the kept ranges the whole selection. For
        // example, Ctrl-clicking a file while rows of another file are selected leaves only that
        // file selected.
        command |= Clear;
        break;
      }
    // The kept list may be empty. In that case nothing is added, and the selection changes only if
    // Clear was set above.
    QItemSelectionModel::select(kept, command);
  }
};

} // namespace

// ---- Delegate --------------------------------------------------------------------------------

void DcItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // The base class fills in the text, font and colours first. After that, the state picture takes
  // the decoration slot.
  QStyledItemDelegate::initStyleOption(option, index);
  const QPixmap picture = StatePicture(index.data(DcTree::StateRole).toInt());
  if (!picture.isNull()) {
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon(picture);
    option->decorationSize = QSize(kStatePictureSize, kStatePictureSize);
  }
  // A stale node gets kStaleMark in front of its text and kStaleColour as its text colour.
  if (index.data(DcTree::StaleRole).toBool()) {
    option->text = QString::fromUtf16(kStaleMark) + option->text;
    option->palette.setColor(QPalette::Text, kStaleColour);
  }
}

QRect DcItemDelegate::PictureRect(const QStyleOptionViewItem& base,
                                  const QModelIndex& index) const {
  // A copy is styled because initStyleOption changes the option. Running the same styling as
  // painting makes the rectangle match what is drawn, including the width of the stale mark.
  QStyleOptionViewItem opt = base;
  initStyleOption(&opt, index);
  // A node without a picture gets an empty rectangle, so a click there can never count as a check
  // click.
  if (!(opt.features & QStyleOptionViewItem::HasDecoration))
    return {};
  const QWidget* w = opt.widget;
  QStyle* style = w ? w->style() : QApplication::style();
  return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, w);
}

// ---- View ------------------------------------------------------------------------------------

DcTreeView::DcTreeView(DcTree& tree, TKind kind, QWidget* parent)
    : QTreeView(parent), FTree(tree), FKind(kind) {
  // setSelectionModel must come after setModel, because Qt refuses a selection model that is built
  // over a different model.
  setModel(&tree);
  setSelectionModel(new SiblingSelectionModel(&tree, this));
  setItemDelegate(new DcItemDelegate(this));
  setHeaderHidden(true);
  // Every row is one line of the fixed-pitch font: the view need not measure
  // a hundred thousand rows.
  setUniformRowHeights(true);
  // The column follows the widest line and does not stretch, so long lines give a horizontal
  // scroll bar instead of being cut off.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(ExtendedSelection);
  setSelectionBehavior(SelectRows);
  // The view only emits customContextMenuRequested and builds no menu itself.
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The selection stays as visible as with the focus, so that the user sees
  // what a command from the main window or a menu will act on.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
  // Qt's own drag scrolling is replaced by the timer below.
  setAutoScroll(false);
  if (kind == TKind::Collection) {
    setDragEnabled(true);
    setAcceptDrops(true);
    // No indicator is shown, because the drop place is a whole root chosen by DropTarget, not the
    // gap between rows.
    setDropIndicatorShown(false);
  }
  FTimerScr.setInterval(50);
  connect(&FTimerScr, &QTimer::timeout, this, [this] {
    // The timer runs only while FScrollDir is -1 or 1, because StopAutoScroll resets the direction
    // when it stops the timer.
    verticalScrollBar()->triggerAction(FScrollDir < 0 ? QAbstractSlider::SliderSingleStepSub
                                                      : QAbstractSlider::SliderSingleStepAdd);
  });
  // The model asks for a node to be shown through this signal, and ShowNode selects it, focuses
  // the view and scrolls to it.
  connect(&tree, &DcTree::showNode, this, &DcTreeView::ShowNode);
}

bool DcTreeView::Focused(int& root, int& child) const {
  return FTree.Locate(currentIndex(), root, child);
}

// Only column-0 rows are counted, and indexes that Locate cannot map are skipped. Sorting the
// pairs puts a root before its rows, because a root's child is -1. For example, the result could
// be (2,-1), (2,0), (3,1).
std::vector<std::pair<int, int>> DcTreeView::SelectedNodes() const {
  std::vector<std::pair<int, int>> nodes;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    int root = 0, child = 0;
    if (FTree.Locate(index, root, child))
      nodes.emplace_back(root, child);
  }
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

// The result is false with no current node, when the current node is unselected, or when two or
// more rows are selected.
bool DcTreeView::FocusedIsOnlySelected() const {
  const QModelIndex current = currentIndex();
  return current.isValid() && selectionModel()->isSelected(current) &&
         selectionModel()->selectedRows().size() == 1;
}

void DcTreeView::ShowNode(const QModelIndex& index) {
  if (!index.isValid())
    return;
  // Only this node is left selected. The view then takes the focus, so the keyboard continues from
  // the node.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
  setFocus();
  scrollTo(index);
}

QRect DcTreeView::StatePictureRect(const QModelIndex& index) const {
  if (!index.isValid())
    return {};
  QStyleOptionViewItem opt;
  // The option is built the same way painting builds it. An empty visual rectangle, as for a row
  // inside a collapsed parent, gives no picture rectangle. The cast relies on the constructor
  // having installed a DcItemDelegate.
  initViewItemOption(&opt);
  opt.rect = visualRect(index);
  if (opt.rect.isEmpty())
    return {};
  return static_cast<DcItemDelegate*>(itemDelegate())->PictureRect(opt, index);
}

void DcTreeView::mousePressEvent(QMouseEvent* event) {
  // A right click selects the node under the mouse, as a left one does.
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A node that is already selected is left alone, so right-clicking inside a multi-selection
    // keeps it for the pop-up menu.
    if (index.isValid() && !selectionModel()->isSelected(index))
      selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
  }
  QTreeView::mousePressEvent(event);
}

void DcTreeView::mouseReleaseEvent(QMouseEvent* event) {
  // The base class runs first so the ordinary click selection happens. A release outside a picture
  // ends here.
  QTreeView::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  if (!index.isValid() || !StatePictureRect(index).contains(pos))
    return;
  int root = 0, child = 0;
  if (!FTree.Locate(index, root, child))
    return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
  // Any button other than the left one, such as the right button, reports false.
  emit checkClicked(root, child, event->button() == Qt::LeftButton);
}

void DcTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  if (FKind != TKind::Trash)
    return;
  // Moving into the group just opened must not close it again.
  if (previous.isValid() && previous != current.parent())
    collapse(previous);
  if (current.isValid())
    expand(current);
}

// ---- Dragging files --------------------------------------------------------------------------

int DcTreeView::DropTarget(int from, const QPoint& pos) const {
  // The result is -1 for an out-of-range source file or a point outside the viewport.
  if (from < 0 || from >= FTree.RootCount() || !viewport()->rect().contains(pos))
    return -1;
  const QModelIndex over = indexAt(pos);
  if (!over.isValid())
    return FTree.RootCount();
  int root = 0, child = 0;
  // A row inside a file, or the dragged file itself, gives -1. For example, dragging file 1 over
  // file 3 returns 3, which puts file 1 in front of file 3.
  if (!FTree.Locate(over, root, child) || child >= 0 || root == from)
    return -1;
  return root;
}

void DcTreeView::DropFile(int from, const QPoint& pos) {
  // The scroll is stopped first, so the timer never outlives the drop, even when nothing moves.
  StopAutoScroll();
  if (selectionModel()->selectedRows().isEmpty())
    return;
  const int before = DropTarget(from, pos);
  if (before >= 0)
    emit moveFile(from, before);
}

void DcTreeView::DragOverAt(const QPoint& pos) {
  const int h = viewport()->height();
  // The bands are 20 pixels high. With a viewport 300 pixels high, y below 20 scrolls up, y from
  // 280 on scrolls down, and anything between stops the scroll.
  const int dir = pos.y() < 20 ? -1 : pos.y() >= h - 20 ? 1 : 0;
  if (dir == 0) {
    StopAutoScroll();
    return;
  }
  FScrollDir = dir;
  // A running timer keeps going, and only its direction changes.
  if (!FTimerScr.isActive())
    FTimerScr.start();
}

void DcTreeView::StopAutoScroll() {
  FTimerScr.stop();
  FScrollDir = 0;
}

int DcTreeView::DraggedRoot(const QMimeData* mime) const {
  if (FKind != TKind::Collection || !mime || !mime->hasFormat(kDragFormat))
    return -1;
  bool ok = false;
  const int root = mime->data(kDragFormat).toInt(&ok);
  // A payload that is not a number gives -1.
  return ok ? root : -1;
}

void DcTreeView::startDrag(Qt::DropActions) {
  int root = 0, child = 0;
  // Only files move; rows keep their place in their file.
  if (FKind != TKind::Collection || !Focused(root, child) || child >= 0)
    return;
  auto* mime = new QMimeData;
  mime->setData(kDragFormat, QByteArray::number(root));
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->setPixmap(StatePicture(FTree.Root(root).State));
  // exec returns only when the drag is over.
  drag->exec(Qt::MoveAction);
  // The scroll is stopped again after exec, whatever way the drag ended.
  StopAutoScroll();
}

void DcTreeView::dragEnterEvent(QDragEnterEvent* event) {
  // Files from elsewhere go on to the window, which collects them.
  if (event->source() == this && DraggedRoot(event->mimeData()) >= 0)
    event->acceptProposedAction();
  else
    event->ignore();
}

void DcTreeView::dragMoveEvent(QDragMoveEvent* event) {
  const int from = DraggedRoot(event->mimeData());
  if (event->source() != this || from < 0) {
    event->ignore();
    return;
  }
  const QPoint pos = event->position().toPoint();
  // Scrolling is updated before the target is checked, so the view still scrolls while the pointer
  // is over a forbidden spot.
  DragOverAt(pos);
  const QModelIndex over = indexAt(pos);
  // Anywhere but the dragged file itself and its rows.
  if (over.isValid() && (over == FTree.IndexOf(from) || over.parent() == FTree.IndexOf(from)))
    event->ignore();
  else
    event->acceptProposedAction();
}

void DcTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
  StopAutoScroll();
  // Leaving the view stops the scroll timer.
  QTreeView::dragLeaveEvent(event);
}

void DcTreeView::dropEvent(QDropEvent* event) {
  const int from = DraggedRoot(event->mimeData());
  if (event->source() != this || from < 0) {
    event->ignore();
    return;
  }
  DropFile(from, event->position().toPoint());
  // The drop is accepted even when DropFile moves nothing, so the drag never falls through to the
  // window's file drop.
  event->acceptProposedAction();
}

} // namespace quorvin
