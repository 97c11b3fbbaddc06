// Answers an edit changed further down, as the main window shows them: the
// tint of their calculator cells and the count in status panel 1, until the
// user's next key or click (the count also until a few seconds have passed).
#include "ui/main/changedanswers.h"
#include "ui/tape/tapemodel.h"

#include "support/windowfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

using namespace quorvin;

class ChangedAnswersTest : public WindowFixture {
  Q_OBJECT

  QString Panel(int panel) {
    return FWin->findChild<QLabel*>(QStringLiteral("StsPanel%1").arg(panel))->text();
  }
  // The model's background of a calculator cell; invalid when it has none.
  QVariant CalcBackground(int row) {
    return Grid()->model()->index(row - 1, 1).data(Qt::BackgroundRole);
  }
  QPoint CellCenter(int col, int row) {
    return Grid()->visualRect(Grid()->model()->index(row - 1, col - 1)).center();
  }
  // 100 ＋50 ＝150 ＋10 ＝160, then ＋50 made ＋60 in the number editor: the
  // answers in rows 3 and 5 change.
  void TypeAndChangeANumber() {
    QTest::keyClicks(Grid(), "100+50");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTest::keyClicks(Grid(), "+10");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QCOMPARE(Number(Doc(), 5), QString("160"));
    QCOMPARE(Panel(1), QString("変更")); // typed answers are no changes
    Doc().SetCurrentCell(2, 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    QTest::keyClick(Grid()->Picker(), Qt::Key_F2);
    QTRY_VERIFY(Grid()->NumberEditor()->isVisible());
    Grid()->NumberEditor()->selectAll();
    QTest::keyClicks(Grid()->NumberEditor(), "60");
    QTest::keyClick(Grid()->NumberEditor(), Qt::Key_Return);
    QCOMPARE(Number(Doc(), 5), QString("170"));
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void theNextKeyOrClickEndsTheMarks_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a key in the grid") << "grid key";
    QTest::newRow("a click in the grid") << "grid click";
    QTest::newRow("a key in the memo pane") << "memo key";
    QTest::newRow("a click on the status bar") << "status click";
  }
  void theNextKeyOrClickEndsTheMarks() {
    QFETCH(QString, where);
    TypeAndChangeANumber();
    const QVariant tint = QBrush(TapeModel::ChangedAnswerTint());
    QCOMPARE(CalcBackground(3), tint);
    QCOMPARE(CalcBackground(5), tint);
    QVERIFY(!CalcBackground(2).isValid()); // the row the user changed
    QVERIFY(!CalcBackground(4).isValid());
    QVERIFY(!Grid()->model()->index(2, 0).data(Qt::BackgroundRole).isValid()); // a memo cell
    QCOMPARE(Panel(1), QString("答が2行変わりました"));
    QCoreApplication::processEvents();
    QVERIFY(ShownMatchesFresh(Grid()->viewport()));
    const QImage tinted = Grid()->viewport()->grab().toImage();

    if (where == "grid key")
      QTest::keyClick(Grid(), Qt::Key_Shift);
    else if (where == "grid click")
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(1, 8));
    else if (where == "memo key")
      QTest::keyClick(FWin->Memo(), Qt::Key_A);
    else
      QTest::mouseClick(FWin->statusBar(), Qt::LeftButton, {}, QPoint(2, 2));

    QVERIFY(!CalcBackground(3).isValid());
    QVERIFY(!CalcBackground(5).isValid());
    QCOMPARE(Panel(1), QString("変更"));
    QCoreApplication::processEvents();
    // The tinted cells were painted again, without their tint.
    QVERIFY(ShownMatchesFresh(Grid()->viewport()));
    QVERIFY(Grid()->viewport()->grab().toImage() != tinted);
  }

  void theCountGivesWayAfterAMoment() {
    TypeAndChangeANumber();
    auto* timer = Doc().findChild<QTimer*>(QStringLiteral("AnswerNoticeTimer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), ChangedAnswers::kNoticeMs);
    timer->start(0); // the moment passes now
    QTRY_COMPARE(Panel(1), QString("変更"));
    // The tint stays until the user moves on.
    QCOMPARE(CalcBackground(5), QVariant(QBrush(TapeModel::ChangedAnswerTint())));
    // What panel 1 says for itself still shows, the count gone.
    Doc().SetDocState(TDocState::dsSaved);
    QCOMPARE(Panel(1), QString());
    Doc().SetDocState(TDocState::dsChanged);
    QCOMPARE(Panel(1), QString("変更"));
  }

  void theCountTakesInRowsOffScreen() {
    Doc().SetRowFromText("　", "1", 1);
    for (int i = 0; i < 80; ++i) {
      Doc().SetRowFromText("＋", "1", 2 + 2 * i);
      Doc().SetRowFromText("＝", "", 3 + 2 * i);
    }
    Doc().Recalc();
    QCOMPARE(Panel(1), QString());
    Doc().SetRowFromText("　", "2", 1);
    Doc().Recalc();
    QCOMPARE(Panel(1), QString("答が80行変わりました"));
    QVERIFY(
        !Grid()->visualRect(Grid()->model()->index(160, 1)).intersects(Grid()->viewport()->rect()));
    QCOMPARE(CalcBackground(161), QVariant(QBrush(TapeModel::ChangedAnswerTint())));

    // A change that changes no answer says nothing.
    QTest::keyClick(Grid(), Qt::Key_Shift);
    QCOMPARE(Panel(1), QString());
    Doc().SetRowFromText("　", "2", 1);
    Doc().Recalc();
    QCOMPARE(Panel(1), QString());
    QVERIFY(!CalcBackground(3).isValid());
  }
};

int RunChangedAnswersTest(int argc, char** argv) {
  ChangedAnswersTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "changedanswers_test.moc"
