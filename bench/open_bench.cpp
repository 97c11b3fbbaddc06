// Opening calculation files of 100k and 1M rows into a fresh document (read,
// decode, parse, SetRowFromText per row, Recalc), beside the least any reader
// must do with the same bytes: decode them from CP932 and split lines and
// fields. Parts of the open are timed alone to show where the rest goes,
// and the resident memory an open of 1M rows needs is measured in a child
// process.
#include "bench/tapegen.h"

#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/docfile.h"
#include "core/tape/tapenumber.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvin::bench {
namespace {

struct TOpenCase {
  QByteArray Bytes;
  QString Path;
  int Rows = 0;
  std::string Error;
};

QTemporaryDir& TempDir() {
  static QTemporaryDir dir;
  return dir;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The file is written once per size and kept for the whole run.
TOpenCase& Case(int rows) {
  static std::map<int, std::unique_ptr<TOpenCase>> cache;
  auto& slot = cache[rows];
  if (slot)
    return *slot;
  slot = std::make_unique<TOpenCase>();
  TOpenCase& c = *slot;
  c.Rows = rows;
  c.Bytes = CalcFileBytes(GenerateTape(rows));
  c.Path = TempDir().filePath(QStringLiteral("tape-%1.csv").arg(rows));
  if (!TempDir().isValid() || !WriteBytes(c.Path, c.Bytes))
    c.Error = "cannot write the calculation file";
  return c;
}

void SetPerRow(benchmark::State& state, const TOpenCase& c) {
  const double processed = double(state.iterations()) * c.Rows;
  state.SetItemsProcessed(int64_t(processed));
  state.SetBytesProcessed(int64_t(double(state.iterations()) * double(c.Bytes.size())));
  state.counters["rows"] = c.Rows;
  // Seconds per row (printed with an SI prefix, "850n" = 850 ns).
  state.counters["time_per_row"] =
      benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Pages the process has touched for the first time (or again after release).
long MinorFaults() {
  rusage usage{};
  return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : -1;
}

// What the user waits for: a new window's document opens the file. Tearing
// the document down is not timed; it must happen before the next open, since
// the document holds its file locked.
void BM_Open(benchmark::State& state) {
  TOpenCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  long faults = 0;
  for (auto _ : state) {
    const long before = MinorFaults();
    auto d = std::make_unique<TBenchDoc>();
    const auto result = d->Doc.OpenCalcFile(c.Path);
    benchmark::ClobberMemory();
    state.PauseTiming();
    faults += MinorFaults() - before;
    const bool ok = result == TapeDocument::TOpenResult::Opened && d->Msgs.Messages().empty() &&
                    d->Doc.LastRow(2) == c.Rows && d->Doc.CalcError() == ceNone;
    d.reset();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the file did not open cleanly");
      return;
    }
  }
  SetPerRow(state, c);
  state.counters["page_faults"] = double(faults) / double(state.iterations());
}

// The floor: decode the bytes, split the lines and read every line's four
// fields into reused strings, building nothing from them. Returns the field
// count so that nothing can be left out.
[[gnu::noinline]] int ReadWithoutTape(const QByteArray& bytes, QString& text,
                                      std::vector<QStringView>& lines) {
  text = DecodeFileText(bytes);
  SplitLines(text, lines);
  QString fields[4];
  int count = 0;
  for (const QStringView line : lines)
    count += ReadFields(line, fields, 4);
  return count;
}

void BM_OpenReference(benchmark::State& state) {
  TOpenCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  long faults = 0;
  for (auto _ : state) {
    const long before = MinorFaults();
    QString text;
    std::vector<QStringView> lines;
    const int count = ReadWithoutTape(c.Bytes, text, lines);
    benchmark::DoNotOptimize(count);
    state.PauseTiming();
    faults += MinorFaults() - before;
    lines = {};
    text = QString();
    state.ResumeTiming();
  }
  SetPerRow(state, c);
  state.counters["page_faults"] = double(faults) / double(state.iterations());
}

// Parts of the open, for telling where its time goes: reading the file, and
// ParseCalcFile (decode, split, markers, field counts of every line).
void BM_OpenPartReadFile(benchmark::State& state) {
  TOpenCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  for (auto _ : state) {
    DocFile file;
    QByteArray bytes;
    if (!file.Open(c.Path) || !file.ReadAll(bytes) || bytes.size() != c.Bytes.size()) {
      state.SkipWithError("cannot read the file");
      return;
    }
    benchmark::DoNotOptimize(bytes);
  }
  SetPerRow(state, c);
}

void BM_OpenPartParse(benchmark::State& state) {
  TOpenCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  for (auto _ : state) {
    auto content = std::make_unique<TCalcFileText>();
    QString errorText;
    const TCalcParse parsed = ParseCalcFile(c.Bytes, *content, errorText);
    benchmark::ClobberMemory();
    state.PauseTiming();
    content.reset();
    state.ResumeTiming();
    if (parsed != TCalcParse::Ok) {
      state.SkipWithError("the file does not parse");
      return;
    }
  }
  SetPerRow(state, c);
}

// Two steps SetRowFromText takes for every row with a number, per call, over
// the tape's own number texts: reading the text, and formatting the value
// again to learn the cell text's length.
struct TNumberCase {
  std::vector<QString> Texts;
  std::vector<long double> Values;
};

const TNumberCase& Numbers() {
  static const TNumberCase c = [] {
    TNumberCase n;
    for (const TGenRow& row : GenerateTape(100000).Rows) {
      long double v = 0;
      if (!row.Number.isEmpty() && ReadDecimal(row.Number, v)) {
        n.Texts.push_back(row.Number);
        n.Values.push_back(v);
      }
    }
    return n;
  }();
  return c;
}

void SetPerCall(benchmark::State& state, size_t calls) {
  const double processed = double(state.iterations()) * double(calls);
  state.SetItemsProcessed(int64_t(processed));
  state.counters["time_per_call"] =
      benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PartReadDecimal(benchmark::State& state) {
  const TNumberCase& c = Numbers();
  for (auto _ : state) {
    long double sum = 0;
    for (const QString& text : c.Texts) {
      long double v = 0;
      ReadDecimal(text, v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  SetPerCall(state, c.Texts.size());
}

void BM_PartFormatTapeNumber(benchmark::State& state) {
  const TNumberCase& c = Numbers();
  for (auto _ : state) {
    int total = 0;
    for (const long double v : c.Values) {
      char buf[kNumberBufSize];
      total += FormatTapeNumber(buf, TNumberStyle::WithSeparators, v);
    }
    benchmark::DoNotOptimize(total);
  }
  SetPerCall(state, c.Values.size());
}

// ---- Resident memory of one open, in a child process ----------------------------

struct TMemStatus {
  long long RssKb = -1;
  long long HwmKb = -1;
};

TMemStatus ReadMemStatus() {
  TMemStatus s;
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f)
    return s;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0)
      s.RssKb = std::atoll(line + 6);
    else if (std::strncmp(line, "VmHWM:", 6) == 0)
      s.HwmKb = std::atoll(line + 6);
  }
  std::fclose(f);
  return s;
}

// Sets the peak back to what is resident now; false where the kernel refuses.
bool ResetPeak() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f)
    return false;
  const bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

// The child run by BM_OpenMemory is this program again, told by these
// variables which file to open and where to write its figures; it runs
// BM_OpenMemoryChild alone.
constexpr char kProbeFileVar[] = "QUORVIN_BENCH_PROBE_FILE";
constexpr char kProbeOutVar[] = "QUORVIN_BENCH_PROBE_OUT";
constexpr char kProbeFilter[] = "--benchmark_filter=^BM_OpenMemoryChild/";

// The child's side: warm up on a small file (converter tables, code pages,
// the code itself), then open the big file once and report as key=value words.
int RunMemoryProbe(const QString& path, std::string& out) {
  const QString warmPath = path + QStringLiteral(".warm");
  if (!WriteBytes(warmPath, CalcFileBytes(GenerateTape(200))))
    return 2;
  {
    TBenchDoc warm;
    if (warm.Doc.OpenCalcFile(warmPath) != TapeDocument::TOpenResult::Opened)
      return 3;
  }
  QFile::remove(warmPath);

  const bool peakReset = ResetPeak();
  const TMemStatus before = ReadMemStatus();
  const long faultsBefore = MinorFaults();
  auto d = std::make_unique<TBenchDoc>();
  if (d->Doc.OpenCalcFile(path) != TapeDocument::TOpenResult::Opened)
    return 4;
  const long faults = MinorFaults() - faultsBefore;
  const TMemStatus after = ReadMemStatus();
  const int rows = d->Doc.LastUsedRow();

  // The decoded text's size, worked out after the peak was taken.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return 5;
  const QByteArray bytes = f.readAll();
  const long long textBytes = DecodeFileText(bytes).size() * qsizetype(sizeof(QChar));
  char line[256];
  std::snprintf(line, sizeof line,
                "rows=%d file_bytes=%lld text_bytes=%lld rss_before_kb=%lld hwm_kb=%lld "
                "rss_after_kb=%lld peak_reset=%d page_faults=%ld\n",
                rows, static_cast<long long>(bytes.size()), textBytes, before.RssKb, after.HwmKb,
                after.RssKb, peakReset ? 1 : 0, faults);
  out = line;
  return 0;
}

void BM_OpenMemoryChild(benchmark::State& state) {
  const char* file = std::getenv(kProbeFileVar);
  const char* outPath = std::getenv(kProbeOutVar);
  std::string report;
  int status = 1;
  for (auto _ : state)
    status = RunMemoryProbe(QString::fromLocal8Bit(file), report);
  QFile out(QString::fromLocal8Bit(outPath));
  if (status != 0 || !out.open(QIODevice::WriteOnly) ||
      out.write(report.data(), qint64(report.size())) != qint64(report.size()))
    state.SkipWithError("the memory probe failed");
}

// Registered only in the child, so that it never shows in a normal run.
const bool kChildRegistered = [] {
  if (std::getenv(kProbeFileVar) && std::getenv(kProbeOutVar))
    benchmark::RegisterBenchmark("BM_OpenMemoryChild", BM_OpenMemoryChild)
        ->Iterations(1)
        ->Repetitions(1);
  return true;
}();

std::string SelfPath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    return {};
  buf[n] = '\0';
  return buf;
}

// Runs the probe in a fresh copy of this program, so that the parent's heap
// (the cached files, earlier documents) cannot lend it memory, and returns
// what the copy reported.
bool RunProbeProcess(const QString& path, std::string& out) {
  const std::string exe = SelfPath();
  const QString outPath = TempDir().filePath(QStringLiteral("memory-probe.txt"));
  QFile::remove(outPath);
  const std::string file = QFile::encodeName(path).toStdString();
  const std::string report = QFile::encodeName(outPath).toStdString();
  if (exe.empty())
    return false;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0)
    return false;
  if (pid == 0) {
    ::setenv(kProbeFileVar, file.c_str(), 1);
    ::setenv(kProbeOutVar, report.c_str(), 1);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      ::dup2(devNull, STDOUT_FILENO);
      ::dup2(devNull, STDERR_FILENO);
    }
    char* const argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(kProbeFilter), nullptr};
    ::execv(exe.c_str(), argv);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  QFile in(outPath);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !in.open(QIODevice::ReadOnly))
    return false;
  out = in.readAll().toStdString();
  return !out.empty();
}

