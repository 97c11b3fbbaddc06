// Emergency copies: the store in its folder (one copy and one lock per running
// copy of the program, dead copies found and taken over, names from outside
// not followed), the keeper that writes the tape's copy after a change, the
// recovery of dead copies into the trash, and a writer really killed.
#include "core/recovery/recoverykeeper.h"
#include "core/recovery/recoverystore.h"

#include "core/documents/cp932text.h"
#include "core/tape/tapedocument.h"
#include "support/filefaults.h"
#include "support/freshtape.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvin::test {
namespace {

void EnsureApplication() {
  if (QCoreApplication::instance())
    return;
  static int argc = 1;
  static char name[] = "recovery_test";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv); // lives until the process ends
}

// Runs the event loop until done() holds; false after ten seconds.
bool WaitFor(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

// Runs the event loop for a while, so that any timer due by then has run.
void RunEvents(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A small calculation file as the tape writes it.
QByteArray CalcBytes(const QStringList& memo, const QString& keys) {
  FreshTape tape;
  tape.Doc.SetMemoLines(memo);
  for (const QChar c : keys)
    tape.Doc.SoftKey(c);
  return tape.Doc.BuildCalcFile();
}

TCopyInfo Info(const QString& fileName) {
  TCopyInfo info;
  info.FileName = fileName;
  info.Written = QDateTime(QDate(2026, 12, 15), QTime(19, 40, 5, 120));
  info.PosCode = 151;
  info.TopRow = 2;
  return info;
}

class Recovery : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  QTemporaryDir dir;
  const QString folder = dir.filePath("recovery");

  QStringList Names() const {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
  // A copy left by a program that died: written, then the lock let go.
  QString DeadCopy(const QByteArray& bytes, const TCopyInfo& info = Info({})) {
    RecoveryStore dead(folder);
    dead.Write(bytes, info);
    dead.Abandon();
    return dead.CopyPath();
  }
};

// ---- The store ------------------------------------------------------------------

TEST_F(Recovery, WritesTheCopyAndWhatItWasThenRemovesBoth) {
  RecoveryStore store(folder);
  ASSERT_TRUE(store.Active());
  EXPECT_EQ(QFileInfo(folder).permissions() & 0x0077, 0); // the user's only
  const QByteArray bytes = CalcBytes({"見積"}, "1500＋200＝");
  ASSERT_TRUE(store.Write(bytes, Info("/home/u/見積.csv")));

  EXPECT_EQ(FileBytes(store.CopyPath()), bytes);
  EXPECT_EQ(Names(),
            QStringList({store.Id() + ".csv", store.Id() + ".json", store.Id() + ".lock"}));
  TCopyInfo read;
  ASSERT_TRUE(RecoveryStore::ReadInfo(store.CopyPath(), read));
  EXPECT_EQ(read.FileName, "/home/u/見積.csv");
  EXPECT_EQ(read.Written, Info({}).Written);
  EXPECT_EQ(read.PosCode, 151);
  EXPECT_EQ(read.TopRow, 2);

  store.Remove();
  EXPECT_EQ(Names(), QStringList({store.Id() + ".lock"}));
}

TEST_F(Recovery, ARewriteReplacesTheCopyWhole) {
  RecoveryStore store(folder);
  ASSERT_TRUE(store.Write("first", Info({})));
  QFile old(store.CopyPath());
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  ASSERT_TRUE(store.Write("second, longer", Info({})));
  // The old file was never written into: a reader of it sees it whole.
  EXPECT_EQ(old.readAll(), "first");
  EXPECT_EQ(FileBytes(store.CopyPath()), "second, longer");
  EXPECT_EQ(Names().size(), 3); // no temporary file left beside it
}

TEST_F(Recovery, EachRunningCopyHasItsOwnCopyAndLock) {
  RecoveryStore a(folder);
  RecoveryStore b(folder);
  ASSERT_TRUE(a.Active() && b.Active());
  EXPECT_NE(a.Id(), b.Id());
  ASSERT_TRUE(a.Write("a", Info({})));
  ASSERT_TRUE(b.Write("b", Info({})));
  EXPECT_EQ(FileBytes(a.CopyPath()), "a");
  EXPECT_EQ(FileBytes(b.CopyPath()), "b");
  // Both run: neither's copy is the other's to take.
  EXPECT_TRUE(a.FindAbandoned().isEmpty());
  EXPECT_TRUE(b.FindAbandoned().isEmpty());

  a.Abandon();
  EXPECT_EQ(b.FindAbandoned(), QStringList{a.CopyPath()});
}

TEST_F(Recovery, ADeadCopyIsTakenOverAndOutlivesASecondCrash) {
  const QString path = DeadCopy("tape", Info("/home/u/a.csv"));
  auto second = std::make_unique<RecoveryStore>(folder);
  ASSERT_EQ(second->FindAbandoned(), QStringList{path});
  const QString adopted = second->Adopt(path);
  EXPECT_EQ(QFileInfo(adopted).fileName(), second->Id() + "-recovered-1.csv");
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_EQ(FileBytes(adopted), "tape");
  TCopyInfo info;
  ASSERT_TRUE(RecoveryStore::ReadInfo(adopted, info));
  EXPECT_EQ(info.FileName, "/home/u/a.csv");
  // Taken once only: a copy that comes too late finds nothing under the old name.
  EXPECT_TRUE(second->Adopt(path).isEmpty());

  RecoveryStore third(folder);
  EXPECT_TRUE(third.FindAbandoned().isEmpty()); // its new owner runs
  second.reset();                               // and dies too
  EXPECT_EQ(third.FindAbandoned(), QStringList{adopted});
}

TEST_F(Recovery, ACleanExitRemovesEveryFileOfItsCopy) {
  const QString path = DeadCopy("old");
  RecoveryStore store(folder);
  ASSERT_FALSE(store.Adopt(path).isEmpty());
  ASSERT_TRUE(store.Write("own", Info({})));
  RecoveryStore other(folder);
  ASSERT_TRUE(other.Write("other's", Info({})));

  store.RemoveAll();
  EXPECT_FALSE(store.Active());
  EXPECT_EQ(Names(),
            QStringList({other.Id() + ".csv", other.Id() + ".json", other.Id() + ".lock"}));
}

TEST_F(Recovery, LockFilesOfDeadCopiesGoAtTheNextStart) {
  RecoveryStore running(folder);
  const QString deadLock = folder + "/123-kz0-0000abcd.lock";
  ASSERT_FALSE(WriteFileBytes(deadLock, "").isEmpty());
  RecoveryStore next(folder);
  EXPECT_FALSE(QFileInfo::exists(deadLock));
  EXPECT_TRUE(QFileInfo::exists(folder + '/' + running.Id() + ".lock"));
}

TEST_F(Recovery, NamesInTheFolderAreNotFollowedOutOfIt) {
  RecoveryStore store(folder);
  const QString outside = WriteFileBytes(dir.filePath("outside.csv"), "mine");
  QFile::link(outside, folder + "/1-a-0000abcd.csv");  // a copy's name, but a link
  QDir(folder).mkdir("2-b-0000abcd.csv");              // a copy's name, but a folder
  WriteFileBytes(folder + "/notes.csv", "not a copy"); // not a copy's name
  WriteFileBytes(folder + "/3-c-0000abcd.csv.bak", "");

  EXPECT_TRUE(store.FindAbandoned().isEmpty());
  // A path given from elsewhere is not taken, even with a copy's name.
  const QString elsewhere = WriteFileBytes(dir.filePath("4-d-0000abcd.csv"), "theirs");
  EXPECT_TRUE(store.Adopt(elsewhere).isEmpty());
  EXPECT_TRUE(store.Adopt(folder + "/../4-d-0000abcd.csv").isEmpty());
  EXPECT_EQ(FileBytes(elsewhere), "theirs");
  EXPECT_EQ(FileBytes(outside), "mine");
  store.RemoveAll();
  EXPECT_EQ(FileBytes(outside), "mine");
}

TEST_F(Recovery, WithoutItsFolderTheStoreWritesNothing) {
  ASSERT_FALSE(WriteFileBytes(folder, "a file where the folder goes").isEmpty());
  RecoveryStore store(folder);
  EXPECT_FALSE(store.Active());
  EXPECT_FALSE(store.Write("x", Info({})));
  EXPECT_TRUE(store.FindAbandoned().isEmpty());
  EXPECT_EQ(FileBytes(folder), "a file where the folder goes");
}

TEST_F(Recovery, AFolderThatCannotBeUsedIsSaidAndNotUsed) {
  const struct {
    const char* Rule;
    std::function<void(const QString&)> Make;
  } cases[] = {
      {"a file in its place", [](const QString& f) { WriteFileBytes(f, "not a folder"); }},
      {"another user's folder",
       [](const QString& f) {
         QDir().mkpath(f);
         ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 12345, 12345), 0);
         ::chmod(QFile::encodeName(f).constData(), 0700);
       }},
      {"open to others' writing",
       [](const QString& f) {
         QDir().mkpath(f);
         ::chmod(QFile::encodeName(f).constData(), 0777);
       }},
      {"open to the group's writing",
       [](const QString& f) {
         QDir().mkpath(f);
         ::chmod(QFile::encodeName(f).constData(), 0770);
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    const QString f = dir.filePath(QStringLiteral("bad%1").arg(++n));
    c.Make(f);
    const QStringList before =
        QDir(f).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    FreshTape tape;
    RecoveryKeeper keeper(tape.Doc, f, 20);
    EXPECT_FALSE(keeper.Store().Active());
    EXPECT_FALSE(keeper.Store().Problem().isEmpty());
    TrashRecorder trash;
    const std::optional<TMsgRecord> msg = keeper.RecoverInto(trash);
    ASSERT_TRUE(msg); // said even with nothing to recover
    EXPECT_EQ(msg->Kind, TMsgKind::mkError);
    EXPECT_EQ(msg->Buttons, mbOK | mbHelp);
    EXPECT_EQ(msg->HelpContext, kHelpRecovery);
    EXPECT_EQ(msg->Text,
              texts::RecoveryUnusable(keeper.Store().Folder(), keeper.Store().Problem()));
    EXPECT_TRUE(msg->Text.contains(f));
    tape.Doc.SoftKey(u'7');
    keeper.Flush();
    EXPECT_EQ(QDir(f).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
  }
  // The folder the store makes itself is fine.
  RecoveryStore good(folder);
  EXPECT_TRUE(good.Active());
  EXPECT_TRUE(good.Problem().isEmpty());
}

TEST_F(Recovery, ACopyThatCannotBeReadNeverStopsTheStartAndCanBeSetAside) {
  const QString huge = DeadCopy("stands for a copy too large to hold");
  const QString good = DeadCopy(CalcBytes({"memo"}, "5＋5＝"));
  const QString tooBig = DeadCopy("");
  ASSERT_EQ(::truncate(QFile::encodeName(tooBig).constData(), kMaxFileBytes + 1), 0); // sparse
  auto reader = [&](const QString& path, const TCopyInfo& info, TTrashCalc& calc,
                    QString& reason) -> bool {
    if (path == huge)
      throw std::bad_alloc();
    return ReadCopy(path, info, calc, reason);
  };
  FreshTape tape;
  RecoveryKeeper keeper(tape.Doc, folder, 20);
  TrashRecorder trash;
  const TRecoveryOutcome outcome = RecoverAbandoned(keeper.Store(), trash, reader);
  EXPECT_EQ(outcome.Restored, 1);
  ASSERT_EQ(outcome.UnreadablePaths, QStringList({huge, tooBig}));
  EXPECT_EQ(outcome.Unreadable.size(), 2);
  const std::optional<TMsgRecord> msg = RecoveryMessage(outcome);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->Buttons, mbYes | mbNo | mbHelp);
  EXPECT_TRUE(msg->Text.endsWith(texts::RecoverySetAside));

  // Set aside, never removed: the next start does not meet them again.
  for (const QString& path : outcome.UnreadablePaths) {
    const QString aside = keeper.Store().SetAside(path);
    ASSERT_EQ(aside, folder + "/set-aside/" + QFileInfo(path).fileName());
    EXPECT_FALSE(QFileInfo::exists(path));
  }
  EXPECT_EQ(FileBytes(folder + "/set-aside/" + QFileInfo(huge).fileName()),
            "stands for a copy too large to hold");
  EXPECT_EQ(QFileInfo(folder + "/set-aside/" + QFileInfo(tooBig).fileName()).size(),
            kMaxFileBytes + 1);
  RecoveryStore next(folder);
  TrashRecorder again;
  const TRecoveryOutcome later = RecoverAbandoned(next, again);
  EXPECT_TRUE(later.Unreadable.isEmpty());
  EXPECT_FALSE(RecoveryMessage(later));
}

TEST_F(Recovery, TemporariesOfKilledWritersGoAtTheNextStart) {
  QDir().mkpath(folder);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  const auto make = [&](const QString& name, bool old) {
    const QString path = WriteFileBytes(folder + '/' + name, QByteArray(4096, 'x'));
    if (old) {
      const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
      ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
    }
    return path;
  };
  const QString stale = make(".quorvin-0000abcd.tmp", true);
  const QString held = make(".quorvin-1111abcd.tmp", true);
  const QString fresh = make(".quorvin-2222abcd.tmp", false);
  const QString other = make(".quorvin-notmine.tmp", true);
  const QString outside = WriteFileBytes(dir.filePath("outside"), "mine");
  QFile::link(outside, folder + "/.quorvin-3333abcd.tmp");
  const int fd = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_SH), 0); // a live writer's

  RecoveryStore store(folder);
  ASSERT_TRUE(store.Active());
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_TRUE(QFileInfo::exists(held));
  EXPECT_TRUE(QFileInfo::exists(fresh));
  EXPECT_TRUE(QFileInfo::exists(other));
  EXPECT_TRUE(QFileInfo(folder + "/.quorvin-3333abcd.tmp").isSymLink());
  EXPECT_EQ(FileBytes(outside), "mine");
  ::close(fd);
}

