// Emergency copies as the user meets them: a changed tape is copied a moment
// after typing, a window that ends without closing (as in a crash) leaves the
// copy, and the next window puts it into the trash, says so once, and
// "全体を戻す" brings the tape back. Saving and a clean exit leave no copy.
#include "core/commands/filecommands.h"
#include "core/recovery/recoverykeeper.h"
#include "core/tape/tapetexts.h"
#include "ui/datacenter/datacenterwindow.h"
#include "ui/datacenter/dctreeview.h"

#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

using namespace quorvin;

class RecoveryTest : public WindowFixture {
  Q_OBJECT

  QString CopyPath() { return FWin->Recovery().Store().CopyPath(); }
  QByteArray CopyBytes() {
    QFile copy(CopyPath());
    return copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
  }
  QStringList Files() {
    return QDir(FRecoveryFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // The window goes without closing, as when the program is killed: its lock
  // goes with it, its files stay.
  void Crash() {
    FShown.clear();
    NewWindow();
  }

private slots:
  void initTestCase() { FRecoveryDelay = 20; }
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void aTapeLeftByACrashComesBackFromTheTrash() {
    QTest::keyClicks(Grid(), "15+20");
    QTRY_VERIFY(QFile::exists(CopyPath()));
    QFile copy(CopyPath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), Doc().CalcFileSnapshot());
    QCOMPARE(Doc().Typed(), QString("20")); // the copy left the typing alone
    QCOMPARE(FShown, QStringList());

    Crash();
    QTRY_COMPARE(FShown, QStringList{texts::RecoveredCalcs(1)});
    const DcTree& trash = FWin->Trash().Tree();
    QCOMPARE(trash.RootCount(), 1);
    QCOMPARE(trash.Root(0).State, int(nsTrashAC));
    // The two rows; an empty memo pane has no lines.
    QVERIFY2(trash.Root(0).Label.startsWith(" 2 行　無題（"), qPrintable(trash.Root(0).Label));
    QCOMPARE(Doc().LastUsedRow(), 0);

    FWin->ShowDataCenter(DataCenterWindow::TrashTab);
    FWin->DataCenter()->TrashTree()->ShowNode(trash.IndexOf(0));
    Idle();
    QAction* restore = FWin->DataCenter()->Action("ActDInpFile");
    QVERIFY(restore->isEnabled());
    restore->trigger();
    QCOMPARE(Doc().Label(1), QString("　"));
    QCOMPARE(Number(Doc(), 1), QString("15"));
    QCOMPARE(Doc().Label(2), QString("＋"));
    QCOMPARE(Number(Doc(), 2), QString("20"));
    QCOMPARE(Doc().FileName(), texts::Untitled);
    QVERIFY(Doc().Unsaved());
    QTRY_VERIFY(QFile::exists(CopyPath()));
    // Kept under this window's copy until its clean exit: a second crash
    // loses nothing.
    Crash();
    QTRY_COMPARE(FShown, QStringList{texts::RecoveredCalcs(2)});
  }

  // A memo typed into a cell and not yet entered is in the copy, and the
  // editor stays open with its caret where it was.
  void anOpenMemoEditorsTextIsInTheCopy() {
    QTest::keyClicks(Grid(), "100+200");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTRY_VERIFY(QFile::exists(CopyPath()));
    QTest::keyClick(Grid(), Qt::Key_Left);
    QCOMPARE(Doc().CurCol(), 1);
    const int row = Doc().CurRow();
    QTest::keyClick(Grid(), 't'); // opens the cell's editor
    QTRY_VERIFY(Grid()->GridEditorFocused());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "axi");
    editor->setCursorPosition(2);
    QTRY_VERIFY(CopyBytes().contains("taxi,"));
    QVERIFY(Grid()->GridEditorFocused());
    QCOMPARE(QApplication::focusWidget(), editor);
    QCOMPARE(editor->text(), QString("taxi"));
    QCOMPARE(editor->cursorPosition(), 2);
    QCOMPARE(Doc().MemoCell(1, row), QString()); // the tape gets it on Enter only

    Crash();
    QTRY_COMPARE(FShown, QStringList{texts::RecoveredCalcs(1)});
    FWin->ShowDataCenter(DataCenterWindow::TrashTab);
    FWin->DataCenter()->TrashTree()->ShowNode(FWin->Trash().Tree().IndexOf(0));
    Idle();
    FWin->DataCenter()->Action("ActDInpFile")->trigger();
    QCOMPARE(Doc().MemoCell(1, row), QString("taxi"));
  }

