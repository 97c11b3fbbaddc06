#pragma once
// The node tree behind both trees of the data center: root nodes (collected
// files, trash groups and single trash entries) with one level of children
// (memo lines, tape rows, the decimal-processing line). It is the item model
// the window's tree views show; the collection and the trash own one each and
// change it only through the operations below, which tell the views.

#include "core/datacenter/rowlabel.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

namespace quorvin {

struct TDcNode {
  QString Label;
  int State = nsNone;
  // Every row node and every single trash entry is a row; file nodes and
  // trash groups are groups (which may have no children left).
  bool IsGroup = false;
  TRowTag Row;
  TGroupTag Group;
  // A collected file whose modification time or size changed after it was
  // collected (collection roots only).
  bool Stale = false;
  // The owner's key of a root, kept through moves and sorts: the collection
  // finds its file by it (children leave it empty).
  QString Key;
  std::vector<TDcNode> Children;
};

class DcTree : public QAbstractItemModel {
  Q_OBJECT

public:
  // The node's TNodeState (int) for the view's check-box picture.
  static constexpr int StateRole = Qt::UserRole + 1;
  // True on a collected file that changed on disk.
  static constexpr int StaleRole = Qt::UserRole + 2;

  explicit DcTree(QObject* parent = nullptr);
  ~DcTree() override;

  // ---- Reading ----------------------------------------------------------
  int RootCount() const { return int(FRoots.size()); }
  const TDcNode& Root(int root) const { return FRoots[size_t(root)]->Node; }
  // child -1 is the root itself.
  const TDcNode& Node(int root, int child) const;
  bool IsEmpty() const { return FRoots.empty(); }
  QModelIndex IndexOf(int root, int child = -1) const;
  // False for an invalid index. child is -1 for a root.
  bool Locate(const QModelIndex& index, int& root, int& child) const;

  // ---- Changing (each tells the views) ------------------------------------
  // Adds a root after the last one; returns its position.
  int AppendRoot(TDcNode node);
  // Replaces a root's label, state, tags and children, keeping its place.
  void ReplaceRoot(int root, TDcNode node);
  void RemoveRoot(int root);
  // Removes one child of a root.
  void RemoveChild(int root, int child);
  void Clear();
  // Moves a root in front of the root now at position before (RootCount()
  // for the end).
  void MoveRoot(int from, int before);
  // Orders the roots; children keep their order.
  void SortRoots(const std::function<bool(const TDcNode&, const TDcNode&)>& less);
  void SetState(int root, int child, int state);
  void SetLabel(int root, int child, const QString& label);
  void SetStale(int root, bool stale);
  // A root and all its children may look different.
  void RootChanged(int root);
  // Every node may look different (states set again after a move).
  void AllChanged();

  // ---- QAbstractItemModel ---------------------------------------------------
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;

  // The hint shown on a stale file.
  static const QString& StaleHint();

signals:
  // ShowNode: the view selects, focuses and scrolls to this node.
  void showNode(const QModelIndex& index);

public:
  void ShowNode(int root, int child = -1) { emit showNode(IndexOf(root, child)); }

private:
  void Renumber(int from);

  struct TRootSlot {
    TDcNode Node;
    int Pos = 0; // its place among the roots, for parent()
  };
  std::vector<std::unique_ptr<TRootSlot>> FRoots;
};

} // namespace quorvin
