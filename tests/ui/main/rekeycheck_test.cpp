// 検算 and the tax keys in the main window as a user drives them: the tools
// menu's command, keys typed in the grid, the status bar, the marks and the
// report; 税込 and 税抜 from the menu and the soft keypad at the rate the
// settings dialog keeps.

#include "support/windowfixture.h"

#include "ui/main/rekeycheckmode.h"
#include "ui/settings/settingsdialog.h"
#include "ui/settings/taxratebox.h"
#include "ui/tools/keypadwindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace quorvin {

class ReKeyCheckWindowTest : public WindowFixture {
  Q_OBJECT

  QString Status() const {
    auto* panel = FWin->statusBar()->findChild<QLabel*>(QStringLiteral("StsKenzan"));
    return panel ? panel->text() : QString();
  }
  ReKeyCheckMode& Check() { return *FWin->ReKeyCheck(); }
  void Type(const QString& keys) { QTest::keyClicks(Grid(), keys); }
  // Shows the settings dialog on its options page; step runs in it.
  void InSettings(const std::function<void(SettingsDialog&)>& step) {
    SettingsDialog* dialog = FWin->Settings();
    QTimer::singleShot(0, [dialog, step] {
      step(*dialog);
      if (dialog->isVisible())
        dialog->reject();
    });
    dialog->Execute(SettingsDialog::OptionsPage);
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void aWrongDigitIsSeenCorrectedAndTheCheckEndsAllEqual() {
    Idle();
    QVERIFY(!FWin->Action("ActKenzan")->isEnabled()); // nothing to check yet
    Type("1280+640");
    QTest::keyClick(Grid(), Qt::Key_Return);
    const QByteArray before = Doc().CalcFileSnapshot();
    Idle();
    QVERIFY(FWin->Action("ActKenzan")->isEnabled());
    Trigger("ActKenzan");
    QVERIFY(Check().Active());
    QCOMPARE(Status(), QStringLiteral("検算 0/3"));

    Type("1820+");
    QCOMPARE(Status(), QStringLiteral("検算 1行目：元 1,280 ／ 入力 1,820"));
    QCOMPARE(Check().Mark(1), TCheckMark::Mismatch);
    // Keyed again with Backspace, as in typing.
    for (int i = 0; i < 4; ++i)
      QTest::keyClick(Grid(), Qt::Key_Backspace);
    QCOMPARE(Status(), QStringLiteral("検算 0/3　［1］"));
    QCOMPARE(Check().Mark(1), TCheckMark::Mismatch); // until keyed again
    Type("280+640");
    QCOMPARE(Status(), QStringLiteral("検算 1/3　［＋640］"));
    QCOMPARE(Check().Mark(1), TCheckMark::Equal);
    QTest::keyClick(Grid(), Qt::Key_Enter);
    QCOMPARE(Status(), QStringLiteral("検算 3/3"));
    QCOMPARE(Doc().CalcFileSnapshot(), before); // the tape only looked at

    QTest::keyClick(Grid(), Qt::Key_Escape);
    QVERIFY(!Check().Active());
    QCOMPARE(FShown.value(FShown.size() - 1), QStringLiteral("検算：3行すべて一致"));
    QCOMPARE(Status(), QString());
    // The marks stay until the next key in the grid.
    QCOMPARE(Check().Mark(2), TCheckMark::Equal);
    QTest::keyClick(Grid(), Qt::Key_Down);
    QCOMPARE(Check().Mark(2), TCheckMark::None);
    QCOMPARE(Doc().CalcFileSnapshot(), before);
  }

  void anEarlyEndReportsHowFarItGotAndTheCommandEndsItToo() {
    Type("5+6+7");
    QTest::keyClick(Grid(), Qt::Key_Return);
    Trigger("ActKenzan");
    Type("5+7+");
    Trigger("ActKenzan");
    QVERIFY(!Check().Active());
    QCOMPARE(FShown.value(FShown.size() - 1),
             QStringLiteral("検算：4行中 2行まで確認、1行が不一致（2行目）"));
    QCOMPARE(Check().Mark(2), TCheckMark::Mismatch);
  }

  void anEditOfTheTapeEndsTheCheck() {
    Type("5+6");
    QTest::keyClick(Grid(), Qt::Key_Return);
    Trigger("ActKenzan");
    Doc().SetRowFromText(QStringLiteral("＋"), QStringLiteral("7"), 2);
    Doc().Recalc();
    QTRY_VERIFY(!Check().Active());
    QCOMPARE(Check().Mark(1), TCheckMark::None);
  }

  void taxKeysFromTheMenuAndTheKeypad() {
    Type("1000");
    Trigger("ActTaxIn");
    QCOMPARE(Doc().Label(2), QStringLiteral("＋10%"));
    QCOMPARE(Number(Doc(), 3), QStringLiteral("1,100"));
    FWin->Keypad()->Key(QStringLiteral("BTaxOut"))->click();
    QCOMPARE(Number(Doc(), 4), QStringLiteral("1.1"));
    QCOMPARE(Number(Doc(), 5), QStringLiteral("1,000"));
    QVERIFY(FWin->Keypad()->Key(QStringLiteral("BTaxIn")));
  }

  void theRateIsTheSettingsOne() {
    QCOMPARE(FWin->Settings()->TaxRate(), QStringLiteral("10"));
    InSettings([](SettingsDialog& d) {
      QCOMPARE(d.TaxBox()->RateBox()->currentText(), QStringLiteral("10"));
      d.TaxBox()->RateBox()->setCurrentText(QStringLiteral("8"));
      d.accept();
    });
    QCOMPARE(FWin->Settings()->TaxRate(), QStringLiteral("8"));
    // A rate that is no rate keeps the dialog open and changes nothing.
    InSettings([this](SettingsDialog& d) {
      d.TaxBox()->RateBox()->setCurrentText(QStringLiteral("8.0001"));
      d.accept();
      QVERIFY(d.isVisible());
      QCOMPARE(FShown.value(FShown.size() - 1), texts::TaxRateRefused);
    });
    QCOMPARE(FWin->Settings()->TaxRate(), QStringLiteral("8"));
    Type("1980");
    Trigger("ActTaxIn");
    QCOMPARE(Number(Doc(), 3), QStringLiteral("2,138.4"));
    // Kept in the settings store for the next start.
    FWin->Settings()->WriteSettings(FWin->ViewState());
    SettingsStore store(FDir.filePath("settings.ini"));
    QCOMPARE(TaxRateBox::Read(store), QStringLiteral("8"));
  }
};

} // namespace quorvin

int RunReKeyCheckWindowTest(int argc, char** argv) {
  quorvin::ReKeyCheckWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "rekeycheck_test.moc"