// ---- Recovery into the trash ------------------------------------------------------

TEST_F(Recovery, ADeadCopyBecomesACalculationGroupThatTellsWhatItWas) {
  DeadCopy(CalcBytes({"見積", ""}, "1500＋200＝"), Info("/home/u/見積.csv"));
  RecoveryStore store(folder);
  TrashRecorder trash;
  const TRecoveryOutcome outcome = RecoverAbandoned(store, trash);

  EXPECT_EQ(outcome.Restored, 1);
  EXPECT_TRUE(outcome.Unreadable.isEmpty());
  ASSERT_EQ(trash.Entries().size(), 1u);
  const TTrashCalc& calc = trash.Entries()[0].Calc;
  EXPECT_EQ(trash.Entries()[0].State, nsTrashAC);
  EXPECT_EQ(calc.MemoLines, QStringList({"見積", ""}));
  ASSERT_EQ(calc.RowCount, 3);
  ASSERT_EQ(calc.Rows.size(), 3u);
  const QString texts[3][2] = {{"　", "1500"}, {"＋", "200"}, {"＝", "1700"}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(calc.Rows[r].Row, r + 1);
    EXPECT_EQ(calc.Rows[r].Label, texts[r][0]);
    EXPECT_EQ(calc.Rows[r].Number, texts[r][1]);
    EXPECT_EQ(calc.Rows[r].Left, "");
  }
  EXPECT_EQ(calc.PosCode, 151);
  EXPECT_EQ(calc.TopRow, 2);
  EXPECT_EQ(calc.Note, "見積.csv（12/15 19:40 の控え）");
  // Kept under this copy's id until its clean exit.
  ASSERT_EQ(store.Adopted().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(store.Adopted()[0]));
  EXPECT_TRUE(store.FindAbandoned().isEmpty());
}

