#include "core/tape/tapeengine.h"

#include "core/decimal/showndecimal.h"
#include "core/tape/tapenumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvin {

namespace {

// FitsTheTape's plain case: numbers this far below 10^11 always fit.
constexpr long double kSurelyFits = 99999999999.9999L;

// Walks number rows and operators still waiting for theirs (most of a tape)
// from row on, and stops at the first row that needs more: an answer, memory,
// a percentage, a division by zero or a number near the limit of what the tape
// shows. Gives that row (last + 1 at the end). A leaf of its own, without
// calls, so that the running value stays in a register.
[[gnu::noinline]] int WalkPlainRows(const TCalcRow* recs, int row, int last, long double& running,
                                    int& error) {
  long double r = running;
  for (; row <= last; ++row) {
    const TCalcRow& rec = recs[row];
    const int cmd = rec.Cmd;
    if (IsNumberRow(cmd)) {
      const long double v = rec.Value;
      if (!(std::fabs(v) < kSurelyFits) || (cmd == cmdDivNum && v == 0))
        break;
      switch (cmd) {
      case cmdStartNum: r = v; break;
      case cmdAddNum: r += v; break;
      case cmdSubNum: r -= v; break;
      case cmdMulNum: r *= v; break;
      default: r /= v; break;
      }
      if (!(std::fabs(r) <= kRunningLimit)) {
        r = kErrorSentinel;
        if (error == ceNone)
          error = ceOverflow;
      }
    } else if (!IsWaitingOperator(cmd)) {
      break;
    }
    // A waiting operator leaves the running value as the row above left it,
    // within the limit.
  }
  running = r;
  return row;
}

// One walk's state. Kept in locals rather than in the document, so that the
// compiler keeps the running value, memory and error in registers between
// rows.
class TWalk {
public:
  TWalk(TRowList& rows, const TRoundRules& rules, const TMarkContext& marks,
        std::vector<TAnswerMark>& changed)
      : FRows(rows), FRules(rules), FMarks(marks), FChanged(changed) {}

  TWalkResult Run(int last);

private:
  // Shows value (rounded by the rule) as the row's answer and gives it back as
  // shown. Taken and given by value: the running value stays in a register.
  long double ShowAnswer(TCalcRow& rec, int row, int rule, long double value);
  long double PercentAmount(TCalcRow& rec, int row, int rule, long double running);
  void NoteAnswer(int row, const TCalcRow& rec, long double valueBefore, bool failedBefore,
                  bool answeredBefore);

