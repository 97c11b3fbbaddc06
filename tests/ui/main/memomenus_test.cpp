// The pop-up menus of the memo pane and of the grid's in-place editor, driven
// through the main window: word wrap shared with the view menu, the date item
// with a fixed day, enabling as the menus open, and the modified mark.
#include "core/decimal/decimalsettings.h"
#include "core/platform/clock.h"
#include "core/settings/settingsstore.h"
#include "ui/main/mainwindow.h"
#include "ui/main/memomenus.h"
#include "ui/tape/tapeview.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvin;

namespace {

// Every call returns the same day, so the date item's label and the text it inserts are the same
// on whatever day the test runs.
class FixedClock final : public Clock {
public:
  QDate Today() const override { return QDate(2024, 3, 14); }
};

} // namespace

class MemoMenusTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  // The window keeps only its address through env.Today, so it must outlive FWin; members are
  // destroyed in reverse order, and FWin, declared later, goes first.
  FixedClock FClock;
  MessageRecorder FQuiet;
  // The window is built on *FDecimal; since FWin is declared after it, the window is destroyed
  // before the settings it refers to.
  std::unique_ptr<DecimalSettings> FDecimal;
  std::unique_ptr<MainWindow> FWin;

  QPlainTextEdit* Memo() { return FWin->Memo(); }
  MemoMenus& Menus() { return *FWin->MemoPopups(); }
  // A missing item stops the whole run with qFatal, so a renamed item fails at its lookup instead
  // of crashing later on a null pointer.
  QAction* Item(const char* name) {
    QAction* a = Menus().Item(QString::fromLatin1(name));
    if (!a)
      qFatal("no item %s", name);
    return a;
  }
  // Focus arrives through events, so this waits for it; the date test depends on the focus-in to
  // move the document into dsTextEntry.
  void FocusMemo() {
    Memo()->setFocus();
    QTRY_VERIFY(Memo()->hasFocus());
  }

