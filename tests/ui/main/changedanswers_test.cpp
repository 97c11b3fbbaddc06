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
#include <QScrollBar>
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
      QTest::keyClick(Grid(), Qt::Key_Escape);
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

  // While the notice shows, the panels right of it keep their room: the
  // notice gives way (shortened) in a narrow window, the rounding summary never.
  void theNoticeGivesWayToTheSummary_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("the window as it opens") << 0;
    QTest::newRow("a narrow window") << 380;
  }
  void theNoticeGivesWayToTheSummary() {
    QFETCH(int, width);
    if (width > 0)
      FWin->resize(width, FWin->height());
    QCoreApplication::processEvents();
    auto* summary = FWin->findChild<QLabel*>(QStringLiteral("StsPanel4"));
    const auto shownRect = [this](QWidget* w) {
      return QRect(w->mapTo(FWin->statusBar(), QPoint(0, 0)), w->size())
          .intersected(FWin->statusBar()->rect());
    };
    TypeAndChangeANumber();
    QVERIFY2(Panel(1).startsWith(QStringLiteral("答")), qPrintable(Panel(1)));
    QCoreApplication::processEvents();
    const QRect during = shownRect(summary);
    const QRect whole(summary->mapTo(FWin->statusBar(), QPoint(0, 0)), summary->size());
    const QString text = summary->text();
    QVERIFY(!text.isEmpty());

    QTest::keyClick(Grid(), Qt::Key_Escape); // the notice goes
    QCOMPARE(Panel(1), QString("変更"));
    QCoreApplication::processEvents();
    const QRect after = shownRect(summary);
    // Whole and as readable as without the notice.
    QCOMPARE(during, whole);
    QVERIFY2(during.width() >= std::min(after.width(), summary->sizeHint().width()),
             qPrintable(QStringLiteral("%1 < %2").arg(during.width()).arg(after.width())));
    // The notice, whole or shortened, is in view too.
    auto* notice = FWin->findChild<QLabel*>(QStringLiteral("StsPanel1"));
    QVERIFY(shownRect(notice).width() > 0);
  }

  // Going to see a changed answer is no new step: the keys and the scroll bar
  // that only move or scroll leave the tint where it is.
  void lookingAroundKeepsTheMarks_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const int none = 0;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("End") << int(Qt::Key_End) << none;
    QTest::newRow("Home") << int(Qt::Key_Home) << none;
    QTest::newRow("PgDn") << int(Qt::Key_PageDown) << none;
    QTest::newRow("PgUp") << int(Qt::Key_PageUp) << none;
    QTest::newRow("Down") << int(Qt::Key_Down) << none;
    QTest::newRow("Up") << int(Qt::Key_Up) << none;
    QTest::newRow("Right") << int(Qt::Key_Right) << none;
    QTest::newRow("Left") << int(Qt::Key_Left) << none;
    QTest::newRow("Shift+Down extends the selection")
        << int(Qt::Key_Down) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << none;
    QTest::newRow("the jump to a changed row") << int(Qt::Key_J) << ctrl;
    QTest::newRow("a click on the scroll bar") << -1 << none;
  }
  void lookingAroundKeepsTheMarks() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Doc().SetRowFromText("　", "1", 1);
    for (int i = 0; i < 80; ++i) {
      Doc().SetRowFromText("＋", "1", 2 + 2 * i);
      Doc().SetRowFromText("＝", "", 3 + 2 * i);
    }
    Doc().Recalc();
    Doc().SetRowFromText("　", "2", 1);
    Doc().Recalc();
    QCOMPARE(Panel(1), QString("答が80行変わりました"));
    Doc().SetCurrentCell(2, 80);
    const QVariant tint = QBrush(TapeModel::ChangedAnswerTint());

    if (key < 0) {
      QScrollBar* bar = Grid()->verticalScrollBar();
      const int before = bar->value();
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 25));
      QTRY_VERIFY(bar->value() != before);
    } else {
      QTest::keyClick(Grid(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(Doc().ChangedAnswerCount(), 80);
    QCOMPARE(CalcBackground(161), tint);
    QCOMPARE(CalcBackground(3), tint);

    // The next typing clears them.
    Doc().SetCurrentCell(1, 5);
    QTest::keyClick(Grid(), Qt::Key_A);
    QCOMPARE(Doc().ChangedAnswerCount(), 0);
    QVERIFY(!CalcBackground(161).isValid());
  }

  // The notice names the key that goes to the changed rows: one after the
  // other from where the cursor is, round to the first after the last.
  void theJumpKeyGoesFromOneChangedRowToTheNext() {
    Doc().SetRowFromText("　", "1", 1);
    for (int i = 0; i < 80; ++i) {
      Doc().SetRowFromText("＋", "1", 2 + 2 * i);
      Doc().SetRowFromText("＝", "", 3 + 2 * i);
    }
    Doc().Recalc();
    Doc().SetRowFromText("　", "2", 1);
    Doc().Recalc();
    auto* panel = FWin->findChild<QLabel*>(QStringLiteral("StsPanel1"));
    QVERIFY2(panel->toolTip().contains(QStringLiteral("Ctrl+J")), qPrintable(panel->toolTip()));

    struct TStep {
      int From;
      int To;
    };
    const TStep steps[] = {{1, 3}, {3, 5}, {100, 101}, {160, 161}, {161, 3}};
    for (const TStep& step : steps) {
      Doc().SetCurrentCell(1, step.From);
      QTest::keyClick(Grid(), Qt::Key_J, Qt::ControlModifier);
      QCOMPARE(Doc().CurCellRow(), step.To);
      QCOMPARE(Doc().CurCol(), 2);
      const QRect cell = Grid()->visualRect(Grid()->model()->index(step.To - 1, 1));
      QVERIFY(Grid()->viewport()->rect().contains(cell));
    }
    QCOMPARE(Doc().ChangedAnswerCount(), 80);

    // Without marks the key does nothing.
    QTest::keyClick(Grid(), Qt::Key_Escape);
    Doc().SetCurrentCell(2, 7);
    QTest::keyClick(Grid(), Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(Doc().CurCellRow(), 7);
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
    QTest::keyClick(Grid(), Qt::Key_Escape);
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
