#pragma once
// A tree of the data center over the core's DcTree: the node state pictures
// (check boxes) before the labels, check-box clicks, several nodes selected
// with Ctrl and Shift only among siblings, the selection kept visible without
// the focus. The collection's tree also moves files by dragging them (with
// its own 50 ms auto-scroll); the trash's tree expands the node that becomes
// current. The data center window owns both and acts on their signals.

#include <QColor>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <utility>
#include <vector>

namespace quorvin {

class DcTree;

class DcTreeView : public QTreeView {
  Q_OBJECT

public:
  enum class TKind { Collection, Trash };

  DcTreeView(DcTree& tree, TKind kind, QWidget* parent = nullptr);

  DcTree& Tree() const { return FTree; }

  // The focused (current) node; child is -1 for a root. False when none.
  bool Focused(int& root, int& child) const;
  // The selected nodes as (root, child) pairs in tree order.
  std::vector<std::pair<int, int>> SelectedNodes() const;
  // Whether the focused node is the only selected node.
  bool FocusedIsOnlySelected() const;
  // Selects, focuses and scrolls to a node (ShowNode).
  void ShowNode(const QModelIndex& index);

  // Where the state picture of a node is drawn, in viewport coordinates;
  // empty for a node without one.
  QRect StatePictureRect(const QModelIndex& index) const;

  // Dragging files (collection): the root a file dropped at pos (viewport
  // coordinates) goes in front of, RootCount() for the end, or -1 when the
  // drop does nothing there.
  int DropTarget(int from, const QPoint& pos) const;
  // The drop itself: moves the file when DropTarget says where.
  void DropFile(int from, const QPoint& pos);
  // While a file is dragged to pos: the auto-scroll direction it starts
  // (-1 up, 1 down, 0 none).
  void DragOverAt(const QPoint& pos);
  int ScrollDirection() const { return FScrollDir; }
  void StopAutoScroll();

signals:
  // A mouse button was released over a node's state picture.
  void checkClicked(int root, int child, bool leftButton);
  // A dragged file is to go in front of root before.
  void moveFile(int from, int before);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
  int DraggedRoot(const QMimeData* mime) const;

  DcTree& FTree;
  TKind FKind;
  QTimer FTimerScr;
  int FScrollDir = 0;
};

// Paints a node's state picture before its label and marks a collected file
// that changed on disk.
class DcItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QRect PictureRect(const QStyleOptionViewItem& base, const QModelIndex& index) const;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The mark shown before the label of a file that changed since it was collected.
inline constexpr char16_t kStaleMark[] = u"！";
// The colour of a file changed on disk, in the tree and in the preview.
inline const QColor kStaleColour{0xb0, 0x10, 0x10};

} // namespace quorvin
