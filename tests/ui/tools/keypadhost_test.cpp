// The keypad on its own: built from a stand-in main window and the tape's
// controller only, it hands its keys to the main window while the tape stands
// on a calculator cell, refuses them (with a message) elsewhere, and takes its
// hints and help from the main window.
#include "core/decimal/decimalsettings.h"
#include "core/platform/clipboard.h"
#include "core/platform/messages.h"
#include "core/platform/trashintake.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapecontroller.h"
#include "core/tape/tapedocument.h"
#include "ui/tools/keypadwindow.h"

#include "support/fakehost.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvin;

class KeypadHostTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  MessageRecorder FMsgs;
  DecimalSettings FDecimal{FMsgs};
  TapeDocument FDoc{FMsgs, FDecimal};
  MemoryClipboard FClip;
  TrashRecorder FTrash;
  TapeController FCtrl{FDoc, FClip, FTrash, FMsgs};
  FakeHost FHost;
  QStringList FShown;

  std::unique_ptr<KeypadWindow> MakePad() {
    TKeypadParts parts{
        FHost, FCtrl,
        [this] { return std::make_unique<SettingsStore>(FDir.filePath("settings.ini")); },
        [this](const TMsgRecord& m) {
          FShown << m.Text;
          return mbOK;
        }};
    return std::make_unique<KeypadWindow>(std::move(parts));
  }
  static void Click(KeypadWindow& pad, const char* key) {
    QAbstractButton* b = pad.Key(QString::fromLatin1(key));
    QVERIFY2(b, key);
    b->click();
  }

private slots:
  void initTestCase() { FDecimal.FLookUpPresets = false; }

  void keysGoToTheMainWindowOnlyFromACalculatorCell() {
    std::unique_ptr<KeypadWindow> pad = MakePad();
    FDoc.ResetDocument();
    FDoc.SetCurrentCell(2, 1);
    for (const char* key : {"B_7", "Btasu", "Bequal"})
      Click(*pad, key);
    Click(*pad, "BMplus");
    QCOMPARE(FHost.Keys, QString("7＋＝"));
    QCOMPARE(FHost.CommandTags, std::vector<int>{28});
    QVERIFY(FShown.isEmpty());

    // A memo cell: typing keys are refused with a word to the user; AC and C
    // always go.
    FDoc.SetCurrentCell(1, 1);
    Click(*pad, "B_8");
    Click(*pad, "B_PlusMinus");
    QCOMPARE(FHost.Keys, QString("7＋＝"));
    QCOMPARE(FHost.Commands, QStringList());
    QCOMPARE(FShown, QStringList(2, "本体の電卓列のセルを１つ選択してください。"));
    Click(*pad, "BAC");
    Click(*pad, "BC");
    QCOMPARE(FHost.Commands, (QStringList{"ActAC", "ActC"}));
  }

  void hintsAndHelpComeFromTheMainWindow() {
    std::unique_ptr<KeypadWindow> pad = MakePad();
    QCOMPARE(pad->Key("BMR")->toolTip(), QString("tip of ActMR"));
    Click(*pad, "Bhelp");
    QCOMPARE(FHost.Help.back(), 70);
  }

  void placedBesideTheMainWindow() {
    std::unique_ptr<KeypadWindow> pad = MakePad();
    FHost.Window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&FHost.Window));
    pad->ShowKeypad();
    QVERIFY(QTest::qWaitForWindowExposed(pad.get()));
    // First run: just right of the main window, 20 pixels down.
    const QPoint corner = FHost.Window.geometry().topLeft();
    QCOMPARE(pad->geometry().topLeft() - corner, QPoint(FHost.Window.width(), 20));
    pad->close();
    FHost.Window.hide();
  }
};

QTEST_MAIN(KeypadHostTest)
#include "keypadhost_test.moc"