  TRowList& FRows;
  const TRoundRules& FRules;
  const TMarkContext& FMarks;
  std::vector<TAnswerMark>& FChanged;
  // The earlier marks (none when not marking) and the walk's place in them.
  const TAnswerMark* FEarlier = nullptr;
  std::size_t FEarlierCount = 0;
  std::size_t FCursor = 0;
  TWalkResult FResult;
};

long double TWalk::ShowAnswer(TCalcRow& rec, int row, int rule, long double value) {
  const long double valueBefore = rec.Value;
  const bool failedBefore = rec.Failed;
  const bool answeredBefore = rec.TextLen > 0; // a failed row has a length too
  // Judged on the shown decimal: 99999999999.99999 shows as 100,000,000,000.
  if (FResult.Error == ceNone && FitsTheTape(value)) {
    if (IsRuleIndex(rule) && FRules[rule].Scale > 0)
      value = RoundByRule(FRules[rule], value);
    rec.Value = value;
    // The text's lengths follow from the value alone: an answer as it was
    // (the common case of a walk) keeps them.
    if (!(answeredBefore && !failedBefore && valueBefore == value)) {
      const TNumberLengths lengths = TapeNumberLengths(value);
      rec.TextLen = static_cast<qint8>(lengths.Text);
      rec.IntLen = static_cast<qint8>(lengths.Int);
      rec.Failed = false;
    }
  } else {
    if (FResult.Error == ceNone)
      FResult.Error = ceTooWide; // also for a value that is not a number
    if (FResult.Error < ceReported)
      FResult.ErrorsToShow.push_back(FResult.Error);
    rec.TextLen = 1;
    rec.IntLen = 1;
    rec.Value = kErrorSentinel;
    rec.Failed = true;
    FResult.Error = ceReported;
  }
  // The common case costs these compares: an answer as it was, or none before.
  if (FMarks.Marking && (FEarlierCount != 0 || (answeredBefore && (rec.Value != valueBefore ||
                                                                   rec.Failed != failedBefore))))
    NoteAnswer(row, rec, valueBefore, failedBefore, answeredBefore);
  return value;
}

long double TWalk::PercentAmount(TCalcRow& rec, int row, int rule, long double running) {
  long double amount = running * FRows.Percentage(row) / 100.0L;
  if (FRules[rule].Scale > 0)
    amount = RoundByRule(FRules[rule], amount);
  ShowAnswer(rec, row, kNoRule, amount);
  return amount;
}

// Called for an answer row that changed, or for every answer row while marks of
// an earlier walk of the same action are there.
void TWalk::NoteAnswer(int row, const TCalcRow& rec, long double valueBefore, bool failedBefore,
                       bool answeredBefore) {
  // An earlier walk of this action that changed the row already holds what
  // the row showed before the action; that is what counts.
  while (FCursor < FEarlierCount && FEarlier[FCursor].Row < row)
    ++FCursor;
  const bool earlier = FCursor < FEarlierCount && FEarlier[FCursor].Row == row;
  if (earlier) {
    valueBefore = FEarlier[FCursor].Value;
    failedBefore = FEarlier[FCursor].Failed;
  } else if (!answeredBefore) {
    return; // nothing shown before: a row just typed
  }
  // The row the user gave a command or percentage is where they look already.
  if (row >= FMarks.WrittenFirst && row <= FMarks.WrittenLast)
    return;
  if (rec.Failed == failedBefore && (failedBefore || ShowsAlike(rec.Value, valueBefore)))
    return;
  FChanged.push_back({row, failedBefore, valueBefore});
  if (earlier)
    ++FResult.MarksCarried;
}

TWalkResult TWalk::Run(int last) {
  FChanged.clear();
  if (FMarks.Marking && FMarks.Earlier) {
    FEarlier = FMarks.Earlier->data();
    FEarlierCount = FMarks.Earlier->size();
  }
  long double running = 0;
  long double mem = 0;
  bool memUsed = false;
  if (last < 1)
    return FResult;
  // Rows are neither added nor removed during the walk.
  TCalcRow* const recs = &FRows.Rec(0);
  for (int row = 1; row <= last; ++row) {
    row = WalkPlainRows(recs, row, last, running, FResult.Error);
    if (row > last)
      break;
    TCalcRow& rec = recs[row];
    switch (rec.Cmd) {
    case cmdStartNum: running = rec.Value; break;
    case cmdAddNum: running += rec.Value; break;
    case cmdSubNum: running -= rec.Value; break;
    case cmdMulNum: running *= rec.Value; break;
    case cmdDivNum:
      if (rec.Value == 0)
        FResult.Error = ceDivByZero; // even over an error already shown
      else
        running /= rec.Value;
      break;
    case cmdEqual: running = ShowAnswer(rec, row, riEqual, running); break;
    case cmdEqualPct: running = ShowAnswer(rec, row, riEqualPct, running * 100); break;
    case cmdSqrt:
      if (FResult.Error == ceNone) {
        if (running >= 0)
          running = std::sqrt(running);
        else
          FResult.Error = ceNegativeRoot;
      }
      running = ShowAnswer(rec, row, riSqrt, running);
      break;
    case cmdMemWrite: {
      // MW stores the value of the row above it (its number or answer).
      const long double previous = row > 1 ? recs[row - 1].Value : 0;
      mem = FRules[riMemWrite].Scale > 0 ? RoundByRule(FRules[riMemWrite], previous) : previous;
      memUsed = true;
      break;
    }
    case cmdMemClear:
      mem = 0;
      memUsed = true;
      break;
    case cmdMemAdd:
      running = ShowAnswer(rec, row, riMemAdd, running);
      mem += running;
      memUsed = true;
      break;
    case cmdMemSub:
      running = ShowAnswer(rec, row, riMemSub, running);
      mem -= running;
      memUsed = true;
      break;
    case cmdMemRecall:
    case cmdAddMem:
    case cmdSubMem:
    case cmdMulMem: {
      ShowAnswer(rec, row, kNoRule, mem);
      switch (rec.Cmd) {
      case cmdMemRecall: running = mem; break;
      case cmdAddMem: running += mem; break;
      case cmdSubMem: running -= mem; break;
      default: running *= mem; break;
      }
      memUsed = true;
      break;
    }
    case cmdDivMem: {
      if (FResult.Error == ceNone) {
        if (mem == 0)
          FResult.Error = ceDivByZero;
        else
          running /= mem;
      }
      ShowAnswer(rec, row, kNoRule, mem);
      memUsed = true;
      break;
    }
    case cmdPct: running = PercentAmount(rec, row, riPct, running); break;
    case cmdAddPct: running += PercentAmount(rec, row, riAddPct, running); break;
    case cmdSubPct: running -= PercentAmount(rec, row, riSubPct, running); break;
    default: break;
    }
    // A number too large to show (only a file or the clipboard brings one) is
    // the error a too large answer is; it is reported at the next answer.
    if (IsNumberRow(rec.Cmd) && !FitsTheTape(rec.Value) && FResult.Error == ceNone)
      FResult.Error = ceTooWide;
    if (!(std::fabs(running) <= kRunningLimit)) {
      running = kErrorSentinel;
      if (FResult.Error == ceNone)
        FResult.Error = ceOverflow;
    }
  }
  FResult.Mem = mem;
  FResult.MemUsed = memUsed;
  return std::move(FResult);
}

} // namespace

bool ShowsAlike(long double a, long double b) {
  if (a == b)
    return true;
  // Values further apart than the last digit the tape shows can tell (nine
  // decimals, 15 significant digits) show differently without a look at their
  // digits.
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

TWalkResult WalkTape(TRowList& rows, int last, const TRoundRules& rules, const TMarkContext& marks,
                     std::vector<TAnswerMark>& changed) {
  return TWalk(rows, rules, marks, changed).Run(last);
}

} // namespace quorvin
