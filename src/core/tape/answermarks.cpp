// The answers an edit changed: Recalc's walk compares each answer row with
// what it showed before and keeps the rows that now show otherwise, so that
// the window can point at effects the user may not be looking at.
#include "core/tape/tapedocument.h"

#include "core/decimal/showndecimal.h"
#include "core/tape/tapetexts.h"

#include <algorithm>
#include <cmath>

namespace quorvin {

namespace {

// Whether two answers show the same number text. Values further apart than
// the last digit the tape shows can tell (nine decimals, 15 significant
// digits) show differently without a look at their digits.
bool ShowsAlike(long double a, long double b) {
  if (a == b)
    return true;
  const long double larger = std::max(std::fabs(a), std::fabs(b));
  if (std::fabs(a - b) > 2e-9L + 1e-13L * larger)
    return false;
  TShownDecimal x, y;
  if (!ShownDecimal(a, x) || !ShownDecimal(b, y))
    return false;
  // Zero shows without a sign.
  return x.Digits == y.Digits && x.Decimals == y.Decimals &&
         (x.Negative == y.Negative || x.Digits == 0);
}

} // namespace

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

// Called by the walk for an answer row that changed, or for every answer row
// while marks of an earlier walk of the same action are there.
void TapeDocument::NoteAnswer(int row, long double valueBefore, bool failedBefore,
                              bool answeredBefore) {
  // An earlier walk of this action that changed the row already holds what
  // the row showed before the action; that is what counts.
  while (FMarkCursor < FMarks.size() && FMarks[FMarkCursor].Row < row)
    ++FMarkCursor;
  const bool earlier = FMarkCursor < FMarks.size() && FMarks[FMarkCursor].Row == row;
  if (earlier) {
    valueBefore = FMarks[FMarkCursor].Value;
    failedBefore = FMarks[FMarkCursor].Failed;
  } else if (!answeredBefore) {
    return; // nothing shown before: a row just typed
  }
  // The row the user gave a command or percentage is where they look already.
  if (row >= FWrittenFirst && row <= FWrittenLast)
    return;
  const TCalcRow& rec = FRows.Rec(row);
  if (rec.Failed == failedBefore && (failedBefore || ShowsAlike(rec.Value, valueBefore)))
    return;
  FMarksNext.push_back({row, failedBefore, valueBefore});
  if (earlier)
    ++FMarksCarried;
}

void TapeDocument::FinishAnswerMarks(int lastWalked) {
  if (FMarks.empty() && FMarksNext.empty())
    return; // nothing changed, nothing was marked
  // Marks of earlier walks that this one did not keep, and new ones.
  const bool changed = FMarks.size() != FMarksCarried || FMarksNext.size() != FMarksCarried;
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