TEST_F(Recovery, AnUntitledCopyWithoutItsSideFileStillComesBack) {
  const QString path = DeadCopy(CalcBytes({}, "7×6＝"));
  QFile::remove(path.chopped(4) + ".json");
  RecoveryStore store(folder);
  TrashRecorder trash;
  EXPECT_EQ(RecoverAbandoned(store, trash).Restored, 1);
  ASSERT_EQ(trash.Entries().size(), 1u);
  EXPECT_TRUE(trash.Entries()[0].Calc.Note.startsWith("無題（"));
  EXPECT_EQ(trash.Entries()[0].Calc.PosCode, 250);
}

TEST_F(Recovery, APositionIsKeptOnlyWhereTheTapeHasThatRow) {
  const QString path = WriteFileBytes(dir.filePath("copy.csv"), CalcBytes({}, "1＋2＋3＝"));
  const struct {
    const char* Rule;
    int Pos, Top, WantPos, WantTop;
  } cases[] = {
      {"the calculator row on a used row is kept", 151, 2, 151, 2},
      {"a number being typed is kept", 52, 1, 52, 1},
      {"after the last row is the default", 250, 1, 250, 1},
      {"a row past the tape falls back", 160, 1, 250, 1},
      {"a top row past the tape falls back", 150, 9, 250, 1},
      {"a far top row falls back", 150, 2000000000, 250, 1},
      {"a code out of range falls back", 20, 1, 250, 1},
      {"a top row of 0 falls back", 150, 0, 250, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    TCopyInfo info;
    info.PosCode = c.Pos;
    info.TopRow = c.Top;
    TTrashCalc calc;
    QString reason;
    ASSERT_TRUE(ReadCopy(path, info, calc, reason));
    EXPECT_EQ(calc.PosCode, c.WantPos);
    EXPECT_EQ(calc.TopRow, c.WantTop);
  }
}

TEST_F(Recovery, AnUnreadableCopyIsReportedAndLeftWhereItIs) {
  const QString broken = DeadCopy("<Quorvin作成>,,,\r\nnot the rest\r\n");
  DeadCopy(CalcBytes({"memo"}, "5＋5＝"));
  RecoveryStore store(folder);
  TrashRecorder trash;
  const TRecoveryOutcome outcome = RecoverAbandoned(store, trash);

  EXPECT_EQ(outcome.Restored, 1);
  ASSERT_EQ(outcome.Unreadable.size(), 1);
  EXPECT_TRUE(outcome.Unreadable[0].startsWith(QFileInfo(broken).fileName() + "（"));
  EXPECT_TRUE(QFileInfo::exists(broken));
  const std::optional<TMsgRecord> msg = RecoveryMessage(outcome);
  ASSERT_TRUE(msg);
  // It offers to set the copy aside.
  EXPECT_EQ(msg->Kind, TMsgKind::mkConfirmation);
  EXPECT_EQ(msg->Buttons, mbYes | mbNo | mbHelp);
  EXPECT_EQ(msg->HelpContext, kHelpRecovery);
  EXPECT_TRUE(msg->Text.startsWith(texts::RecoveredCalcs(1) + "\n\n" + texts::RecoveryUnreadable +
                                   "\n" + store.Folder() + "\n" + outcome.Unreadable[0]));

  // Neither taken over nor removed by a clean exit: the next start says so again.
  store.RemoveAll();
  EXPECT_TRUE(QFileInfo::exists(broken));
  RecoveryStore next(folder);
  TrashRecorder again;
  EXPECT_EQ(RecoverAbandoned(next, again).Unreadable.size(), 1);
  EXPECT_TRUE(again.Entries().empty());
}

TEST_F(Recovery, TheMessageCountsTheCopiesAndNothingFoundSaysNothing) {
  EXPECT_FALSE(RecoveryMessage(TRecoveryOutcome{}));
  const std::optional<TMsgRecord> msg = RecoveryMessage(TRecoveryOutcome{2, {}, folder});
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->Kind, TMsgKind::mkInformation);
  EXPECT_EQ(msg->Text, "前回正しく終了しなかったときの、保存していない計算を2件、"
                       "データセンターのゴミ箱に移しました。\n"
                       "ゴミ箱は 編集 → 元に戻す、または Ctrl+Z で開きます。\n"
                       "ゴミ箱でその計算を選んで「全体を戻す」を押すと、表に戻せます。");
  EXPECT_EQ(msg->HelpContext, 1400);
  EXPECT_EQ(msg->Buttons, mbOK | mbHelp);
}

