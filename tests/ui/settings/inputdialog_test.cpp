// The input dialog driven as a caller does: InputName runs it modally, and a
// zero timer answers it by typing into the editor and pressing a button.

#include "ui/settings/inputdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace quorvin;

namespace {

// What the dialog looked like while it was up.
struct Seen {
  QPoint Pos;
  int Width = 0;
  int PromptRight = 0; // prompt's left + width
  QString Title;
  QWidget* Focus = nullptr;
};

// Runs InputName; once the dialog is up, types text into the editor and
// presses OK or Cancel.
bool Answer(InputDialog& dlg, const QString& caption, const QString& prompt, QString& value,
            QWidget* anchor, const QString& typed, bool ok, Seen* seen = nullptr) {
  QTimer::singleShot(0, &dlg, [&] {
    if (seen) {
      *seen = {dlg.pos(), dlg.width(), dlg.Prompt()->x() + dlg.Prompt()->width(), dlg.windowTitle(),
               dlg.focusWidget()};
    }
    // The ideographic space cannot be typed with key clicks (Latin-1 only).
    dlg.findChild<QLineEdit*>(QStringLiteral("ValueEd"))->setText(typed);
    QTest::mouseClick(
        dlg.findChild<QPushButton*>(ok ? QStringLiteral("OKBtn") : QStringLiteral("CancelBtn")),
        Qt::LeftButton);
    if (dlg.isVisible()) // never leave the test hanging on a modal loop
      dlg.done(QDialog::Rejected);
  });
  return dlg.InputName(caption, prompt, value, anchor);
}

} // namespace

class InputDialogTest : public QObject {
  Q_OBJECT

private slots:
  void takesCleanedText_data();
  void takesCleanedText();
  void widensForLongPrompt_data();
  void widensForLongPrompt();
  void standsBesideAnchor();
  void withoutAnchorCentresOnParent();
};

void InputDialogTest::takesCleanedText_data() {
  QTest::addColumn<QString>("valueIn");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QString>("valueOut");
  QTest::addColumn<QString>("editorAfter");

  const QString old = QStringLiteral("旧名");
  QTest::newRow("one ideographic space only is empty: false")
      << old << QStringLiteral("\u3000") << true << false << old << QString();
  QTest::newRow("ideographic spaces become two spaces, then the ends are trimmed")
      << old << QStringLiteral("\u3000ab\u3000c\u3000") << true << true << QStringLiteral("ab  c")
      << QStringLiteral("ab  c");
  QTest::newRow("control characters and spaces at the ends go")
      << old << QStringLiteral(" \t新\x01名\r\n ") << true << true << QStringLiteral("新\x01名")
      << QStringLiteral("新\x01名");
  QTest::newRow("equal to the value in once cleaned: false, value unchanged")
      << old << QStringLiteral("\u3000旧名 ") << true << false << old << old;
  QTest::newRow("cancel: false, value unchanged")
      << old << QStringLiteral("新名") << false << false << old << QStringLiteral("新名");
}

void InputDialogTest::takesCleanedText() {
  QFETCH(QString, valueIn);
  QFETCH(QString, typed);
  QFETCH(bool, ok);
  QFETCH(bool, result);
  QFETCH(QString, valueOut);
  QFETCH(QString, editorAfter);

  InputDialog dlg;
  QString value = valueIn;
  Seen seen;
  QCOMPARE(Answer(dlg, QStringLiteral("名前の入力"), QStringLiteral("名前:"), value, nullptr, typed,
                  ok, &seen),
           result);
  QCOMPARE(value, valueOut);
  QCOMPARE(dlg.Editor()->text(), editorAfter);
  QCOMPARE(seen.Title, QStringLiteral("名前の入力"));
  QCOMPARE(seen.Focus, dlg.Editor());
}

void InputDialogTest::widensForLongPrompt_data() {
  // The dialog lives for the whole program: each row asks twice with one dialog.
  QTest::addColumn<QString>("earlier");
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<bool>("wider");
  const QString shortPrompt = QStringLiteral("名前:");
  const QString longPrompt =
      QStringLiteral("左の現在の小数の処理に名前を付けて登録します。").repeated(2);
  QTest::newRow("a short prompt leaves the design width") << shortPrompt << shortPrompt << false;
  QTest::newRow("a prompt wider than the design widens the dialog")
      << shortPrompt << longPrompt << true;
  QTest::newRow("a short prompt after a long one goes back to the design width")
      << longPrompt << shortPrompt << false;
}

void InputDialogTest::widensForLongPrompt() {
  QFETCH(QString, earlier);
  QFETCH(QString, prompt);
  QFETCH(bool, wider);

  InputDialog dlg;
  const int designWidth = dlg.width();
  QString value = QStringLiteral("a");
  Answer(dlg, QStringLiteral("名前の入力"), earlier, value, nullptr, QString(), false);
  Seen seen;
  Answer(dlg, QStringLiteral("名前の入力"), prompt, value, nullptr, QString(), false, &seen);
  QVERIFY(seen.PromptRight >= dlg.Prompt()->fontMetrics().horizontalAdvance(prompt));
  if (wider) {
    QVERIFY(seen.PromptRight + 20 > designWidth);
    QCOMPARE(seen.Width, seen.PromptRight + 20);
  } else {
    QCOMPARE(seen.Width, designWidth);
  }
}

void InputDialogTest::standsBesideAnchor() {
  QWidget window;
  window.setGeometry(150, 120, 500, 300);
  QWidget bar(&window);
  bar.setGeometry(30, 40, 200, 24);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  InputDialog dlg(&window);
  QString value = QStringLiteral("a");
  Seen seen;
  Answer(dlg, QStringLiteral("名前の修正"), QStringLiteral("名前:"), value, &bar, QString(), false,
         &seen);
  // Offscreen windows have no frames, so the position is the corner itself.
  QCOMPARE(seen.Pos, bar.mapToGlobal(QPoint(0, 0)) + QPoint(8, 8));
}

void InputDialogTest::withoutAnchorCentresOnParent() {
  QWidget window;
  window.setGeometry(100, 100, 500, 400);
  QWidget bar(&window);
  bar.setGeometry(0, 0, 200, 24);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  InputDialog dlg(&window);
  QString value = QStringLiteral("a");
  // Placed at an anchor first: a later call without one must not stay there.
  Answer(dlg, QStringLiteral("t"), QStringLiteral("p"), value, &bar, QString(), false);
  Seen seen;
  Answer(dlg, QStringLiteral("t"), QStringLiteral("p"), value, nullptr, QString(), false, &seen);
  const QPoint centre = seen.Pos + QPoint(seen.Width / 2, dlg.height() / 2);
  QVERIFY2((centre - window.geometry().center()).manhattanLength() <= 4,
           qPrintable(QStringLiteral("dialog centre %1,%2").arg(centre.x()).arg(centre.y())));
}

QTEST_MAIN(InputDialogTest)
#include "inputdialog_test.moc"
