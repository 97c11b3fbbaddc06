/*
 * Builds the trash tree from pushed rows. Each push first measures all of its rows in one
 * TLabelBatch so that their labels line up, then appends one root node to FTree and shows it. A
 * cell push makes a root that is itself a row. A group or calculation push makes a group root
 * whose children are row nodes, with memo lines first for a calculation, and whose label counts
 * those children. Delete removes selected children and roots from the back, so that the indices
 * still to be used stay valid, and then relabels each group that lost children.
 */
#include "core/datacenter/numbertrash.h"

#include <algorithm>
#include <set>

namespace quorvin {

namespace {

// Builds a blank, the count and the row word; a non-empty note follows after an ideographic space.
// With count 3 and no note, the result is " 3 行".
QString GroupLabel(qsizetype count, const QString& note = {}) {
  const QString label = u' ' + QString::number(count) + QStringLiteral(" 行");
  return note.isEmpty() ? label : label + u'　' + note;
}

// FormatRowLabel writes the field positions into n.Row, so the batch must already have measured
// every row that shares it.
TDcNode RowNode(const TLabelBatch& batch, const TTrashRow& row) {
  TDcNode n;
  n.Label = batch.FormatRowLabel(row.Row, row.Left, row.Label, row.Number, row.Right, n.Row);
  return n;
}

} // namespace

NumberTrash::NumberTrash() = default;
NumberTrash::~NumberTrash() = default;

void NumberTrash::PushCell(TTrashState state, const TTrashRow& row) {
  TLabelBatch batch;
  // A single row is its own batch, so its own row number sets the digit width.
  batch.ResetWidths(row.Row);
  batch.MeasureRow(row.Left, row.Label, row.Number);
  TDcNode n = RowNode(batch, row);
  n.State = state;
  FTree.ShowNode(FTree.AppendRoot(std::move(n)));
}

void NumberTrash::PushGroup(TTrashState state, const std::vector<TTrashRow>& rows) {
  if (rows.empty())
    return;
  TLabelBatch batch;
  // The rows come top to bottom: the last one has the widest row number.
  batch.ResetWidths(rows.back().Row);
  for (const TTrashRow& r : rows)
    batch.MeasureRow(r.Left, r.Label, r.Number);
  TDcNode group;
  group.IsGroup = true;
  group.State = state;
  // RowCount takes the last row's number, not the row count: rows 3, 7 and 12 give RowCount 12,
  // while the label says 3.
  group.Group.RowCount = rows.back().Row;
  group.Label = GroupLabel(qsizetype(rows.size()));
  group.Children.reserve(rows.size());
  for (const TTrashRow& r : rows)
    group.Children.push_back(RowNode(batch, r));
  FTree.ShowNode(FTree.AppendRoot(std::move(group)));
}

void NumberTrash::PushAC(const TTrashCalc& calc) {
  TDcNode group;
  group.IsGroup = true;
  group.State = nsTrashAC;
  group.Group.PosCode = calc.PosCode;
  group.Group.TopRow = calc.TopRow;
  group.Group.RowCount = calc.RowCount;
  group.Group.Note = calc.Note;
  group.Group.FileName = calc.FileName;
  // The children are the memo lines followed by the tape rows, so both counts are reserved.
  group.Children.reserve(size_t(calc.MemoLines.size()) + calc.Rows.size());
  for (qsizetype i = 0; i < calc.MemoLines.size(); ++i) {
    TDcNode line;
    line.Label = calc.MemoLines[i];
    line.Row.Kind = TRowKind::rkMemoLine;
    // A memo line's tag holds its position among the memo lines and carries no field positions.
    line.Row.Index = int(i);
    group.Children.push_back(std::move(line));
  }
  if (!calc.Rows.empty()) {
    TLabelBatch batch;
    // The width of the row numbers comes from calc.RowCount, not from the last row pushed.
    batch.ResetWidths(calc.RowCount);
    for (const TTrashRow& r : calc.Rows)
      batch.MeasureRow(r.Left, r.Label, r.Number);
    for (const TTrashRow& r : calc.Rows)
      group.Children.push_back(RowNode(batch, r));
  }
  // The count includes the memo lines: 2 memo lines and 5 rows give " 7 行".
  group.Label = GroupLabel(qsizetype(group.Children.size()), calc.Note);
  FTree.ShowNode(FTree.AppendRoot(std::move(group)));
}

void NumberTrash::Delete(const std::vector<std::pair<int, int>>& nodesInSelectionOrder) {
  // Removing one node moves the places of those after it, so the removals go
  // from the back of the tree; the set they make is what the user selected.
  std::set<int> roots;
  // The sets drop pairs that were selected twice and sort them by root, then by child, which the
  // reverse walks below rely on.
  std::set<std::pair<int, int>> children;
  for (const auto& [root, child] : nodesInSelectionOrder) {
    // Pairs whose root is out of range are ignored, and so are children beyond their group's
    // current size.
    if (root < 0 || root >= FTree.RootCount())
      continue;
    if (child < 0)
      roots.insert(root);
    else if (child < int(FTree.Root(root).Children.size()))
      children.insert({root, child});
  }
  std::set<int> shrunk;
  // Walking backwards removes (0,5) before (0,2), so the second index still names the row that was
  // selected.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (roots.count(it->first))
      continue; // goes with its group
    FTree.RemoveChild(it->first, it->second);
    shrunk.insert(it->first);
  }
  // A group's label counts its rows: it says what a put-back brings.
  for (int root : shrunk)
    FTree.SetLabel(
        root, -1,
        GroupLabel(qsizetype(FTree.Root(root).Children.size()), FTree.Root(root).Group.Note));
  // Roots are removed only after all child removals and highest first, so that each stored root
  // index stays correct.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    FTree.RemoveRoot(*it);
}

void NumberTrash::Clear() {
  FTree.Clear();
}

} // namespace quorvin