TEST_F(Recovery, AnEmptyCopyIsTakenOverButNotPutInTheTrash) {
  DeadCopy(CalcBytes({}, ""));
  RecoveryStore store(folder);
  TrashRecorder trash;
  EXPECT_EQ(RecoverAbandoned(store, trash).Restored, 0);
  EXPECT_TRUE(trash.Entries().empty());
  EXPECT_EQ(store.Adopted().size(), 1);
}

// ---- The keeper ---------------------------------------------------------------

TEST_F(Recovery, TheKeeperCopiesAChangedTapeAfterTheDelayWithoutTouchingIt) {
  FreshTape tape;
  RecoveryKeeper keeper(tape.Doc, folder, 20);
  const QString copy = keeper.Store().CopyPath();
  for (const QChar c : QStringLiteral("1500＋2"))
    tape.Doc.SoftKey(c);
  EXPECT_FALSE(QFileInfo::exists(copy)); // not before the delay
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));
  EXPECT_EQ(FileBytes(copy), tape.Doc.CalcFileSnapshot());
  EXPECT_EQ(tape.Doc.Typed(), "2");

  // A memo pane change is a change too.
  tape.Doc.SetMemoLines({"追記"});
  ASSERT_TRUE(WaitFor([&] { return FileBytes(copy) == tape.Doc.CalcFileSnapshot(); }));
  EXPECT_TRUE(FileBytes(copy).contains(EncodeAnsi(u"追記")));

  // Saved: no copy at once, and none after the delay.
  const QString saved = dir.filePath("saved.csv");
  ASSERT_TRUE(tape.Doc.WriteCalcFile(saved));
  tape.Doc.SetFileName(saved);
  tape.Doc.SetDocState(TDocState::dsSaved);
  EXPECT_FALSE(QFileInfo::exists(copy));
  RunEvents(200); // well past the delay
  EXPECT_FALSE(QFileInfo::exists(copy));

  // Changed again: the copy names the tape's file.
  tape.Doc.SoftKey(u'＝');
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));
  TCopyInfo info;
  ASSERT_TRUE(RecoveryStore::ReadInfo(copy, info));
  EXPECT_EQ(info.FileName, saved);
  keeper.CleanExit();
  EXPECT_TRUE(Names().isEmpty());
}

