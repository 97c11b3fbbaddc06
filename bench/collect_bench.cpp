// The data center with a thousand files of a hundred rows: collecting them
// all into the tree (read, decode, split into fields, row labels, nodes) and
// building the total, beside the least any reader must do with the same
// files: read them, decode them from CP932 and split lines and fields.
#include "bench/tapegen.h"

#include "core/datacenter/collection.h"
#include "core/datacenter/pendinglist.h"
#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <array>
#include <memory>

namespace quorvin::bench {
namespace {

constexpr int kFiles = 1000;
constexpr int kRows = 100;

struct TFolder {
  QTemporaryDir Dir;
  QStringList Paths;
};

// Written once and kept for the whole run.
const TFolder& Folder() {
  static const std::unique_ptr<TFolder> folder = [] {
    auto f = std::make_unique<TFolder>();
    if (f->Dir.isValid())
      f->Paths = WriteTapeFiles(f->Dir.path(), kFiles, kRows);
    return f;
  }();
  return *folder;
}

void SetPerFile(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
  state.counters["files"] = kFiles;
  state.counters["rows_per_file"] = kRows;
}

void BM_CollectAndTotal(benchmark::State& state) {
  const TFolder& folder = Folder();
  if (folder.Paths.size() != kFiles) {
    state.SkipWithError("cannot write the calculation files");
    return;
  }
  for (auto _ : state) {
    MessageRecorder msgs;
    PendingList pending(msgs);
    Collection collection(msgs, pending);
    pending.AddPath(folder.Dir.path());
    collection.CollectPending();
    const QStringList lines = collection.BuildShukei();
    benchmark::DoNotOptimize(lines.constData());
    if (collection.Tree().RootCount() != kFiles || !msgs.Messages().empty() ||
        lines.size() != kFiles + 1) {
      state.SkipWithError("the files were not all collected and totalled");
      return;
    }
  }
  SetPerFile(state);
}

void BM_CollectReference(benchmark::State& state) {
  const TFolder& folder = Folder();
  if (folder.Paths.size() != kFiles) {
    state.SkipWithError("cannot write the calculation files");
    return;
  }
  for (auto _ : state) {
    qsizetype fields = 0;
    for (const QString& path : folder.Paths) {
      QByteArray bytes;
      if (!ReadFile(path, bytes)) {
        state.SkipWithError("cannot read a file");
        return;
      }
      const QString text = DecodeFileText(bytes);
      std::vector<QStringView> lines;
      SplitLines(text, lines);
      std::array<QString, 4> f;
      for (const QStringView line : lines)
        fields += ReadFields(line, f.data(), 4);
    }
    benchmark::DoNotOptimize(fields);
  }
  SetPerFile(state);
}

BENCHMARK(BM_CollectAndTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectReference)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvin::bench

BENCHMARK_MAIN();