private slots:
  // Runs before each case: the settings file is removed so every case starts from defaults, and
  // the clipboard is emptied so Paste starts disabled; each env callback answers at once without a
  // dialog.
  void init() {
    QFile::remove(FDir.filePath("settings.ini"));
    QGuiApplication::clipboard()->clear();
    TMainWindowEnv env;
    env.OpenSettings = [this] {
      return std::make_unique<SettingsStore>(FDir.filePath("settings.ini"));
    };
    env.AskOpenPaths = [](const QString&) { return QStringList(); };
    env.AskSaveAsPath = [](const QString&, const QString&) { return QString(); };
    env.DocumentsFolder = FDir.path();
    env.ShowMsg = [](const TMsgRecord&) { return mbOK; };
    env.AskSave = [](const QString&, const QString&, const QString&) { return SavePrompt::No; };
    env.Today = &FClock;
    env.RecoveryFolder = FDir.filePath("recovery");
    FDecimal = std::make_unique<DecimalSettings>(FQuiet);
    FWin = std::make_unique<MainWindow>(*FDecimal, env);
    FWin->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWin.get()));
    // Activation lets the later setFocus calls take effect.
    FWin->activateWindow();
  }
  void cleanup() {
    // The document is marked saved before destruction, so the window is torn down from a saved
    // state whatever the case typed.
    FWin->Doc().SetDocState(TDocState::dsSaved);
    FWin.reset();
  }

  void wordWrapIsOneSettingWithTwoCheckMarks() {
    QAction* view = FWin->Action("ActOrikaesi");
    QAction* popup = Item("MemoHPupWordRap");
    QVERIFY(!view->isChecked());
    QCOMPARE(Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The popup's check mark is read only after PrepareMemoHPup, which sets it from the shared
    // wrap setting as the menu would open.
    Menus().PrepareMemoHPup();
    QVERIFY(!popup->isChecked());

    view->trigger();
    Menus().PrepareMemoHPup();
    QVERIFY(popup->isChecked());
    QCOMPARE(Memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // Triggering the popup item clears both marks without another PrepareMemoHPup, so the view
    // action follows the popup at once.
    popup->trigger();
    QVERIFY(!view->isChecked());
    QVERIFY(!popup->isChecked());
    QCOMPARE(Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
  }

  void dateItemReplacesTheSelectionAndMarksTheDocumentOnce() {
    Memo()->setPlainText("abcXYZ");
    FWin->Doc().SetDocState(TDocState::dsSaved); // as just saved
    FocusMemo();
    QCOMPARE(FWin->Doc().DocState(), TDocState::dsTextEntry);
    QVERIFY(!FWin->windowTitle().contains(" *"));
    QTextCursor cursor = Memo()->textCursor();
    // Positions 3 to 6 select "XYZ", which the date text is to replace.
    cursor.setPosition(3);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    Memo()->setTextCursor(cursor);

    Menus().PrepareMemoHPup();
    QCOMPARE(Item("MemoHPupDate")->text(), QString(" 3月 14日 を入力"));
    Item("MemoHPupDate")->trigger();
    QCOMPARE(Memo()->toPlainText(), QString("abc 3月 14日"));
    // "abc" is 3 characters and the inserted " 3月 14日" is 7 (space, 3, 月, space, 1, 4, 日), so the
    // caret ends at 3 + 7 = 10.
    QCOMPARE(Memo()->textCursor().position(), 10); // right after 日
    QVERIFY(!Memo()->textCursor().hasSelection());
    QCOMPARE(FWin->Doc().MemoLines(), QStringList{"abc 3月 14日"});
    QVERIFY(FWin->windowTitle().contains(" *"));
    QCOMPARE(FWin->Doc().DocState(), TDocState::dsTextEntry); // typing goes on

    FWin->Grid()->setFocus();
    QTRY_COMPARE(FWin->Doc().DocState(), TDocState::dsChanged); // leaving keeps the mark
  }

  void memoItemsAreEnabledByWhatTheyCanWorkOn() {
    // setPlainText clears the undo history, which is why Undo starts disabled here.
    Memo()->setPlainText("12 apples");
    FocusMemo();
    Memo()->moveCursor(QTextCursor::End);
    Menus().PrepareMemoHPup();
    QVERIFY(!Item("MemoHPupUndo")->isEnabled());
    QVERIFY(!Item("MemoHPupCut")->isEnabled());
    QVERIFY(!Item("MemoHPupCopy")->isEnabled());
    QVERIFY(!Item("MemoHPupDel")->isEnabled());
    QVERIFY(!Item("MemoHPupPaste")->isEnabled());
    QVERIFY(Item("MemoHPupSelAll")->isEnabled());
    QVERIFY(Item("MemoHPupNihongo")->isChecked()); // open by default

    // The clipboard is filled first so that the next prepare finds something to paste.
    QGuiApplication::clipboard()->setText("pears");
    Item("MemoHPupSelAll")->trigger();
    Menus().PrepareMemoHPup();
    // With all the text selected, Select All has nothing left to do and is disabled.
    QVERIFY(!Item("MemoHPupSelAll")->isEnabled());
    QVERIFY(Item("MemoHPupCut")->isEnabled());
    QVERIFY(Item("MemoHPupCopy")->isEnabled());
    QVERIFY(Item("MemoHPupDel")->isEnabled());
    QVERIFY(Item("MemoHPupPaste")->isEnabled());

    // The paste replaces the whole selection, and the single Undo brings back the text that
    // setPlainText set.
    Item("MemoHPupPaste")->trigger();
    QCOMPARE(Memo()->toPlainText(), QString("pears"));
    Menus().PrepareMemoHPup();
    QVERIFY(Item("MemoHPupUndo")->isEnabled());
    Item("MemoHPupUndo")->trigger();
    QCOMPARE(Memo()->toPlainText(), QString("12 apples"));

    Item("MemoHPupNihongo")->trigger(); // was checked: closes
    QVERIFY(!Memo()->testAttribute(Qt::WA_InputMethodEnabled));
    Menus().PrepareMemoHPup();
    QVERIFY(!Item("MemoHPupNihongo")->isChecked());
  }

  void theGridsMemoEditorGetsItsOwnMenu() {
    TapeView* grid = FWin->Grid();
    grid->setFocus();
    const QModelIndex idx = grid->model()->index(1, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
    QCOMPARE(FWin->Doc().CellMode(), TCellMode::cmMemoCell);
    QTest::keyClick(grid, Qt::Key_M);
    QTRY_VERIFY(grid->GridEditorFocused());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(Menus().Inplace(), editor);
    QCOMPARE(editor->contextMenuPolicy(), Qt::CustomContextMenu);
    QTest::keyClicks(editor, "emo");

    // Any selection is dropped so that Cut and Delete are judged with nothing selected.
    editor->deselect();
    Menus().PrepareInplacePup();
    QVERIFY(Item("InplaPupUndo")->isEnabled());
    QVERIFY(!Item("InplaPupCut")->isEnabled());
    QVERIFY(!Item("InplaPupDel")->isEnabled());
    QVERIFY(Item("InplaPupSelAll")->isEnabled());
    QVERIFY(Item("InplaPupNihongo")->isChecked());

    Item("InplaPupSelAll")->trigger();
    Menus().PrepareInplacePup();
    QVERIFY(!Item("InplaPupSelAll")->isEnabled());
    QVERIFY(Item("InplaPupDel")->isEnabled());
    Item("InplaPupDel")->trigger();
    QCOMPARE(editor->text(), QString());

    Item("InplaPupNihongo")->trigger();
    QVERIFY(!editor->testAttribute(Qt::WA_InputMethodEnabled));
    // The memo pane keeps its own input-method state when the editor's is turned off.
    QVERIFY(Memo()->testAttribute(Qt::WA_InputMethodEnabled)); // that control only
  }
};

// Runs the cases of MemoMenusTest with the given arguments and returns QTest's result.
int RunMemoMenusTest(int argc, char** argv) {
  MemoMenusTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "memomenus_test.moc"
