// The answers an edit changed: Recalc's walk compares each answer row with
// what it showed before and keeps the rows that now show otherwise, so that
// the window can point at effects the user may not be looking at.
#include "core/tape/tapedocument.h"

#include "core/tape/tapetexts.h"

#include <algorithm>

namespace quorvin {

bool TapeDocument::AnswerChanged(int row) const {
  if (FMarks.empty())
    return false;
  const auto it = std::lower_bound(FMarks.begin(), FMarks.end(), row,
                                   [](const TAnswerMark& m, int r) { return m.Row < r; });
  return it != FMarks.end() && it->Row == row;
}

int TapeDocument::NextChangedAnswer(int row) const {
  if (FMarks.empty())
    return 0;
  const auto it = std::upper_bound(FMarks.begin(), FMarks.end(), row,
                                   [](int r, const TAnswerMark& m) { return r < m.Row; });
  return it != FMarks.end() ? it->Row : FMarks.front().Row;
}

void TapeDocument::FinishAnswerMarks(int lastWalked, std::size_t carried) {
  if (FMarks.empty() && FMarksNext.empty())
    return; // nothing changed, nothing was marked
  // Marks of earlier walks that this one did not keep, and new ones.
  const bool changed = FMarks.size() != carried || FMarksNext.size() != carried;
  const int oldLast = FMarks.empty() ? 0 : FMarks.back().Row;
  FMarks.swap(FMarksNext);
  FMarksNext.clear(); // keeps its room for the next time
  if (!changed)
    return;
  // Marked rows below the walk (their rows emptied) lose their tint.
  if (oldLast > lastWalked)
    emit cellsChanged(lastWalked + 1, oldLast);
  SetAnswerNotice(FMarks.empty() ? QString() : texts::AnswersChanged.arg(FMarks.size()));
}

void TapeDocument::ClearAnswerMarks() {
  SetAnswerNotice(QString());
  if (FMarks.empty())
    return;
  const int first = FMarks.front().Row;
  const int last = FMarks.back().Row;
  FMarks.clear();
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

void TapeDocument::MoveAnswerMarks(int from, int by) {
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

} // namespace quorvin
