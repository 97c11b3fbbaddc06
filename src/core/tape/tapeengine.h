#pragma once
// The recalculation engine as a function over the rows and the rounding rules:
// one walk over the calculator column, from row 1 to the last calculator row,
// carrying the running value and memory M. It writes each answer row's value
// and text lengths into the rows and tells its caller what came of it (memory,
// the error state, the answers that now show otherwise); it shows nothing and
// sends no signal. TapeDocument calls it and reports.

#include "core/decimal/roundrule.h"
#include "core/tape/tapecells.h"
#include "core/tape/tapecommands.h"

#include <climits>
#include <cstddef>
#include <vector>

namespace quorvin {

// A row whose answer changed, with what it showed before the user's action.
struct TAnswerMark {
  int Row = 0;
  bool Failed = false;
  long double Value = 0;
};

// What a walk is told about the answer marks of the action it belongs to.
struct TMarkContext {
  // Compare each answer row with what it showed and note those that changed.
  bool Marking = false;
  // Marks of earlier walks of the same action, ascending rows: a row they hold
  // is compared with what it showed before the first of them.
  const std::vector<TAnswerMark>* Earlier = nullptr;
  // Rows given an answer command since the last walk: not marked.
  int WrittenFirst = INT_MAX;
  int WrittenLast = 0;
};

struct TWalkResult {
  long double Mem = 0;
  bool MemUsed = false; // a memory command is on the tape
  int Error = ceNone;   // the error state at the end (ceReported once one was shown)
  // The errors for the caller to show, in the order the answers that failed on
  // them came: one, unless a division by zero further down starts another.
  std::vector<int> ErrorsToShow;
  // How many of the earlier marks the walk kept (see TMarkContext::Earlier).
  std::size_t MarksCarried = 0;
};

// Walks rows 1..last of the calculator column. With marking on, changed is
// cleared and gets the answer rows that now show otherwise, ascending.
TWalkResult WalkTape(TRowList& rows, int last, const TRoundRules& rules, const TMarkContext& marks,
                     std::vector<TAnswerMark>& changed);

// Whether two answers show the same number text.
bool ShowsAlike(long double a, long double b);

} // namespace quorvin
