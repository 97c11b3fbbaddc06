// Recalc over whole tapes of 10k, 100k and 1M rows, per row, beside a bare loop
// that does the same arithmetic over plain arrays of the same commands and
// values. The gap is what the row records, the answers' layout fields and the
// percentages kept in the records cost on top of the arithmetic itself.
#include "bench/tapegen.h"

#include "core/tape/tapecommands.h"
#include "core/tape/tapenumber.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace quorvin::bench {
namespace {

struct TRecalcCase {
  TBenchDoc Tape;
  int Rows = 0;
  // The reference's input: the engine's command code per row and the row's
  // value (for percent rows the percentage, read once here).
  std::vector<std::uint8_t> Cmds;
  std::vector<long double> Values;
  std::string Error; // why the case cannot run
};

struct TReferenceResult {
  long double Running = 0;
  long double Mem = 0;
  bool Error = false;
};

// What Recalc does per command, minus the row records: answers go back into
// the value array, as the engine puts them into the row's record. Kept out of
// line, as Recalc is, so that the compiler cannot fold it into the timing loop.
[[gnu::noinline]] TReferenceResult RecalcReference(const std::vector<std::uint8_t>& cmds,
                                                   std::vector<long double>& values) {
  long double running = 0;
  long double mem = 0;
  bool error = false;
  const size_t n = cmds.size();
  for (size_t i = 0; i < n; ++i) {
    const long double v = values[i];
    switch (cmds[i]) {
    case cmdStartNum: running = v; break;
    case cmdAddNum: running += v; break;
    case cmdSubNum: running -= v; break;
    case cmdMulNum: running *= v; break;
    case cmdDivNum:
      if (v == 0)
        error = true;
      else
        running /= v;
      break;
    case cmdEqual: values[i] = running; break;
    case cmdMemAdd:
      values[i] = running;
      mem += running;
      break;
    case cmdMemSub:
      values[i] = running;
      mem -= running;
      break;
    case cmdMemRecall:
      values[i] = mem;
      running = mem;
      break;
    case cmdAddPct: running += running * v / 100.0L; break;
    case cmdSubPct: running -= running * v / 100.0L; break;
    default: break;
    }
    if (!(std::fabs(running) <= kRunningLimit)) {
      running = kErrorSentinel;
      error = true;
    }
  }
  return {running, mem, error};
}

TRecalcCase& Case(int rows) {
  static std::map<int, std::unique_ptr<TRecalcCase>> cache;
  auto& slot = cache[rows];
  if (slot)
    return *slot;
  slot = std::make_unique<TRecalcCase>();
  TRecalcCase& c = *slot;
  FillTape(c.Tape.Doc, GenerateTape(rows));
  const TapeDocument& doc = c.Tape.Doc;
  c.Rows = doc.LastRow(2);
  if (doc.CalcError() != ceNone || !c.Tape.Msgs.Messages().empty()) {
    c.Error = "the generated tape ends in an error state";
    return c;
  }
  for (int row = 1; row <= c.Rows; ++row) {
    const TCalcRow& rec = doc.Rec(row);
    long double v = rec.Value;
    if (rec.Cmd == cmdAddPct || rec.Cmd == cmdSubPct) {
      const QString& label = doc.Label(row);
      ReadDecimal(QStringView(label).mid(1, label.size() - 2), v);
    }
    c.Cmds.push_back(std::uint8_t(rec.Cmd));
    c.Values.push_back(v);
  }
  // Both must agree to the last bit, or the reference is not the same work.
  std::vector<long double> values = c.Values;
  const TReferenceResult ref = RecalcReference(c.Cmds, values);
  if (ref.Error || ref.Mem != doc.Mem())
    c.Error = "the reference loop does not reproduce the engine's memory";
  for (int row = 1; row <= c.Rows && c.Error.empty(); ++row)
    if (doc.Rec(row).Cmd == cmdEqual && values[size_t(row - 1)] != doc.Rec(row).Value)
      c.Error = "the reference loop does not reproduce the engine's answers";
  return c;
}

void SetPerRow(benchmark::State& state, int rows) {
  const double processed = double(state.iterations()) * rows;
  state.SetItemsProcessed(int64_t(processed));
  state.counters["rows"] = rows;
  // Seconds per row (printed with an SI prefix, "3.2n" = 3.2 ns).
  state.counters["time_per_row"] =
      benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Recalc(benchmark::State& state) {
  TRecalcCase& c = Case(int(state.range(0)));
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
  SetPerRow(state, c.Rows);
}

void BM_RecalcReference(benchmark::State& state) {
  const TRecalcCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  std::vector<long double> values = c.Values;
  for (auto _ : state) {
    TReferenceResult r = RecalcReference(c.Cmds, values);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  SetPerRow(state, c.Rows);
}

// The same tapes with every rule set to halves away from zero at the second
// decimal ("888888888"): each answer, M+ and percentage goes through
// RoundByRule. No reference loop: the rounding is part of what is measured.
void BM_RecalcRounded(benchmark::State& state) {
  static std::map<int, std::unique_ptr<TBenchDoc>> cache;
  const int rows = int(state.range(0));
  auto& slot = cache[rows];
  if (!slot) {
    slot = std::make_unique<TBenchDoc>();
    slot->Decimal.FDecimalCode = QStringLiteral("888888888");
    slot->Doc.ApplyDecimalCode();
    FillTape(slot->Doc, GenerateTape(rows));
  }
  TapeDocument& doc = slot->Doc;
  if (doc.CalcError() != ceNone) {
    state.SkipWithError("the generated tape ends in an error state");
    return;
  }
  for (auto _ : state) {
    doc.Recalc();
    benchmark::ClobberMemory();
  }
  SetPerRow(state, doc.LastRow(2));
}

BENCHMARK(BM_Recalc)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcReference)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalcRounded)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvin::bench

BENCHMARK_MAIN();
