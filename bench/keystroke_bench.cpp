// Typing at the end of a long tape (10k and 100k rows), per keystroke pair: a
// digit and then "+" or "=", once through the document's own entry functions
// (what the keypad and menu commands call) and once through the
// TapeController's grid keys (what the window forwards), beside Recalc alone
// on the same tape. "+" on the last row only finishes the number; "=" ends in
// one Recalc, so a pair with "=" should cost one Recalc and little more.
//
// Every pair adds rows to the tape. They are taken away again outside the
// timing (ClearCalcRow, FindLastRow, the current cell back after the last
// row), so each pair starts from the same tape. The "+" pairs are cheap, so
// they run a thousand at a time between two such clean-ups.
#include "bench/tapegen.h"

#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapecontroller.h"
#include "core/tape/tapenumber.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace quorvin::bench {
namespace {

// "+" pairs between two clean-ups.
constexpr int kPlusBatch = 1000;

struct TKeyCase {
  TBenchDoc Tape;
  MemoryClipboard Clipboard;
  TrashRecorder Trash;
  TapeController Ctrl{Tape.Doc, Clipboard, Trash, Tape.Msgs};
  int Last = 0; // the generated tape's last calculator row
  std::string Error;
};

// One tape per size, shared by all cases; each case leaves it as it found it.
TKeyCase& Case(int rows) {
  static std::map<int, std::unique_ptr<TKeyCase>> cache;
  auto& slot = cache[rows];
  if (slot)
    return *slot;
  slot = std::make_unique<TKeyCase>();
  TKeyCase& c = *slot;
  FillTape(c.Tape.Doc, GenerateTape(rows));
  c.Error = PlaceAfterLastRow(c.Tape.Doc, c.Tape.Msgs.Messages().empty(), c.Last);
  return c;
}

// Takes the rows typed since the last clean-up off the tape and puts the
// current cell back after the last row. False when the typing did not leave
// `added` rows behind cleanly.
bool CleanUp(TKeyCase& c, int added) {
  return TakeTypedRowsOff(c.Tape.Doc, c.Last, added, c.Tape.Msgs.Messages().empty());
}

enum class TPath { Document, Controller };

void SetPerPair(benchmark::State& state, const TKeyCase& c, double pairs) {
  state.SetItemsProcessed(int64_t(pairs));
  state.counters["rows"] = c.Last;
  // Seconds per keystroke pair (printed with an SI prefix, "1.2m" = 1.2 ms).
  state.counters["time_per_pair"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A digit, then "+": the number is finished on the last row and a "＋" row
// waits under it, so the next digit goes there. No Recalc.
void BM_DigitPlus(benchmark::State& state, TPath path) {
  TKeyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  TapeDocument& doc = c.Tape.Doc;
  for (auto _ : state) {
    for (int i = 0; i < kPlusBatch; ++i) {
      if (path == TPath::Document) {
        doc.EnterDigit(u'7');
        doc.PutCommand(cmdAdd, QStringLiteral("＋"));
      } else {
        c.Ctrl.GridChar(u'7');
        c.Ctrl.GridChar(u'+');
      }
    }
    benchmark::ClobberMemory();
    state.PauseTiming();
    // kPlusBatch finished numbers and the waiting "＋" row.
    const bool ok = doc.Rec(c.Last + kPlusBatch).Cmd == cmdAddNum && CleanUp(c, kPlusBatch + 1);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the typed rows are not what was typed");
      return;
    }
  }
  SetPerPair(state, c, double(state.iterations()) * kPlusBatch);
}

// A digit, then "=": a start value and its answer row, and one Recalc.
void BM_DigitEqual(benchmark::State& state, TPath path) {
  TKeyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  TapeDocument& doc = c.Tape.Doc;
  for (auto _ : state) {
    if (path == TPath::Document) {
      doc.EnterDigit(u'7');
      doc.PutCommandAndCalc(cmdEqual, QStringLiteral("＝"));
    } else {
      c.Ctrl.GridChar(u'7');
      c.Ctrl.GridChar(u'=');
    }
    benchmark::ClobberMemory();
    state.PauseTiming();
    const TCalcRow& answer = doc.Rec(c.Last + 2);
    const bool ok =
        answer.Cmd == cmdEqual && answer.Value == 7 && doc.CurRow() == c.Last + 3 && CleanUp(c, 2);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the typed rows are not what was typed");
      return;
    }
  }
  SetPerPair(state, c, double(state.iterations()));
}

// The engine alone on the same tape, for comparison with BM_DigitEqual.
void BM_KeyRecalc(benchmark::State& state) {
  TKeyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  for (auto _ : state) {
    c.Tape.Doc.Recalc();
    benchmark::ClobberMemory();
  }
  if (c.Tape.Doc.CalcError() != ceNone)
    state.SkipWithError("Recalc reported an error");
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["rows"] = c.Last;
}

// Recalc between the same pauses and clean-ups as BM_DigitEqual: what the
// harness adds to a timed iteration that pauses, apart from the typing.
void BM_KeyRecalcPaused(benchmark::State& state) {
  TKeyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  for (auto _ : state) {
    c.Tape.Doc.Recalc();
    benchmark::ClobberMemory();
    state.PauseTiming();
    const bool ok = CleanUp(c, 0);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the tape changed");
      return;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["rows"] = c.Last;
}

// An edit at the top: the first row's start value changed by one and the tape
// recalculated, as the number editor does. Unlike typing at the end this
// changes answers further down, which Recalc marks; the marks are cleared
// outside the timing, as the user's next key clears them.
void BM_EditFirstNumber(benchmark::State& state) {
  TKeyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  TapeDocument& doc = c.Tape.Doc;
  QString label, number;
  doc.GetRowText(1, label, number);
  const QString other = FormatTapeNumber(TNumberStyle::Plain, doc.Rec(1).Value + 1);
  int changed = 0;
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    doc.SetRowFromText(label, flip ? other : number, 1);
    doc.Recalc();
    benchmark::ClobberMemory();
    state.PauseTiming();
    changed = doc.ChangedAnswerCount();
    doc.ClearAnswerMarks();
    state.ResumeTiming();
  }
  doc.SetRowFromText(label, number, 1); // the shared tape as it was
  doc.Recalc();
  doc.ClearAnswerMarks();
  if (changed == 0 || doc.CalcError() != ceNone)
    state.SkipWithError("the edit changed no answer, or failed");
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["rows"] = c.Last;
  state.counters["changed"] = changed;
}

BENCHMARK_CAPTURE(BM_DigitPlus, doc, TPath::Document)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DigitPlus, ctrl, TPath::Controller)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DigitEqual, doc, TPath::Document)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DigitEqual, ctrl, TPath::Controller)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyRecalc)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyRecalcPaused)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditFirstNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvin::bench

BENCHMARK_MAIN();