// However steadily the user types, a copy is written within the longest wait.
TEST_F(Recovery, SteadyTypingStillGetsACopy) {
  FreshTape tape;
  RecoveryKeeper keeper(tape.Doc, folder, 200, nullptr, 600);
  const QString copy = keeper.Store().CopyPath();
  bool copiedWhileTyping = false;
  for (int i = 0; i < 40 && !copiedWhileTyping; ++i) { // a key every 50 ms for 2 s
    tape.Doc.SoftKey(QChar(u'1' + i % 9));
    RunEvents(50);
    copiedWhileTyping = QFileInfo::exists(copy);
  }
  EXPECT_TRUE(copiedWhileTyping);
  ASSERT_TRUE(WaitFor([&] { return !keeper.Writing(); }));
  keeper.Flush();
  EXPECT_EQ(FileBytes(copy), tape.Doc.CalcFileSnapshot());
}

// The text of an open memo-cell editor is in the copy as a save would write
// it; the tape itself does not get it, and each edit is a change.
TEST_F(Recovery, TheCopyHoldsTheOpenMemoEditorsText) {
  FreshTape tape;
  RecoveryKeeper keeper(tape.Doc, folder, 20);
  TPendingCell editor{1, 3, "交通費"};
  bool open = true;
  keeper.SetPendingCellSource([&](TPendingCell& cell) {
    cell = editor;
    return open;
  });
  for (const QChar c : QStringLiteral("100＋200＝"))
    tape.Doc.SoftKey(c);
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(keeper.Store().CopyPath()); }));
  ASSERT_TRUE(WaitFor([&] { return !keeper.Writing(); }));
  const auto recovered = [&] {
    TTrashCalc calc;
    QString reason;
    EXPECT_TRUE(ReadCopy(keeper.Store().CopyPath(), TCopyInfo{}, calc, reason))
        << qPrintable(reason);
    return calc;
  };
  EXPECT_EQ(recovered().Rows.at(2).Left, "交通費");
  EXPECT_EQ(tape.Doc.MemoCell(1, 3), "");

  // Typing on in the editor (the tape signals nothing) reaches the copy.
  editor.Text = "交通費と宿泊費";
  keeper.NoteChange();
  ASSERT_TRUE(WaitFor(
      [&] { return FileBytes(keeper.Store().CopyPath()).contains(EncodeAnsi(u"宿泊費")); }));
  // A memo on a row past the last one makes the copy that long.
  editor = TPendingCell{3, 4, "右"};
  keeper.Flush();
  const TTrashCalc calc = recovered();
  ASSERT_EQ(calc.RowCount, 4);
  EXPECT_EQ(calc.Rows[3].Right, "右");
  EXPECT_EQ(calc.Rows[2].Left, "");
  open = false;
  keeper.Flush();
  EXPECT_EQ(FileBytes(keeper.Store().CopyPath()), tape.Doc.CalcFileSnapshot());
}

