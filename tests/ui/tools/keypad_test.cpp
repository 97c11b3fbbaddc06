// The soft keypad as a user drives it: mouse keys handed to the tape only from
// a calculator cell, the keyboard in the keypad window handed over always,
// the key fonts following the window's size, and its place and start-up
// option kept for the next run.
#include "core/tape/tapedocument.h"
#include "ui/main/mainwindow.h"
#include "ui/tools/keypadwindow.h"

#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QtTest>

using namespace quorvin;

class KeypadTest : public WindowFixture {
  Q_OBJECT

  KeypadWindow* Pad() { return FWin->Keypad(); }
  void Click(const char* key) {
    QAbstractButton* b = Pad()->Key(QString::fromLatin1(key));
    QVERIFY2(b, key);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void ShowPad() {
    Pad()->ShowKeypad();
    QVERIFY(QTest::qWaitForWindowExposed(Pad()));
  }
  void ClickCell(int col, int row) {
    const QModelIndex idx = Grid()->model()->index(row - 1, col - 1);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(idx).center());
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void mouseKeysWorkTheTapeAsTheKeyboardWould() {
    ShowPad();
    // Seven, plus, two, equals: row 1 holds 7, row 2 the ＋ with 2, and row 3 the answer 9.
    for (const char* key : {"B_7", "Btasu", "B_2", "Bequal"})
      Click(key);
    QCOMPARE(Number(Doc(), 1), QString("7"));
    QCOMPARE(Doc().Label(2), QString("＋"));
    QCOMPARE(Number(Doc(), 3), QString("9"));
    // No message was shown, because the current cell was a calculator cell.
    QVERIFY(FShown.isEmpty());
  }

  void mouseKeysAreRefusedOffACalculatorCellTheKeyboardIsNot() {
    ShowPad();
    // Column 1 holds memo cells, so clicking there takes the tape off the calculator column.
    ClickCell(1, 1);
    QCOMPARE(Doc().CellMode(), TCellMode::cmMemoCell);
    Click("B_7");
    QCOMPARE(FShown, QStringList{"本体の電卓列のセルを１つ選択してください。"});
    // The refused key left both the calculator cell and the memo cell on row 1 empty.
    QCOMPARE(Number(Doc(), 1), QString());
    QCOMPARE(Doc().MemoCell(1, 1), QString());
    // Typed into the keypad, the key goes to the main window unasked.
    QTest::keyClick(Pad(), '7');
    // Still the single message from the mouse click: keys typed into the keypad window are not
    // refused.
    QCOMPARE(FShown.size(), 1);
    // AC is never refused.
    ClickCell(2, 1);
    QTest::keyClicks(Pad(), "5*3");
    // Row 1 already holds the 5 while the multiplication is still open.
    QCOMPARE(Number(Doc(), 1), QString("5"));
    Click("BAC");
    QCOMPARE(Number(Doc(), 1), QString());
    QCOMPARE(FShown.size(), 1);
  }

  void keyboardInTheKeypadWindow_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answerRow");
    QTest::addColumn<QString>("answer");
    // Each operator starts a new row, so the answer lands on row 4: 6 × 4 ÷ 3 = 8, and 10 + 5 − 2
    // = 13. The percentage is worked out on row 2: 5% of 200 is 10.
    QTest::newRow("* and / are × and ÷, = gives the answer") << "6*4/3=" << 4 << "8";
    QTest::newRow("+ and - are ＋ and －") << "10+5-2=" << 4 << "13";
    QTest::newRow("% is the percentage command") << "200+5%" << 2 << "10";
  }
  void keyboardInTheKeypadWindow() {
    QFETCH(QString, typed);
    QFETCH(int, answerRow);
    QFETCH(QString, answer);
    ShowPad();
    QTest::keyClicks(Pad(), typed);
    QCOMPARE(Number(Doc(), answerRow), answer);
  }

  void enterGivesTheAnswerDeleteDeletesEscHides() {
    ShowPad();
    QTest::keyClicks(Pad(), "8+1");
    // Return works as equals and puts 8 + 1 = 9 on row 3.
    QTest::keyClick(Pad(), Qt::Key_Return);
    QCOMPARE(Number(Doc(), 3), QString("9"));
    ClickCell(2, 2);
    // Delete on row 2 takes away the 1, and the tape is worked out again, leaving 8 on row 3.
    QTest::keyClick(Pad(), Qt::Key_Delete);
    QCOMPARE(Number(Doc(), 2), QString()); // the 1 is gone
    QCOMPARE(Number(Doc(), 3), QString("8"));
    QTest::keyClick(Pad(), Qt::Key_Escape);
    QVERIFY(!Pad()->isVisible());
  }

