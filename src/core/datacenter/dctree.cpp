/*
 * Implements the data center's tree as a two-level Qt item model. Each root lives in a heap slot
 * whose address stays put while roots move, sort or are removed. A child's index carries its
 * root's slot as the internal pointer, and a root's index carries null. The slot's Pos gives
 * parent() the root's current row, so Renumber must follow every change to root order. Each change
 * is wrapped in the model's begin/end calls or followed by dataChanged, so the views stay in step.
 */
#include "core/datacenter/dctree.h"

#include <algorithm>

namespace quorvin {

DcTree::DcTree(QObject* parent) : QAbstractItemModel(parent) {}
DcTree::~DcTree() = default;

const QString& DcTree::StaleHint() {
  static const QString hint =
      QStringLiteral("このファイルは集めた後に変更されました。「これを読み直す」で読み直せます。");
  return hint;
}

const TDcNode& DcTree::Node(int root, int child) const {
  const TDcNode& r = Root(root);
  // child -1 gives the root; any other child indexes the children directly, so it must already be
  // in range.
  return child < 0 ? r : r.Children[size_t(child)];
}

QModelIndex DcTree::IndexOf(int root, int child) const {
  if (root < 0 || root >= RootCount())
    return {};
  if (child < 0)
    return createIndex(root, 0, nullptr);
  if (child >= int(Root(root).Children.size()))
    return {};
  // The slot, not the row number, ties a child index to its root, so the index still finds its
  // root after the roots are reordered.
  return createIndex(child, 0, FRoots[size_t(root)].get());
}

bool DcTree::Locate(const QModelIndex& index, int& root, int& child) const {
  if (!index.isValid() || index.model() != this)
    return false;
  // A non-null internal pointer marks a row under a root; null marks a root.
  if (auto* slot = static_cast<TRootSlot*>(index.internalPointer())) {
    root = slot->Pos;
    child = index.row();
  } else {
    root = index.row();
    child = -1;
  }
  // Answers false for an index whose root or child position no longer exists.
  return root >= 0 && root < RootCount() && (child < 0 || child < int(Root(root).Children.size()));
}

void DcTree::Renumber(int from) {
  // Rewrites Pos from position from to the end; a negative from counts as 0.
  for (size_t i = size_t(std::max(from, 0)); i < FRoots.size(); ++i)
    FRoots[i]->Pos = int(i);
}

int DcTree::AppendRoot(TDcNode node) {
  const int pos = RootCount();
  beginInsertRows({}, pos, pos);
  auto slot = std::make_unique<TRootSlot>();
  slot->Node = std::move(node);
  slot->Pos = pos;
  FRoots.push_back(std::move(slot));
  endInsertRows();
  return pos;
}

void DcTree::ReplaceRoot(int root, TDcNode node) {
  TDcNode& r = FRoots[size_t(root)]->Node;
  const QModelIndex at = IndexOf(root);
  if (!r.Children.empty()) {
    // Old children go first, then the root's own fields change, then the new children arrive. With
    // 3 old and 5 new children, the views see rows 0..2 removed and then rows 0..4 inserted, never
    // a mix.
    beginRemoveRows(at, 0, int(r.Children.size()) - 1);
    r.Children.clear();
    endRemoveRows();
  }
  std::vector<TDcNode> children = std::move(node.Children);
  node.Children.clear();
  r = std::move(node);
  emit dataChanged(at, at);
  if (!children.empty()) {
    beginInsertRows(at, 0, int(children.size()) - 1);
    r.Children = std::move(children);
    endInsertRows();
  }
}

void DcTree::RemoveRoot(int root) {
  beginRemoveRows({}, root, root);
  FRoots.erase(FRoots.begin() + root);
  // Renumbering comes before endRemoveRows, so parent() already answers with the new rows when the
  // views react.
  Renumber(root);
  endRemoveRows();
}

void DcTree::RemoveChild(int root, int child) {
  beginRemoveRows(IndexOf(root), child, child);
  auto& children = FRoots[size_t(root)]->Node.Children;
  children.erase(children.begin() + child);
  endRemoveRows();
}

void DcTree::Clear() {
  if (FRoots.empty())
    return;
  beginResetModel();
  FRoots.clear();
  endResetModel();
}

void DcTree::MoveRoot(int from, int before) {
  // Qt's rule: moving in front of itself or of the next one changes nothing.
  if (from < 0 || from >= RootCount() || before < 0 || before > RootCount() || before == from ||
      before == from + 1)
    return;
  beginMoveRows({}, from, from, {}, before);
  auto slot = std::move(FRoots[size_t(from)]);
  FRoots.erase(FRoots.begin() + from);
  // Erasing shifts later roots up by one. With from 1 and before 4, the slot lands at index 3;
  // with from 3 and before 0, it lands at 0.
  const int to = before > from ? before - 1 : before;
  FRoots.insert(FRoots.begin() + to, std::move(slot));
  // Only positions from the lower of the two ends onward can have changed.
  Renumber(std::min(from, to));
  endMoveRows();
}

void DcTree::SortRoots(const std::function<bool(const TDcNode&, const TDcNode&)>& less) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<std::pair<TRootSlot*, int>> keep; // slot and child row of each persistent index
  keep.reserve(size_t(before.size()));
  // Each persistent index is remembered as slot plus child row, which survives the sort. A root
  // keeps child -1.
  for (const QModelIndex& i : before) {
    int root = 0;
    int child = 0;
    Locate(i, root, child);
    keep.emplace_back(FRoots[size_t(root)].get(), child);
  }
  // A stable sort leaves roots that compare equal in their earlier order.
  std::stable_sort(FRoots.begin(), FRoots.end(),
                   [&less](const auto& a, const auto& b) { return less(a->Node, b->Node); });
  Renumber(0);
  QModelIndexList after;
  after.reserve(before.size());
  for (const auto& [slot, child] : keep)
    after << IndexOf(slot->Pos, child);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DcTree::SetState(int root, int child, int state) {
  TDcNode& n =
      child < 0 ? FRoots[size_t(root)]->Node : FRoots[size_t(root)]->Node.Children[size_t(child)];
  // An unchanged state sends no signal, and the same holds for SetLabel and SetStale.
  if (n.State == state)
    return;
  n.State = state;
  const QModelIndex at = IndexOf(root, child);
  emit dataChanged(at, at, {StateRole, Qt::DecorationRole});
}

void DcTree::SetLabel(int root, int child, const QString& label) {
  TDcNode& n =
      child < 0 ? FRoots[size_t(root)]->Node : FRoots[size_t(root)]->Node.Children[size_t(child)];
  if (n.Label == label)
    return;
  n.Label = label;
  const QModelIndex at = IndexOf(root, child);
  emit dataChanged(at, at, {Qt::DisplayRole});
}

void DcTree::SetStale(int root, bool stale) {
  TDcNode& n = FRoots[size_t(root)]->Node;
  if (n.Stale == stale)
    return;
  n.Stale = stale;
  const QModelIndex at = IndexOf(root);
  // Staleness also changes the hint and the drawing, so those roles are refreshed with it.
  emit dataChanged(at, at, {StaleRole, Qt::ToolTipRole, Qt::DisplayRole});
}

void DcTree::RootChanged(int root) {
  const QModelIndex at = IndexOf(root);
  emit dataChanged(at, at);
  const int n = int(Root(root).Children.size());
  // A dataChanged range cannot span two parents, so the children are reported apart from the root.
  if (n > 0)
    emit dataChanged(IndexOf(root, 0), IndexOf(root, n - 1));
}

void DcTree::AllChanged() {
  if (FRoots.empty())
    return;
  // The roots are one range; each root's children follow as a separate range.
  emit dataChanged(IndexOf(0), IndexOf(RootCount() - 1));
  for (int r = 0; r < RootCount(); ++r) {
    const int n = int(Root(r).Children.size());
    if (n > 0)
      emit dataChanged(IndexOf(r, 0), IndexOf(r, n - 1));
  }
}

QModelIndex DcTree::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0)
    return {};
  if (!parent.isValid())
    return row < RootCount() ? createIndex(row, 0, nullptr) : QModelIndex();
  int root = 0;
  int child = 0;
  // Only a root index can be a parent; a row under a root yields no children.
  if (!Locate(parent, root, child) || child >= 0)
    return {};
  return IndexOf(root, row);
}