// A tape with all a copy must carry: memo pane lines, memos in both columns
// (quoted ones too), labels and memos the code page cannot write and a number
// still being typed. rows: how long it is.
void FillForCopy(TapeDocument& doc, int rows) {
  doc.SetMemoLines({"見積", "€ と 😀", "a,b"});
  const QString labels[] = {"＋", "－", "M😀", "＋€%", "×", "＋"};
  doc.SetRowFromText("　", "1500", 1);
  for (int r = 2; r < rows; ++r)
    doc.SetRowFromText(labels[r % 6], r % 6 == 2 ? QString() : QString::number(r), r);
  doc.SetRowFromText("＝", "", rows);
  for (int r = 1; r <= rows; r += 7)
    doc.SetMemoCell(r % 2 ? 1 : 3, r, r % 3 ? QStringLiteral("交通費") : QStringLiteral("€\"x\""));
  doc.Recalc();
  doc.SetCurrentCell(2, rows + 1);
  for (const QChar c : QStringLiteral("12.5"))
    doc.EnterDigit(c);
}

// What the keeper writes on its own thread is, byte for byte, what the tape
// gives as its file at the moment the copy is taken, the open memo editor's
// text included; and the tape goes on unchanged.
TEST_F(Recovery, TheCopyWrittenInTheBackgroundIsTheTapesSnapshot) {
  FreshTape tape;
  FillForCopy(tape.Doc, 60);
  for (const TPendingCell& editor :
       {TPendingCell{1, 5, "宿泊費😀"}, TPendingCell{3, 61, "右の€"}, TPendingCell{1, 2, ""}}) {
    SCOPED_TRACE(qPrintable(editor.Text));
    RecoveryKeeper keeper(tape.Doc, folder, 20);
    keeper.SetPendingCellSource([&](TPendingCell& cell) {
      cell = editor;
      return true;
    });
    const QByteArray before = tape.Doc.CalcFileSnapshot(&editor);
    keeper.Flush();
    EXPECT_EQ(FileBytes(keeper.Store().CopyPath()), before);
    EXPECT_TRUE(before.contains(EncodeAnsi(editor.Text)));
    EXPECT_TRUE(before.contains(EncodeAnsi(u",M??,")));
    EXPECT_TRUE(before.contains(EncodeAnsi(u"\"?\"\"x\"\"\"")));
    EXPECT_TRUE(before.contains(",12.5,"));
    EXPECT_EQ(tape.Doc.Typed(), "12.5");
    EXPECT_EQ(tape.Doc.MemoCell(editor.Col, editor.Row), "");
    EXPECT_EQ(tape.Doc.CalcFileSnapshot(&editor), before);
    keeper.CleanExit();
  }
}

