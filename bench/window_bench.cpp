// The window's share of a keystroke: typing "7" then "=" at the end of a
// 100k-row tape shown in a real MainWindow (offscreen), through the grid's
// key handling, each key followed by the events it caused (the grid's repaint
// among them, as the event loop does it: one paint of what the key dirtied),
// beside the same pair through the TapeController of a document that has no
// window. A "＝" pair costs one Recalc of the tape either way; what the window
// adds (model signals, current-cell sync, painting the visible rows) should
// not grow with the tape. A third case scrolls the grid a page and repaints.
// Every timed case checks that the grid really was painted, so a paint that
// did not happen cannot pass for a fast one.
//
// The rows a pair adds are taken off again outside the timing, as in
// keystroke_bench.cpp, so every pair starts from the same tape.
#include "bench/tapegen.h"

#include "core/decimal/decimalsettings.h"
#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapecontroller.h"
#include "ui/main/mainwindow.h"
#include "ui/tape/tapeview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Under `valgrind --tool=callgrind --collect-atstart=no` only the timed pairs
// are counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QUORVIN_TOGGLE_COLLECT CALLGRIND_TOGGLE_COLLECT
#else
#define QUORVIN_TOGGLE_COLLECT
#endif

#include <map>
#include <memory>
#include <string>

namespace quorvin::bench {
namespace {

// A tape and the place its typing starts: the calculator cell after the last
// calculator row.
struct TTapeEnd {
  TapeDocument* Doc = nullptr;
  int Last = 0;
  std::string Error;
};

void Place(TTapeEnd& t, int shown) {
  t.Error = PlaceAfterLastRow(*t.Doc, shown == 0, t.Last);
}

// Takes the pair's two rows off and puts the current cell back after the last
// row. False when the pair did not leave a start row and a "＝ 7" row.
bool CleanUp(TTapeEnd& t, int shown) {
  const TCalcRow& answer = t.Doc->Rec(t.Last + 2);
  const bool answered = answer.Cmd == cmdEqual && answer.Value == 7;
  return TakeTypedRowsOff(*t.Doc, t.Last, 2, shown == 0) && answered;
}

// The core alone: a document, its controller, no window.
struct TCoreCase {
  TBenchDoc Tape;
  MemoryClipboard Clipboard;
  TrashRecorder Trash;
  TapeController Ctrl{Tape.Doc, Clipboard, Trash, Tape.Msgs};
  TTapeEnd End;
};

TCoreCase& Core(int rows) {
  static std::map<int, std::unique_ptr<TCoreCase>> cache;
  auto& slot = cache[rows];
  if (!slot) {
    slot = std::make_unique<TCoreCase>();
    FillTape(slot->Tape.Doc, GenerateTape(rows));
    slot->End.Doc = &slot->Tape.Doc;
    Place(slot->End, int(slot->Tape.Msgs.Messages().size()));
  }
  return *slot;
}

// Counts the paint events of one widget.
struct TPaintCounter : QObject {
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      ++Paints;
    return false;
  }
};

// A shown main window with its settings in a temporary folder, the message
// boxes recorded and the save question answered No.
struct TWindowCase {
  TPaintCounter GridPaints;
  QTemporaryDir Dir;
  MessageRecorder Quiet;
  DecimalSettings Decimal{Quiet};
  QStringList Shown;
  std::unique_ptr<MainWindow> Win;
  TTapeEnd End;

