// The letter keys of the program's questions and message boxes: the
// underlined letter alone presses its button, as Alt+letter does, unless the
// box has a text field that takes letters.
#include "ui/common/qtmessages.h"
#include "ui/main/candoitdlg.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace quorvin;

namespace {

// Presses a key in whatever modal window opens next, in its focused control.
void PressInNextModal(int key, Qt::KeyboardModifiers modifiers) {
  // The zero-delay timer queues this until the caller is blocked inside the dialog's own event
  // loop, so it must be set before Ask or ShowMsg is called.
  QTimer::singleShot(0, [key, modifiers] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
      return;
    // A key that pressed nothing leaves the window up: close it.
    QTimer::singleShot(1000, [modal = QPointer<QWidget>(modal)] {
      if (modal && QApplication::activeModalWidget() == modal)
        modal->close();
    });
    modal->activateWindow();
    // If the window never becomes active, no key is sent.
    if (!QTest::qWaitFor([modal] { return modal->isActiveWindow(); }))
      return;
    // The key goes to the focused control, so the dialog handles it as it would a user's key.
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QTest::keyClick(target, Qt::Key(key), modifiers);
  });
}

} // namespace

class MessageKeysTest : public QObject {
  Q_OBJECT

private slots:
  void theSaveQuestionsLettersPressItsButtons_data() {
    // QTest columns hold ints here; the key, the modifiers and the expected answer are cast back
    // in the test.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    QTest::newRow("N alone: do not save") << int(Qt::Key_N) << 0 << int(SavePrompt::No);
    QTest::newRow("Alt+N: do not save")
        << int(Qt::Key_N) << int(Qt::AltModifier) << int(SavePrompt::No);
    QTest::newRow("Y alone: save") << int(Qt::Key_Y) << 0 << int(SavePrompt::Yes);
    // Q matches no button, so only the one-second close ends the question, and that close gives
    // Cancel.
    QTest::newRow("a letter of no button: nothing")
        << int(Qt::Key_Q) << 0 << int(SavePrompt::Cancel);
  }
  void theSaveQuestionsLettersPressItsButtons() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    QWidget main;
    main.resize(400, 300);
    main.show();
    CanDoItDlg question(&main);
    PressInNextModal(key, Qt::KeyboardModifiers(modifiers));
    const SavePrompt::Answer got = question.Ask(QStringLiteral("「無題」への変更を保存しますか？"),
                                                QStringLiteral("保存してから、終了(&Y)"),
                                                QStringLiteral("保存しないで、終了(&N)"));
    QCOMPARE(int(got), answer);
  }

  void aMessageBoxsLettersPressItsButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    QTest::newRow("N alone: no") << int(Qt::Key_N) << 0 << int(mbNo);
    QTest::newRow("Alt+N: no") << int(Qt::Key_N) << int(Qt::AltModifier) << int(mbNo);
    QTest::newRow("Y alone: yes") << int(Qt::Key_Y) << 0 << int(mbYes);
  }
  void aMessageBoxsLettersPressItsButtons() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    QWidget main;
    main.resize(400, 300);
    main.show();
    QtMessageSink sink(&main, [](int) {});
    PressInNextModal(key, Qt::KeyboardModifiers(modifiers));
    const TMsgButton got =
        sink.ShowMsg({TMsgKind::mkConfirmation, QStringLiteral("読み直してから送りますか？"), 0,
                      mbYes | mbNo | mbCancel});
    QCOMPARE(int(got), answer);
  }

  // A letter typed into a field is text, not a button.
  void aBoxWithATextFieldKeepsItsLetters() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    auto* no = new QPushButton(QStringLiteral("いいえ(&N)"), &dialog);
    layout->addWidget(field);
    layout->addWidget(no);
    // The letter handling is installed on the dialog itself, which also holds the text field.
    PressButtonsByLetter(&dialog);
    bool pressed = false;
    connect(no, &QPushButton::clicked, [&pressed] { pressed = true; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_N);
    // The wait gives a wrongly pressed button time to report its click before it is checked.
    QTest::qWait(200);
    QVERIFY(!pressed);
    QCOMPARE(field->text(), QString("n"));
    // Without the field, the same key presses the button.
    field->hide();
    no->setFocus();
    QTest::keyClick(no, Qt::Key_N);
    QTRY_VERIFY(pressed);
  }
};

// Runs the cases of MessageKeysTest with the given arguments and returns QTest's result.
int RunMessageKeysTest(int argc, char** argv) {
  MessageKeysTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "messagekeys_test.moc"