// What the copy is made of is the tape as it was when the copy was taken:
// whatever happens to the tape while the copy is written out does not reach it.
TEST_F(Recovery, AChangeAfterTheCopyIsTakenDoesNotReachIt) {
  FreshTape tape;
  FillForCopy(tape.Doc, 40);
  const TPendingCell editor{3, 8, "編集中"};
  const QByteArray taken = tape.Doc.CalcFileSnapshot(&editor);
  const TCalcFileSource source = tape.Doc.CalcFileSource(&editor);
  const auto change = [](TapeDocument& doc) {
    doc.SetMemoLines({"変えた"});
    doc.SetMemoCell(1, 1, "変えた");
    doc.SetMemoCell(3, 8, "変えた");
    doc.SetRowFromText("－", "9", 3);
    doc.EnterDigit(u'7');
    doc.SoftKey(u'＝');
    doc.ClearAll();
  };
  change(tape.Doc);
  ASSERT_NE(tape.Doc.CalcFileSnapshot(&editor), taken);
  EXPECT_EQ(source.Bytes(), taken);

  // The same through the keeper, the tape changed as soon as the writer has
  // started: a long tape keeps the writer busy while it changes.
  FreshTape big;
  FillForCopy(big.Doc, 100000);
  RecoveryKeeper keeper(big.Doc, folder, 0, nullptr, 0);
  QByteArray expected;
  bool changed = false;
  keeper.SetPendingCellSource([&](TPendingCell& cell) {
    cell = editor;
    if (expected.isEmpty()) {
      expected = big.Doc.CalcFileSnapshot(&editor);
      // Runs once the writer is under way; unannounced, so that the keeper
      // does not start another copy of its own.
      QTimer::singleShot(0, [&] {
        const QSignalBlocker quiet(&big.Doc);
        change(big.Doc);
        changed = true;
      });
    }
    return true;
  });
  big.Doc.EnterDigit(u'3');
  ASSERT_TRUE(WaitFor([&] { return changed && !keeper.Writing(); }));
  RunEvents(20); // the writer's end is announced
  EXPECT_EQ(FileBytes(keeper.Store().CopyPath()), expected);
  keeper.CleanExit();
}