  // The copy of a named file goes back under that name; saving there asks
  // first, since the file may have changed since.
  void aRecoveredNamedTapeGoesBackUnderItsName() {
    const QString path = FDir.filePath("named.csv");
    FSaveAnswer = path;
    QTest::keyClicks(Grid(), "5+");
    Trigger("ActFileSaveAs");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    QTest::keyClicks(Grid(), "6");
    QTRY_VERIFY(QFile::exists(CopyPath()));

    Crash();
    QTRY_COMPARE(FShown.size(), 1);
    FShown.clear();
    FWin->ShowDataCenter(DataCenterWindow::TrashTab);
    FWin->DataCenter()->TrashTree()->ShowNode(FWin->Trash().Tree().IndexOf(0));
    Idle();
    FWin->DataCenter()->Action("ActDInpFile")->trigger();
    QCOMPARE(Doc().FileName(), path);
    QVERIFY(Doc().Unsaved());
    QCOMPARE(Number(Doc(), 2), QString("6"));
    Trigger("ActFileSave"); // the question gets no yes: nothing is written
    QCOMPARE(FShown, QStringList{texts::FileReplacedQuestion(path)});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
  }

  void copiesOfSeveralDeadCopiesMakeOneMessage() {
    QTest::keyClicks(Grid(), "1+2");
    QTRY_VERIFY(QFile::exists(CopyPath()));
    {
      RecoveryStore other(FRecoveryFolder);
      QVERIFY(other.Write(Doc().CalcFileSnapshot(), TCopyInfo{}));
      QVERIFY(other.Write(Doc().CalcFileSnapshot(), TCopyInfo{})); // written twice: one copy
    }
    Crash();
    QTRY_COMPARE(FShown.size(), 1);
    QCOMPARE(FShown[0], texts::RecoveredCalcs(2));
    QCOMPARE(FWin->Trash().Tree().RootCount(), 2);
  }

  void savingRemovesTheCopy() {
    QTest::keyClicks(Grid(), "7+");
    QTRY_VERIFY(QFile::exists(CopyPath()));
    FSaveAnswer = FDir.filePath("saved.csv");
    Trigger("ActFileSaveAs");
    QVERIFY(!QFile::exists(CopyPath()));

    QTest::keyClicks(Grid(), "8");
    QTRY_VERIFY(QFile::exists(CopyPath()));
    Trigger("ActFileSave");
    QVERIFY(!QFile::exists(CopyPath()));
    QTest::qWait(100); // no timer left to bring it back
    QVERIFY(!QFile::exists(CopyPath()));
  }

  void newCalculationRemovesTheCopy() {
    QTest::keyClicks(Grid(), "3+4");
    QTRY_VERIFY(QFile::exists(CopyPath()));
    Trigger("ActAC");
    QVERIFY(!QFile::exists(CopyPath()));
  }

  void aCleanExitLeavesNothingBehind() {
    QTest::keyClicks(Grid(), "9+9");
    QTRY_VERIFY(QFile::exists(CopyPath()));
    Crash(); // a copy of a dead window, taken over by this one
    QTRY_COMPARE(FShown.size(), 1);
    QTest::keyClicks(Grid(), "5");
    QTRY_VERIFY(QFile::exists(CopyPath()));

    FSaveAnswerButton = SavePrompt::No;
    QVERIFY(FWin->close());
    QCOMPARE(Files(), QStringList());
    Crash();
    QTest::qWait(50);
    QCOMPARE(FShown, QStringList());
  }
};

int RunRecoveryTest(int argc, char** argv) {
  RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
