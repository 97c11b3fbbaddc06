// What an emergency copy of a long tape costs the user who keeps typing.
// The copy is taken in two parts: on the typing thread a plain copy of what
// the file is written from (CalcFileSource, the only part that stalls a
// keystroke); in the background the file's text and its CP932 bytes
// (TCalcFileSource::Bytes), then the file with its flush to disk
// (RecoveryStore::Write). CalcFileSnapshot, both first parts on one thread, is
// what the typing thread did before. A last case types digits at the end of
// the tape while copies are made beside it without pause, the worst the
// typing path can meet.
#include "bench/tapegen.h"

#include "core/recovery/recoverystore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace quorvin::bench {
namespace {

struct TCopyCase {
  TBenchDoc Tape;
  int Last = 0;
  std::string Error;
};

TCopyCase& Case(int rows) {
  static std::map<int, std::unique_ptr<TCopyCase>> cache;
  auto& slot = cache[rows];
  if (!slot) {
    slot = std::make_unique<TCopyCase>();
    FillTape(slot->Tape.Doc, GenerateTape(rows));
    slot->Error = PlaceAfterLastRow(slot->Tape.Doc, slot->Tape.Msgs.Messages().empty(), slot->Last);
  }
  return *slot;
}

void PerCall(benchmark::State& state, int rows) {
  state.counters["rows"] = rows;
  state.counters["time_per_call"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The part on the typing thread.
void BM_CopyTake(benchmark::State& state) {
  TCopyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  for (auto _ : state) {
    TCalcFileSource source = c.Tape.Doc.CalcFileSource();
    benchmark::DoNotOptimize(source);
    state.PauseTiming(); // freeing the copy happens on the writer's thread
    source = TCalcFileSource{};
    state.ResumeTiming();
  }
  PerCall(state, c.Last);
}

// The file's bytes from the copy, on the writer's thread.
void BM_CopyBytes(benchmark::State& state) {
  TCopyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  const TCalcFileSource source = c.Tape.Doc.CalcFileSource();
  if (source.Bytes() != c.Tape.Doc.CalcFileSnapshot()) {
    state.SkipWithError("the copy's bytes differ from the tape's");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(source.Bytes());
  PerCall(state, c.Last);
}

// Both on one thread: what the typing thread did before the copy was taken apart.
void BM_CopySnapshot(benchmark::State& state) {
  TCopyCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(c.Tape.Doc.CalcFileSnapshot());
  PerCall(state, c.Last);
}

// The part in the background: the file, its side file and the flushes.
void BM_CopyWrite(benchmark::State& state) {
  TCopyCase& c = Case(int(state.range(0)));
  QTemporaryDir dir;
  RecoveryStore store(dir.filePath(QStringLiteral("recovery")));
  const QByteArray bytes = c.Tape.Doc.CalcFileSnapshot();
  for (auto _ : state)
    if (!store.Write(bytes, TCopyInfo{})) {
      state.SkipWithError("the copy could not be written");
      return;
    }
  PerCall(state, c.Last);
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// A digit typed and taken back at the end of the tape while another thread
// makes copies of it without pause (the file's text, its bytes, the file).
void BM_KeystrokeWhileCopying(benchmark::State& state) {
  TCopyCase& c = Case(int(state.range(0)));
  QTemporaryDir dir;
  RecoveryStore store(dir.filePath(QStringLiteral("recovery")));
  const TCalcFileSource source = c.Tape.Doc.CalcFileSource();
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  std::thread writer([&] {
    while (!stop) {
      store.Write(source.Bytes(), TCopyInfo{});
      ++written;
    }
  });
  TapeDocument& doc = c.Tape.Doc;
  for (auto _ : state) {
    doc.EnterDigit(u'7');
    doc.BackspaceTyping();
  }
  stop = true;
  writer.join();
  PerCall(state, c.Last);
  state.counters["copies"] = double(written.load());
}

BENCHMARK(BM_CopyTake)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyBytes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWhileCopying)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvin::bench

BENCHMARK_MAIN();