// ---- A real crash ---------------------------------------------------------------

TEST_F(Recovery, AKilledWritersCopyIsFoundOnlyOnceItHasDied) {
  QProcess writer;
  writer.start(QStringLiteral(QUORVIN_RECOVERY_WRITER), {folder});
  ASSERT_TRUE(writer.waitForStarted());
  ASSERT_TRUE(WaitFor([&] { return writer.canReadLine() || writer.state() != QProcess::Running; }));
  const QString path = QString::fromLocal8Bit(writer.readLine()).trimmed();
  ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
  const QByteArray bytes = FileBytes(path);

  RecoveryStore store(folder);
  TrashRecorder trash;
  // Its lock is held: the running writer's copy is not touched.
  EXPECT_TRUE(store.FindAbandoned().isEmpty());
  EXPECT_EQ(RecoverAbandoned(store, trash).Restored, 0);
  EXPECT_EQ(FileBytes(path), bytes);

  ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
  ASSERT_TRUE(writer.waitForFinished());
  ASSERT_EQ(store.FindAbandoned(), QStringList{path});
  EXPECT_EQ(RecoverAbandoned(store, trash).Restored, 1);
  ASSERT_EQ(trash.Entries().size(), 1u);
  const TTrashCalc& calc = trash.Entries()[0].Calc;
  EXPECT_EQ(calc.MemoLines, QStringList{"落ちる前"});
  ASSERT_EQ(calc.Rows.size(), 3u);
  EXPECT_EQ(calc.Rows[2].Number, "1700");
  EXPECT_TRUE(calc.Note.startsWith("無題（"));
}

} // namespace
} // namespace quorvin::test