  explicit TWindowCase(int rows) {
    Decimal.FLookUpPresets = false;
    TMainWindowEnv env;
    env.OpenSettings = [this] {
      return std::make_unique<SettingsStore>(Dir.filePath(QStringLiteral("settings.ini")));
    };
    env.AskOpenPaths = [](const QString&) { return QStringList(); };
    env.AskSaveAsPath = [](const QString&, const QString&) { return QString(); };
    env.AskSave = [](const QString&, const QString&, const QString&) { return SavePrompt::No; };
    env.DocumentsFolder = Dir.path();
    env.RecoveryFolder = Dir.filePath(QStringLiteral("recovery"));
    env.ShowMsg = [this](const TMsgRecord& m) {
      Shown << m.Text;
      return mbOK;
    };
    Win = std::make_unique<MainWindow>(Decimal, std::move(env));
    Win->resize(900, 700);
    Win->show();
    Win->Grid()->setFocus();
    QCoreApplication::processEvents();
    FillTape(Win->Doc(), GenerateTape(rows));
    End.Doc = &Win->Doc();
    Place(End, int(Shown.size()));
    Win->Grid()->viewport()->installEventFilter(&GridPaints);
    Settle();
  }
  ~TWindowCase() {
    if (Win)
      Win->Doc().SetDocState(TDocState::dsSaved); // no close question
  }
  // What the event loop does after a key: the pending events, the update
  // requests among them; then, with nothing left to do, what it does before
  // it waits (aboutToBlock: the window refreshes its actions' enabling) and
  // the events that causes. processEvents() alone never waits, so the wait
  // is asked for with one event posted to end it at once. False when the
  // grid was not painted.
  bool Settle() {
    const int before = GridPaints.Paints;
    QCoreApplication::processEvents();
    QCoreApplication::postEvent(&Wake, new QEvent(QEvent::User));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return GridPaints.Paints > before;
  }
  QObject Wake;
};

// Emptied by main while the application still exists.
std::map<int, std::unique_ptr<TWindowCase>>& Windows() {
  static std::map<int, std::unique_ptr<TWindowCase>> cache;
  return cache;
}

// One window at a time, as the program has: a second window's idle work and
// memory would be counted against the first.
TWindowCase& Window(int rows) {
  auto& windows = Windows();
  for (auto it = windows.begin(); it != windows.end();)
    it = it->first == rows ? std::next(it) : windows.erase(it);
  auto& slot = windows[rows];
  if (!slot)
    slot = std::make_unique<TWindowCase>(rows);
  return *slot;
}

void SetPerPair(benchmark::State& state, const TTapeEnd& t) {
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["rows"] = t.Last;
  state.counters["time_per_pair"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SendKey(QWidget* target, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

enum class TUntil { Painted, Handled };

// "7", "=" as key events to the grid, each followed (Painted) by the events it
// caused, the window's update requests among them, which paint the grid.
// Handled stops when the grid has handled the keys and leaves the rest to the
// clean-up, to tell the key handling from what follows it.
void BM_WindowDigitEqual(benchmark::State& state, TUntil until) {
  TWindowCase& w = Window(int(state.range(0)));
  if (!w.End.Error.empty()) {
    state.SkipWithError(w.End.Error.c_str());
    return;
  }
  TapeView* grid = w.Win->Grid();
  for (auto _ : state) {
    QUORVIN_TOGGLE_COLLECT;
    SendKey(grid, Qt::Key_7, QStringLiteral("7"));
    bool painted = until != TUntil::Painted || w.Settle();
    SendKey(grid, Qt::Key_Equal, QStringLiteral("="));
    painted = (until != TUntil::Painted || w.Settle()) && painted;
    QUORVIN_TOGGLE_COLLECT;
    state.PauseTiming();
    const bool ok = CleanUp(w.End, int(w.Shown.size()));
    w.Settle();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the typed rows are not what was typed");
      return;
    }
    if (!painted) {
      state.SkipWithError("the keys did not repaint the grid");
      return;
    }
  }
  SetPerPair(state, w.End);
}

// The whole grid repainted through the event loop with nothing changed: the
// part of a window pair that does not depend on the typing.
void BM_WindowRepaint(benchmark::State& state) {
  TWindowCase& w = Window(int(state.range(0)));
  if (!w.End.Error.empty()) {
    state.SkipWithError(w.End.Error.c_str());
    return;
  }
  QWidget* viewport = w.Win->Grid()->viewport();
  for (auto _ : state) {
    viewport->update();
    if (!w.Settle()) {
      state.SkipWithError("the grid was not repainted");
      return;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["rows"] = w.End.Last;
}

// The same pair through the controller of a document without a window.
void BM_CoreDigitEqual(benchmark::State& state) {
  TCoreCase& c = Core(int(state.range(0)));
  if (!c.End.Error.empty()) {
    state.SkipWithError(c.End.Error.c_str());
    return;
  }
  for (auto _ : state) {
    QUORVIN_TOGGLE_COLLECT;
    c.Ctrl.GridChar(u'7');
    c.Ctrl.GridChar(u'=');
    benchmark::ClobberMemory();
    QUORVIN_TOGGLE_COLLECT;
    state.PauseTiming();
    const bool ok = CleanUp(c.End, int(c.Tape.Msgs.Messages().size()));
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the typed rows are not what was typed");
      return;
    }
  }
  SetPerPair(state, c.End);
}

// One page down (the visible rows) and a repaint; at the bottom the scroll
// starts again from the top, outside the timing.
void BM_WindowScrollPage(benchmark::State& state) {
  TWindowCase& w = Window(int(state.range(0)));
  if (!w.End.Error.empty()) {
    state.SkipWithError(w.End.Error.c_str());
    return;
  }
  TapeView* grid = w.Win->Grid();
  QScrollBar* bar = grid->verticalScrollBar();
  const int page = bar->pageStep();
  if (page <= 0 || bar->maximum() < 10 * page) {
    state.SkipWithError("the grid does not scroll");
    return;
  }
  bar->setValue(0);
  w.Settle();
  for (auto _ : state) {
    if (bar->value() + page > bar->maximum()) {
      state.PauseTiming();
      bar->setValue(0);
      w.Settle();
      state.ResumeTiming();
    }
    bar->setValue(bar->value() + page);
    if (!w.Settle()) {
      state.SkipWithError("the scrolled grid was not repainted");
      return;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["rows"] = w.End.Last;
  state.counters["page_rows"] = page;
  bar->setValue(bar->maximum());
  w.Settle();
}

BENCHMARK(BM_CoreDigitEqual)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowDigitEqual, painted, TUntil::Painted)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WindowDigitEqual, handled, TUntil::Handled)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowRepaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowScrollPage)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvin::bench

int main(int argc, char** argv) {
  // Before the application exists: the window is shown on no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quorvin::bench::Windows().clear();
  return 0;
}
