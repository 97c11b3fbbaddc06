// Printing a long tape to PDF, as quorvin-cli print does: the layout measures
// every row's memo and command in the tape font, records the pages as
// pictures, and the pictures are replayed onto a PDF writer into a file. At
// 10k and 20k rows, so that the growth can be read off: the work per page is
// the same on every page, so twice the rows should take about twice the time.
// A second case times the layout and recording alone.
#include "bench/tapegen.h"

#include "core/printing/pagelayout.h"
#include "ui/render/fontmapping.h"
#include "ui/render/pagepictures.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace quorvin::bench {
namespace {

QTemporaryDir& TempDir() {
  static QTemporaryDir dir;
  return dir;
}

// One filled tape per size, kept for the run.
TBenchDoc& Doc(int rows) {
  static std::map<int, std::unique_ptr<TBenchDoc>> cache;
  auto& slot = cache[rows];
  if (!slot) {
    slot = std::make_unique<TBenchDoc>();
    FillTape(slot->Doc, GenerateTape(rows));
  }
  return *slot;
}

QFont TapeFont() {
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPointSize(13);
  f.setBold(true);
  return f;
}

// A4 portrait, printable to its edges, and the print window's defaults.
TPaperInfo A4() {
  return {2100, 2970, 0, 0, 2970, 2100};
}

void SetCounters(benchmark::State& state, int rows, int pages) {
  state.counters["rows"] = rows;
  state.counters["pages"] = pages;
  state.counters["pages_per_second"] =
      benchmark::Counter(double(state.iterations()) * pages, benchmark::Counter::kIsRate);
  state.counters["time_per_page"] =
      benchmark::Counter(double(state.iterations()) * pages,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Lays the tape out into pictures; false (with the reason in state) when the
// start position was refused or the tape had fewer pages than it must.
bool Layout(benchmark::State& state, TapeDocument& doc, MessageRecorder& msgs,
            std::unique_ptr<PictureSink>& sink) {
  FontMeasurer measurer(TapeFont());
  PageLayout layout(measurer, msgs);
  layout.SetPaper(A4());
  TPrintOptions options;
  options.FontSize = 13;
  layout.SetOptions(options);
  if (layout.CheckMargins() != TMarginCheck::Ok) {
    state.SkipWithError("start position refused");
    return false;
  }
  sink = std::make_unique<PictureSink>(TapeFont());
  layout.LayoutTape(doc, *sink);
  // 50 lines a page at these settings: a tape of n rows needs n / 50 pages.
  if (layout.PageCount() < doc.LastUsedRow() / 50) {
    state.SkipWithError("too few pages");
    return false;
  }
  return true;
}

void BM_PrintToPdf(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TBenchDoc& d = Doc(rows);
  const QString path = TempDir().filePath(QStringLiteral("tape-%1.pdf").arg(rows));
  int pages = 0;
  for (auto _ : state) {
    std::unique_ptr<PictureSink> sink;
    if (!Layout(state, d.Doc, d.Msgs, sink))
      return;
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pages = static_cast<int>(sink->Pages().size());
    if (!PrintPages(writer, sink->Pages(), sink->Setup(), 1, pages, 1)) {
      state.SkipWithError("the PDF could not be written");
      return;
    }
  }
  SetCounters(state, rows, pages);
  state.counters["pdf_bytes"] = double(QFileInfo(path).size());
}

void BM_LayoutPictures(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TBenchDoc& d = Doc(rows);
  int pages = 0;
  for (auto _ : state) {
    std::unique_ptr<PictureSink> sink;
    if (!Layout(state, d.Doc, d.Msgs, sink))
      return;
    pages = static_cast<int>(sink->Pages().size());
  }
  SetCounters(state, rows, pages);
}

BENCHMARK(BM_PrintToPdf)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPictures)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvin::bench

int main(int argc, char** argv) {
  // Fonts need the graphical application; no screen is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  quorvin::MapDesignFonts();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
