#pragma once
// A fresh tape with its cell editing wired to the real number trash, and the
// mouse selections the user makes on the grid.

#include "core/datacenter/numbertrash.h"
#include "core/platform/clipboard.h"
#include "core/tape/cellediting.h"
#include "support/tapefixture.h"

namespace quorvin::test {

class TrashFixture : public TapeFixture {
protected:
  MemoryClipboard clip;
  NumberTrash trash;
  CellEditing edit{doc, clip, trash};

  // A click on a cell: the grid moves its cursor first, then the mouse handler runs.
  void Click(int col, int row, int shift = ssNone) {
    doc.SetCurrentCell(col, row);
    doc.Selection().MouseDown(col, row, false, shift);
    doc.Selection().MouseUp(col, row, 0);
  }
  // The rectangle from (left, top) to (right, bottom), by click and Shift-click.
  void Select(int left, int top, int right, int bottom) {
    Click(left, top);
    if (left != right || top != bottom)
      Click(right, bottom, ssShift);
  }
  void Type(const char* digits) {
    for (const char* p = digits; *p; ++p)
      doc.EnterDigit(QChar::fromLatin1(*p));
  }
  const DcTree& Tree() const { return trash.Tree(); }
  // A trash row taken apart again.
  TMCMStr Parsed(int root, int child = -1) const {
    const TDcNode& n = Tree().Node(root, child);
    return ParseRowLabel(n.Label, n.Row);
  }
};

} // namespace quorvin::test
