// F1 in every window opens the help of that window, or of the control in use: the
// key goes to the focused control of the active window as a user's does, and the
// case reads which context the main window's help viewer was asked for.

#include "support/windowfixture.h"

#include "ui/common/qtmessages.h"
#include "ui/datacenter/datacenterwindow.h"
#include "ui/help/helpviewer.h"
#include "ui/print/printwindow.h"
#include "ui/settings/settingsdialog.h"
#include "ui/tools/findwindow.h"
#include "ui/tools/keypadwindow.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace quorvin {

class HelpKeysTest : public WindowFixture {
  Q_OBJECT

  HelpViewer* Viewer() const { return FWin->findChild<HelpViewer*>(); }
  // The context asked for last; -1 when no help was asked for.
  int Asked() const { return Viewer() ? Viewer()->Context() : -1; }

  // F1 typed into the focused control of window, once the window is active. False
  // when the window does not become active.
  static bool PressF1(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitFor([window] { return window->isActiveWindow(); }))
      return false;
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_F1);
    return true;
  }

  // Runs step in the modal window that start opens, which step leaves open; the
  // window is closed afterwards either way.
  static void InModal(const std::function<void()>& start,
                      const std::function<void(QWidget*)>& step) {
    QTimer::singleShot(0, [step] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal)
        return;
      step(modal);
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    });
    start();
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  // Windows without a modal loop: what to show and focus, and the context F1 asks for.
  void f1OpensThePageOfTheWindowInUse_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("context");
    QTest::newRow("the tape: the calculator column's entry") << "tape" << 70;
    QTest::newRow("the upper memo pane") << "memo" << 65;
    QTest::newRow("a memo cell's editor in the tape") << "cell editor" << 1130;
    QTest::newRow("the soft keypad") << "keypad" << 70;
    QTest::newRow("the find window") << "find" << 1300;
    QTest::newRow("print window, settings tab") << "print 0" << 460;
    QTest::newRow("print window, preview tab") << "print 1" << 460;
    QTest::newRow("print window, print tab") << "print 2" << 460;
    QTest::newRow("data center, collection") << "collection" << 190;
    QTest::newRow("data center, total preview") << "preview" << 200;
    QTest::newRow("data center, trash") << "trash" << 260;
  }

  void f1OpensThePageOfTheWindowInUse() {
    QFETCH(QString, where);
    QFETCH(int, context);
    QWidget* window = FWin.get();
    if (where == "tape") {
      Grid()->setFocus();
    } else if (where == "memo") {
      FWin->Memo()->setFocus();
    } else if (where == "cell editor") {
      const QModelIndex idx = Grid()->model()->index(1, 0);
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(idx).center());
      QTest::keyClick(Grid(), Qt::Key_M);
      QTRY_VERIFY(Grid()->GridEditorFocused());
    } else if (where == "keypad") {
      Trigger("ActKeys");
      window = FWin->Keypad();
    } else if (where == "find") {
      Trigger("ActFind");
      window = FWin->Finder();
    } else if (where.startsWith("print")) {
      Trigger("ActPrint");
      window = FWin->Printing();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      const int tab = where.back().digitValue();
      FWin->Printing()->PageCtrl()->setCurrentIndex(tab);
      QCOMPARE(FWin->Printing()->PageCtrl()->currentIndex(), tab);
      FWin->Printing()->PageCtrl()->currentWidget()->setFocus();
    } else {
      DataCenterWindow* dc = FWin->DataCenter();
      FWin->ShowDataCenter(where == "trash" ? DataCenterWindow::TrashTab
                                            : DataCenterWindow::CollectionTab);
      if (where == "preview")
        dc->BottomTabs()->setCurrentIndex(1);
      window = dc;
    }
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(PressF1(window));
    QCOMPARE(Asked(), context);
    QVERIFY(Viewer()->isVisible());
  }

  void f1InTheSettingsDialogOpensItsPage_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("context");
    QTest::newRow("小数の処理") << int(SettingsDialog::DecimalsPage) << 410;
    QTest::newRow("使用文字") << int(SettingsDialog::FontsPage) << 475;
    QTest::newRow("ツールバーのカスタマイズ") << int(SettingsDialog::ButtonsPage) << 480;
    QTest::newRow("省操作") << int(SettingsDialog::OptionsPage) << 500;
  }

  void f1InTheSettingsDialogOpensItsPage() {
    QFETCH(int, page);
    QFETCH(int, context);
    bool pressed = false;
    InModal([this, page] { FWin->Settings()->Execute(SettingsDialog::TPage(page)); },
            [&pressed](QWidget* dialog) { pressed = PressF1(dialog); });
    QVERIFY(pressed);
    QCOMPARE(Asked(), context);
  }

  // The input dialog asks for a preset's name on the decimal page; its F1 is the page's.
  void f1InTheInputDialogOpensThePageThatAsked() {
    bool pressed = false;
    QWidget* input = nullptr;
    InModal([this] { FWin->Settings()->Execute(SettingsDialog::DecimalsPage); },
            [&](QWidget* settings) {
              InModal(
                  [settings] {
                    settings->findChild<QAction*>(QStringLiteral("ActRegInpName"))->trigger();
                  },
                  [&](QWidget* dialog) {
                    input = dialog;
                    pressed = PressF1(dialog);
                  });
            });
    QVERIFY(input && input != FWin->Settings());
    QVERIFY(pressed);
    QCOMPARE(Asked(), 410);
  }

  void f1InTheVersionDialogOpensItsPage() {
    bool pressed = false;
    InModal([this] { Trigger("ActVer"); },
            [&pressed](QWidget* dialog) { pressed = PressF1(dialog); });
    QVERIFY(pressed);
    QCOMPARE(Asked(), 640);
  }

  // The program's own save question, which the fixture otherwise answers.
  void f1InTheSaveQuestionOpensTheFilesPage() {
    TMainWindowEnv env = Env();
    env.AskSave = nullptr;
    MakeWindow(env);
    FWin->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWin.get()));
    Doc().SetDocState(TDocState::dsChanged);
    QString question;
    bool pressed = false;
    InModal([this] { FWin->close(); },
            [&](QWidget* dialog) {
              question = dialog->objectName();
              pressed = PressF1(dialog);
            });
    QCOMPARE(question, QStringLiteral("TCanDoItDlg"));
    QVERIFY(pressed);
    QCOMPARE(Asked(), 160);
    QVERIFY(FWin->isVisible()); // closing the question cancels the exit
  }

  // F1 in a box is its Help button: the record's context, the box staying up. A box
  // without the button has no help to open.
  void f1InAMessageBoxOpensTheMessagesPage_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("context");
    QTest::newRow("with a help button") << int(mbOK | mbHelp) << 455;
    QTest::newRow("without a help button") << int(mbOK) << -1;
  }

  void f1InAMessageBoxOpensTheMessagesPage() {
    QFETCH(int, buttons);
    QFETCH(int, context);
    QtMessageSink sink(FWin.get(), [this](int ctx) { FWin->ShowHelp(ctx); });
    bool pressed = false;
    bool stayed = false;
    InModal(
        [&] {
          sink.ShowMsg({TMsgKind::mkError, QStringLiteral("0 で割り算しました。"), 455, buttons});
        },
        [&](QWidget* box) {
          pressed = PressF1(box);
          stayed = box->isVisible() && qobject_cast<QMessageBox*>(box);
        });
    QVERIFY(pressed);
    QVERIFY(stayed);
    QCOMPARE(Asked(), context);
  }
};

} // namespace quorvin

QTEST_MAIN(quorvin::HelpKeysTest)
#include "helpkeys_test.moc"
