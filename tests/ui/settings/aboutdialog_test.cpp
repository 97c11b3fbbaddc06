// The version dialog: what it names, where it stands, how it closes.

#include "ui/settings/aboutdialog.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

using namespace quorvin;

class AboutDialogTest : public QObject {
  Q_OBJECT

private slots:
  void namesProgramAndVersion();
  void standsBelowRightOfMainWindow();
  void closesByKey_data();
  void closesByKey();
};

void AboutDialogTest::namesProgramAndVersion() {
  QWidget main;
  AboutDialog dlg(&main);
  // The program file's name, without folder and extension.
  QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("LbName"))->text(),
           QStringLiteral("test_ui_settings_aboutdialog"));
  QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("LbVersion"))->text(), ProgramVersion());
  // The version must be three dot-separated numbers, as in "1.4.12".
  QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
              .match(ProgramVersion())
              .hasMatch());
  auto* image = dlg.findChild<QLabel*>(QStringLiteral("ImageOfIcon"));
  QVERIFY(!image->pixmap().isNull());
}

void AboutDialogTest::standsBelowRightOfMainWindow() {
  QWidget main;
  main.setGeometry(140, 90, 600, 400);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  AboutDialog dlg(&main);
  dlg.open();
  // The dialog opens 100 pixels right of and 50 below the main window. After moving to (200, 120),
  // that gives (300, 170).
  QCOMPARE(dlg.pos(), main.pos() + QPoint(100, 50));
  // Shown again after the main window moved: it follows.
  dlg.accept();
  main.move(200, 120);
  dlg.open();
  QCOMPARE(dlg.pos(), QPoint(300, 170));
  dlg.accept();
}

void AboutDialogTest::closesByKey_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Esc closes: OK is the cancel button") << int(Qt::Key_Escape);
  QTest::newRow("Enter closes: OK is the default button") << int(Qt::Key_Return);
}

void AboutDialogTest::closesByKey() {
  QFETCH(int, key);
  QWidget main;
  main.show();
  AboutDialog dlg(&main);
  dlg.open();
  QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  QVERIFY(dlg.isVisible());
  // Either key must close the dialog.
  QTest::keyClick(&dlg, Qt::Key(key));
  QVERIFY(!dlg.isVisible());
}

QTEST_MAIN(AboutDialogTest)
#include "aboutdialog_test.moc"