  void theNumericKeypadsPointGivesOnePoint() {
    ShowPad();
    QTest::keyClick(Pad(), '1');
    // The keypad's point key, with its keypad modifier, gives one decimal point, so the entry
    // becomes 1.5.
    QTest::keyClick(Pad(), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(Pad(), '5');
    QTest::keyClick(Pad(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Number(Doc(), 1), QString("1.5"));
  }

  void keyFontsFollowTheWindowsSize_data() {
    QTest::addColumn<QSize>("large");
    QTest::addColumn<QSize>("halved");
    QTest::newRow("twice the design, then the design") << QSize(500, 420) << QSize(250, 210);
    QTest::newRow("wide: the height decides") << QSize(900, 400) << QSize(450, 200);
    QTest::newRow("tall: the width decides") << QSize(400, 800) << QSize(200, 400);
  }
  void keyFontsFollowTheWindowsSize() {
    QFETCH(QSize, large);
    QFETCH(QSize, halved);
    ShowPad();
    QWidget* panel = Pad()->findChild<QWidget*>(QStringLiteral("GPanel"));
    QVERIFY(panel);
    const int dpi = Pad()->logicalDpiY();
    auto sizes = [&](const QSize& s) {
      Pad()->resize(s);
      // The test macros return void on failure, which a lambda returning a pair could not compile,
      // so each group of checks runs in its own immediately called void lambda.
      [&] { QTRY_COMPARE(Pad()->size(), s); }();
      const int key = Pad()->Key("B_7")->font().pointSize();
      const int small = Pad()->Key("B_000")->font().pointSize();
      [&] {
        // The number keys use KeyFontSize at ten tenths of the panel's scale, and the 00 and 000
        // keys at eight tenths.
        QCOMPARE(key, KeypadWindow::KeyFontSize(panel->width(), panel->height(), dpi, 10));
        QCOMPARE(Pad()->Key("B_00")->font().pointSize(), small);
        QCOMPARE(small, KeypadWindow::KeyFontSize(panel->width(), panel->height(), dpi, 8));
        QCOMPARE(Pad()->Key("Bequal")->font().pointSize(), key);
      }();
      return std::pair{key, small};
    };
    const auto [bigKey, bigSmall] = sizes(large);
    const auto [key, small] = sizes(halved);
    // Halving the window roughly halves the key font, within two points, since each size is
    // rounded on its own.
    QVERIFY2(qAbs(2 * key - bigKey) <= 2, qPrintable(QString("%1 → %2").arg(bigKey).arg(key)));
    // With the key font at 10 and the small font at 8, both sides come to 80.
    QVERIFY(qAbs(key * 8 - small * 10) <= 10); // eight tenths, give or take a point
    // The keys still fill their cells: the number pad's right edge is the panel's.
    QCOMPARE(Pad()->Key("Bhiku")->geometry().right(), panel->width() - 1);
    QCOMPARE(Pad()->Key("Bequal")->geometry().bottom(), panel->height() - 1);
  }

  void keyFontSizeRoundsEachProductAndTruncatesTheDivision_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("size");
    // 165 × 10 / 166 = 9.94 → 10; 250 × 10 / 250 = 10; 10 × 120 / 96 = 12.5 → 12
    QTest::newRow("design size at 96 dpi") << 250 << 165 << 96 << 10 << 12;
    // 165 × 8 / 166 = 7.95 → 8; 8 × 120 / 96 = 10
    QTest::newRow("00 and 000 at eight tenths") << 250 << 165 << 96 << 8 << 10;
    // width: 180 × 10 / 250 = 7.2 → 7; 7 × 120 / 144 = 5.8 → 5
    QTest::newRow("narrow window at 144 dpi") << 180 << 400 << 144 << 10 << 5;
  }
  void keyFontSizeRoundsEachProductAndTruncatesTheDivision() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpi);
    QFETCH(int, tenths);
    QFETCH(int, size);
    QCOMPARE(KeypadWindow::KeyFontSize(width, height, dpi, tenths), size);
  }

  void firstStartOpensBesideTheMainWindow() {
    // A main window narrow enough that the keypad fits on the screen beside it.
    FWin.reset();
    SettingsStore(FDir.filePath("settings.ini")).WriteInteger("fA", "A_W", 400);
    NewWindow();
    QVERIFY(Pad()->ShowAtStart());
    QVERIFY(Pad()->ShowAtStartBox()->isChecked());
    const QRect main = FWin->geometry();
    ShowPad();
    // With no saved place, the keypad opens just right of the main window and 20 pixels down.
    QCOMPARE(Pad()->geometry().topLeft(), main.topLeft() + QPoint(main.width(), 20));
  }

  void placeAndStartUpOptionAreKeptForTheNextRun() {
    ShowPad();
    Pad()->setGeometry(QRect(FWin->geometry().topLeft() + QPoint(30, 40), Pad()->size()));
    // Geometry is applied through the window system, so the check retries until it lands.
    QTRY_COMPARE(Pad()->geometry().topLeft(), FWin->geometry().topLeft() + QPoint(30, 40));
    // Unchecks show-at-start, which a first run has checked.
    Pad()->ShowAtStartBox()->click();
    QVERIFY(FWin->close());
    QVERIFY(!Pad()->isVisible()); // a visible keypad would keep the program running
    NewWindow();
    QVERIFY(!Pad()->ShowAtStart());
    QVERIFY(!Pad()->isVisible());
    ShowPad();
    // The new run puts the keypad back at the same offset from the main window.
    QCOMPARE(Pad()->geometry().topLeft(), FWin->geometry().topLeft() + QPoint(30, 40));
  }

  // The mark follows each state the main window reports, back and forth.
  void theNumLockMarkFollowsTheState() {
    QWidget* mark = FWin->Keypad()->NumPanel();
    const auto colour = [mark] { return mark->palette().color(QPalette::Window); };
    // Each state sets the panel's window colour; only the relations between the three colours are
    // checked.
    FWin->Keypad()->NumMark(TNumLock::On);
    const QColor on = colour();
    FWin->Keypad()->NumMark(TNumLock::Off);
    const QColor off = colour();
    FWin->Keypad()->NumMark(TNumLock::Unknown);
    const QColor unknown = colour();
    QVERIFY(on.blue() > on.red());
    QVERIFY(off.red() > off.blue());
    QVERIFY(unknown != on && unknown != off);
    FWin->Keypad()->NumMark(TNumLock::On);
    // Going back to On gives the same colour again.
    QCOMPARE(colour(), on);
  }
};

QTEST_MAIN(KeypadTest)
#include "keypad_test.moc"