QModelIndex DcTree::parent(const QModelIndex& child) const {
  if (!child.isValid())
    return {};
  auto* slot = static_cast<TRootSlot*>(child.internalPointer());
  return slot ? createIndex(slot->Pos, 0, nullptr) : QModelIndex();
}

int DcTree::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid())
    return RootCount();
  // An index with a slot pointer is a row, and rows never have children.
  if (parent.internalPointer())
    return 0; // rows have no children
  return parent.row() < RootCount() ? int(Root(parent.row()).Children.size()) : 0;
}

int DcTree::columnCount(const QModelIndex&) const {
  return 1;
}

bool DcTree::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

QVariant DcTree::data(const QModelIndex& index, int role) const {
  int root = 0;
  int child = 0;
  if (!Locate(index, root, child))
    return {};
  const TDcNode& n = Node(root, child);
  switch (role) {
  case Qt::DisplayRole: return n.Label;
  case StateRole: return n.State;
  case StaleRole: return n.Stale;
  case Qt::ToolTipRole: return n.Stale ? QVariant(StaleHint()) : QVariant();
  default: return {};
  }
}

Qt::ItemFlags DcTree::flags(const QModelIndex& index) const {
  // The empty area below the roots takes drops. Only roots can be dragged or dropped on, while
  // rows are only selectable.
  if (!index.isValid())
    return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!index.internalPointer())
    f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
  return f;
}

} // namespace quorvin

// Built with this file rather than in the library's shared moc unit, so that
// using the tree links only the tree.
#include "moc_dctree.cpp"
