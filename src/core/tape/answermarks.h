#pragma once
// The answers an edit changed, as a value: the rows whose answer a
// recalculation found showing otherwise, each with what it showed before the
// user's action. The engine's walk finds them (WalkTape); this keeps them
// between walks, carries them over the walks of one action and moves them with
// their rows. TapeDocument owns one and tells the views.

#include "core/tape/tapeengine.h"

#include <cstddef>
#include <vector>

namespace quorvin {

class TAnswerMarks {
public:
  bool Empty() const { return FMarks.empty(); }
  int Count() const { return static_cast<int>(FMarks.size()); }
  bool Changed(int row) const;
  // The first marked row below `row`, or the first of all after the last one;
  // 0 when nothing is marked.
  int Next(int row) const;
  int First() const { return FMarks.empty() ? 0 : FMarks.front().Row; }
  int Last() const { return FMarks.empty() ? 0 : FMarks.back().Row; }

  // What a walk is told: the marks so far (those of earlier walks of the
  // action) and the rows just given an answer command.
  TMarkContext Context(bool marking, int writtenFirst, int writtenLast) const;
  // Where the walk puts the rows it finds changed (it clears it first).
  std::vector<TAnswerMark>& WalkBuffer() { return FNext; }
  // Takes the walk's marks in place of the marks so far; carried is how many of
  // those the walk kept (TWalkResult::MarksCarried). Tells whether the set of
  // marks changed, and the last row marked before.
  struct TTaken {
    bool Changed = false;
    int LastBefore = 0;
  };
  TTaken TakeWalk(std::size_t carried);
  void Clear() { FMarks.clear(); }
  // Calculator rows from `from` down were moved by `by` rows (cells inserted or
  // deleted): their marks follow them, the marks of rows written over go.
  void Move(int from, int by);

private:
  std::vector<TAnswerMark> FMarks; // ascending rows
  std::vector<TAnswerMark> FNext;  // built by a walk, then swapped in
};

} // namespace quorvin
