// The answers an edit changed: Recalc's walk compares each answer row with
// what it showed before and keeps the rows that now show otherwise, so that
// the window can point at effects the user may not be looking at.
#include "core/tape/answermarks.h"

#include "core/tape/tapedocument.h"
#include "core/tape/tapetexts.h"

#include <algorithm>

namespace quorvin {

// ---- TAnswerMarks -------------------------------------------------------------

bool TAnswerMarks::Changed(int row) const {
  if (FMarks.empty())
    return false;
  const auto it = std::lower_bound(FMarks.begin(), FMarks.end(), row,
                                   [](const TAnswerMark& m, int r) { return m.Row < r; });
  return it != FMarks.end() && it->Row == row;
}

int TAnswerMarks::Next(int row) const {
  if (FMarks.empty())
    return 0;
  const auto it = std::upper_bound(FMarks.begin(), FMarks.end(), row,
                                   [](int r, const TAnswerMark& m) { return r < m.Row; });
  return it != FMarks.end() ? it->Row : FMarks.front().Row;
}

TMarkContext TAnswerMarks::Context(bool marking, int writtenFirst, int writtenLast) const {
  TMarkContext context;
  context.Marking = marking;
  context.Earlier = &FMarks;
  context.WrittenFirst = writtenFirst;
  context.WrittenLast = writtenLast;
  return context;
}

TAnswerMarks::TTaken TAnswerMarks::TakeWalk(std::size_t carried) {
  if (FMarks.empty() && FNext.empty())
    return {}; // nothing changed, nothing was marked
  // Marks of earlier walks that this one did not keep, and new ones.
  const bool changed = FMarks.size() != carried || FNext.size() != carried;
  const int lastBefore = Last();
  FMarks.swap(FNext);
  FNext.clear(); // keeps its room for the next time
  return {changed, lastBefore};
}

void TAnswerMarks::Move(int from, int by) {
  if (FMarks.empty() || by == 0)
    return;
  auto out = FMarks.begin();
  for (TAnswerMark& m : FMarks) {
    if (m.Row >= from) {
      m.Row += by;
    } else if (by < 0 && m.Row >= from + by) {
      continue; // written over by the rows moved up
    }
    *out++ = m;
  }
  FMarks.erase(out, FMarks.end());
}

// ---- TapeDocument ----------------------------------------------------------

bool TapeDocument::AnswerChanged(int row) const {
  return FAnswerMarks.Changed(row);
}

int TapeDocument::NextChangedAnswer(int row) const {
  return FAnswerMarks.Next(row);
}

void TapeDocument::MoveAnswerMarks(int from, int by) {
  FAnswerMarks.Move(from, by);
}

void TapeDocument::FinishAnswerMarks(int lastWalked, std::size_t carried) {
  const TAnswerMarks::TTaken taken = FAnswerMarks.TakeWalk(carried);
  if (!taken.Changed)
    return;
  // Marked rows below the walk (their rows emptied) lose their tint.
  if (taken.LastBefore > lastWalked)
    emit cellsChanged(lastWalked + 1, taken.LastBefore);
  SetAnswerNotice(FAnswerMarks.Empty() ? QString()
                                       : texts::AnswersChanged.arg(FAnswerMarks.Count()));
}

void TapeDocument::ClearAnswerMarks() {
  SetAnswerNotice(QString());
  if (FAnswerMarks.Empty())
    return;
  const int first = FAnswerMarks.First();
  const int last = FAnswerMarks.Last();
  FAnswerMarks.Clear();
  emit cellsChanged(first, last);
}

void TapeDocument::EndAnswerNotice() {
  SetAnswerNotice(QString());
}

void TapeDocument::SetAnswerNotice(const QString& notice) {
  if (FAnswerNotice == notice)
    return;
  FAnswerNotice = notice;
  emit answerNoticeChanged(notice);
}

} // namespace quorvin
