// The print window on its own: built from a stand-in main window and the tape
// only, it lays the tape out in the main window's font, prints it into a PDF
// file and opens its help there.
#include "core/decimal/decimalsettings.h"
#include "core/platform/messages.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/print/printwindow.h"

#include "support/fakehost.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace quorvin;

// Each case builds its own PrintWindow from the FakeHost and the tape document kept as members, so
// all three cases share the one 150-row tape that initTestCase fills.
class PrintHostTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  MessageRecorder FMsgs;
  DecimalSettings FDecimal{FMsgs};
  // Members are built in declaration order, so FMsgs must stay above FDecimal and FDoc, which both
  // take references to what is declared before them.
  TapeDocument FDoc{FMsgs, FDecimal};
  FakeHost FHost;
  QStringList FShown;
  QStringList FPdfAsked;

  // The settings factory puts the store in the temporary folder. The message callback records each
  // text and answers mbOK. The PDF-name callback records the suggested name and always answers
  // out.pdf in that folder.
  std::unique_ptr<PrintWindow> MakePrint() {
    return std::make_unique<PrintWindow>(TPrintParts{
        FHost, FDoc,
        [this] { return std::make_unique<SettingsStore>(FDir.filePath("settings.ini")); },
        [this](const TMsgRecord& m) {
          FShown << m.Text;
          return mbOK;
        },
        [this](const QString& suggested) {
          FPdfAsked << suggested;
          return FDir.filePath("out.pdf");
        }});
  }
  // The pages of a tape of rows "＋ 1", laid out as the preview tab opens.
  int PagesInFont(PrintWindow& print, int points) {
    // The font is set on the host before ShowPrint, so the layout made when the preview tab opens
    // uses the new size.
    FHost.Font.setPointSize(points);
    print.ShowPrint();
    print.PageCtrl()->setCurrentIndex(PrintWindow::TabPrv);
    const int pages = print.PageCount();
    // Closing lets the next ShowPrint lay the tape out again in the next font.
    print.close();
    return pages;
  }

private slots:
  void initTestCase() {
    FDecimal.FLookUpPresets = false;
    FDoc.ResetDocument();
    for (int row = 1; row <= 150; ++row)
      FDoc.SetRowFromText(QStringLiteral("＋"), QStringLiteral("1"), row);
    FDoc.FindLastRow(2, 150);
    FDoc.Recalc();
  }

  void laysTheTapeOutInTheMainWindowsFont() {
    std::unique_ptr<PrintWindow> print = MakePrint();
    const int small = PagesInFont(*print, 11);
    // At 11 points the 150 rows fill exactly three pages; doubling the size must give more pages.
    QCOMPARE(small, 3);
    QVERIFY(PagesInFont(*print, 22) > small);
    QVERIFY(FShown.isEmpty());
  }

  void printsIntoAPdfFile() {
    std::unique_ptr<PrintWindow> print = MakePrint();
    FHost.Font.setPointSize(11);
    print->ShowPrint();
    QVERIFY(QTest::qWaitForWindowExposed(print.get()));
    print->PageCtrl()->setCurrentIndex(PrintWindow::TabExe);
    QCOMPARE(print->PageCount(), 3);
    print->findChild<QToolButton*>(QStringLiteral("BtnPrintStart"))->click();
    QVERIFY2(FShown.isEmpty(), qPrintable(FShown.join('\n')));
    QCOMPARE(FPdfAsked.size(), 1);
    // A non-empty out.pdf is the file the callback named.
    QVERIFY(QFileInfo(FDir.filePath("out.pdf")).size() > 0);
    print->close();
  }

  void helpOpensInTheMainWindow() {
    std::unique_ptr<PrintWindow> print = MakePrint();
    print->ShowPrint();
    print->findChild<QPushButton*>(QStringLiteral("BtnHelp"))->click();
    // FakeHost collects each help request; exactly one must arrive, carrying 460.
    QCOMPARE(FHost.Help, std::vector<int>{460});
    print->close();
  }
};

QTEST_MAIN(PrintHostTest)
#include "printhost_test.moc"
