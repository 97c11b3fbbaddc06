// The recalculation engine: one walk over the calculator column, from row 1 to
// the last used calculator row, carrying the running value and memory M.
#include "core/tape/tapedocument.h"

#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <climits>
#include <cmath>

namespace quorvin {

long double TapeDocument::RoundByRule(int index, long double value) const {
  return quorvin::RoundByRule(FRules[index], value);
}

void TapeDocument::MarkFailed(int row) {
  TCalcRow& rec = FRows.Rec(row);
  rec.TextLen = 1;
  rec.IntLen = 1;
  rec.Value = kErrorSentinel;
  rec.Failed = true;
}

void TapeDocument::ShowCalcError() {
  const QString* text = nullptr;
  switch (FCalcError) {
  case ceDivByZero: text = &texts::ErrDivByZero; break;
  case ceOverflow: text = &texts::ErrOverflow; break;
  case ceTooWide: text = &texts::ErrTooWide; break;
  case ceNegativeRoot: text = &texts::ErrNegativeRoot; break;
  default: return;
  }
  FMessages.ShowMsg({TMsgKind::mkError, *text, kHelpCalcError, mbOK | mbHelp});
}

void TapeDocument::ShowAnswer(int row, int rule, long double& value) {
  TCalcRow& rec = FRows.Rec(row);
  const long double valueBefore = rec.Value;
  const bool failedBefore = rec.Failed;
  const bool answeredBefore = rec.TextLen > 0; // a failed row has a length too
  // Judged on the shown decimal: 99999999999.99999 shows as 100,000,000,000.
  if (FCalcError == ceNone && FitsTheTape(value)) {
    if (IsRuleIndex(rule) && FRules[rule].Scale > 0)
      value = RoundByRule(rule, value);
    // The text's lengths follow from the value alone: an answer as it was
    // (the common case of a walk) keeps them.
    const bool same = answeredBefore && !failedBefore && valueBefore == value;
    rec.Value = value;
    if (!same)
      ShowRowValue(row);
  } else {
    if (FCalcError == ceNone)
      FCalcError = ceTooWide; // also for a value that is not a number
    if (FCalcError < ceReported)
      ShowCalcError();
    MarkFailed(row);
    FCalcError = ceReported;
  }
  // The common case costs these compares: an answer as it was, or none before.
  if (FMarking && (!FMarks.empty() ||
                   (answeredBefore && (rec.Value != valueBefore || rec.Failed != failedBefore))))
    NoteAnswer(row, valueBefore, failedBefore, answeredBefore);
}

long double TapeDocument::PercentAmount(int row, int rule, long double running) {
  const QString& label = FRows.Label(row);
  long double n = 0;
  // A percentage that cannot be read (only a hand-edited file has one) counts
  // as 0, as an unreadable number of a row does.
  if (label.size() < 2 || !ReadNumberText(QStringView(label).mid(1, label.size() - 2), n))
    n = 0;
  long double amount = running * n / 100.0L;
  if (FRules[rule].Scale > 0)
    amount = RoundByRule(rule, amount);
  long double shown = amount;
  ShowAnswer(row, kNoRule, shown);
  return amount;
}

void TapeDocument::Recalc() {
  RecalcTape(!FFilling);
}

void TapeDocument::RecalcTape(bool markAnswers) {
  FMarking = markAnswers;
  FMarkCursor = 0;
  FMarksCarried = 0;
  FCalcError = ceNone;
  FMem = 0;
  FMemUsed = false;
  long double running = 0;
  long double previous = 0;
  const int last = std::min(std::max(FLastRow[1], 1), RowCount() - 1);
  for (int row = 1; row <= last; ++row) {
    TCalcRow& rec = FRows.Rec(row);
    const int cmd = rec.Cmd;
    switch (cmd) {
    case cmdStartNum: running = rec.Value; break;
    case cmdAddNum: running += rec.Value; break;
    case cmdSubNum: running -= rec.Value; break;
    case cmdMulNum: running *= rec.Value; break;
    case cmdDivNum:
      if (rec.Value == 0)
        FCalcError = ceDivByZero;
      else
        running /= rec.Value;
      break;
    case cmdEqual: ShowAnswer(row, riEqual, running); break;
    case cmdEqualPct:
      running *= 100;
      ShowAnswer(row, riEqualPct, running);
      break;
    case cmdSqrt:
      if (FCalcError == ceNone) {
        if (running >= 0)
          running = std::sqrt(running);
        else
          FCalcError = ceNegativeRoot;
      }
      ShowAnswer(row, riSqrt, running);
      break;
    case cmdMemWrite:
      FMem = FRules[riMemWrite].Scale > 0 ? RoundByRule(riMemWrite, previous) : previous;
      break;
    case cmdMemClear: FMem = 0; break;
    case cmdMemAdd:
      ShowAnswer(row, riMemAdd, running);
      FMem += running;
      break;
    case cmdMemSub:
      ShowAnswer(row, riMemSub, running);
      FMem -= running;
      break;
    case cmdMemRecall:
    case cmdAddMem:
    case cmdSubMem:
    case cmdMulMem: {
      long double m = FMem;
      ShowAnswer(row, kNoRule, m);
      switch (cmd) {
      case cmdMemRecall: running = FMem; break;
      case cmdAddMem: running += FMem; break;
      case cmdSubMem: running -= FMem; break;
      default: running *= FMem; break;
      }
      break;
    }
    case cmdDivMem: {
      if (FCalcError == ceNone) {
        if (FMem == 0)
          FCalcError = ceDivByZero;
        else
          running /= FMem;
      }
      long double m = FMem;
      ShowAnswer(row, kNoRule, m);
      break;
    }
    case cmdPct: running = PercentAmount(row, riPct, running); break;
    case cmdAddPct: running += PercentAmount(row, riAddPct, running); break;
    case cmdSubPct: running -= PercentAmount(row, riSubPct, running); break;
    default: break;
    }
    if (UsesMemory(cmd))
      FMemUsed = true;
    previous = rec.Value;
    // A number too large to show (only a file or the clipboard brings one) is
    // the error a too large answer is; it is reported at the next answer.
    if (IsNumberRow(cmd) && !FitsTheTape(previous) && FCalcError == ceNone)
      FCalcError = ceTooWide;
    if (!(std::fabs(running) <= kRunningLimit)) {
      running = kErrorSentinel;
      if (FCalcError == ceNone)
        FCalcError = ceOverflow;
    }
  }
  FMarking = false;
  ShowMemory();
  emit cellsChanged(1, last);
  if (markAnswers)
    FinishAnswerMarks(last);
  FWrittenFirst = INT_MAX;
  FWrittenLast = 0;
}

void TapeDocument::ShowMemory() {
  QString text;
  if (FMemUsed)
    text = FCalcError > 0
               ? texts::MemoryFailed
               : texts::MemoryPrefix + FormatTapeNumber(TNumberStyle::WithSeparators, FMem);
  SetStatus(3, text);
}

} // namespace quorvin