long long Field(const std::string& out, const char* key) {
  const std::string k = std::string(key) + "=";
  const size_t p = out.find(k);
  return p == std::string::npos ? -1 : std::atoll(out.c_str() + p + k.size());
}

// Resident growth of one open, per row: at its peak and what the opened
// document keeps. The decoded text is reported on its own and taken off the
// peak.
void BM_OpenMemory(benchmark::State& state) {
  TOpenCase& c = Case(int(state.range(0)));
  if (!c.Error.empty()) {
    state.SkipWithError(c.Error.c_str());
    return;
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    if (!RunProbeProcess(c.Path, out)) {
      state.SkipWithError("the memory probe failed");
      return;
    }
  }
  const double rows = double(Field(out, "rows"));
  const double text = double(Field(out, "text_bytes"));
  const double before = 1024.0 * double(Field(out, "rss_before_kb"));
  const double peak = 1024.0 * double(Field(out, "hwm_kb")) - before;
  const double kept = 1024.0 * double(Field(out, "rss_after_kb")) - before;
  if (rows <= 0 || Field(out, "peak_reset") != 1) {
    state.SkipWithError("the probe could not measure the peak");
    return;
  }
  state.counters["rows"] = rows;
  state.counters["file_B_per_row"] = double(c.Bytes.size()) / rows;
  state.counters["text_B_per_row"] = text / rows;
  state.counters["peak_B_per_row"] = peak / rows;
  state.counters["peak_beyond_text_B_per_row"] = (peak - text) / rows;
  state.counters["kept_B_per_row"] = kept / rows;
  // Every first touch of a page costs a fault; in a virtual machine these can
  // dominate the open (see README.md).
  state.counters["page_faults"] = double(Field(out, "page_faults"));
}

BENCHMARK(BM_Open)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenReference)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPartReadFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPartParse)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartReadDecimal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartFormatTapeNumber)->Unit(benchmark::kMillisecond);
// One child is enough: the figures do not vary between runs.
BENCHMARK(BM_OpenMemory)
    ->Arg(1000000)
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvin::bench

BENCHMARK_MAIN();
