#pragma once
// The number trash "ゴミ箱": every cell the user deleted or overwrote and every
// calculation cleared by new calculation, kept until the program ends. The
// tape pushes into it through TrashIntake; the data center window shows
// Tree() and offers the put-back commands (TapeSender) and the two removals.

#include "core/datacenter/dctree.h"
#include "core/platform/trashintake.h"

#include <vector>

namespace quorvin {

class NumberTrash : public TrashIntake {
public:
  NumberTrash();
  ~NumberTrash() override;

  DcTree& Tree() { return FTree; }
  const DcTree& Tree() const { return FTree; }

  // A single entry: a root that is itself a row (state 8 or 9).
  void PushCell(TTrashState state, const TTrashRow& row) override;
  // A group " n 行" of the kept rows (state 8 or 9).
  void PushGroup(TTrashState state, const std::vector<TTrashRow>& rows) override;
  // A group of a cleared calculation: its memo lines, then every row (state 7).
  void PushAC(const TTrashCalc& calc) override;

  // ActDdel: the selected nodes (root, child; child -1 for a root), the last
  // selected first.
  void Delete(const std::vector<std::pair<int, int>>& nodesInSelectionOrder);
  // ActDClear.
  void Clear();

private:
  DcTree FTree;
};

} // namespace quorvin
