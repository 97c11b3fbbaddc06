// The main window as a user drives it: keys and mouse on the grid, the menu
// actions, the file commands with the dialogs replaced, and the settings.
#include "core/decimal/decimalsettings.h"
#include "core/documents/cp932text.h"
#include "core/platform/docfile.h"
#include "core/settings/settingsstore.h"
#include "ui/common/filedialogs.h"
#include "ui/datacenter/datacenterwindow.h"
#include "ui/main/mainwindow.h"
#include "ui/settings/settingsdialog.h"
#include "ui/tape/tapeview.h"

#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

using namespace quorvin;

class MainWindowTest : public WindowFixture {
  Q_OBJECT

  QPoint CellCenter(int col, int row) {
    const QModelIndex idx = Grid()->model()->index(row - 1, col - 1);
    return Grid()->visualRect(idx).center();
  }
  // Opens the grid's editor on a memo cell and types text into it, kana
  // included (as the input method commits it).
  QWidget* TypeMemo(int col, int row, const QString& text) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(col, row));
    Grid()->edit(Grid()->currentIndex());
    if (!Grid()->GridEditorFocused())
      return nullptr;
    QWidget* editor = QApplication::focusWidget();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
    return editor;
  }
  QString Panel(int panel) {
    return FWin->findChild<QLabel*>(QStringLiteral("StsPanel%1").arg(panel))->text();
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void typingACalculationShowsTheAnswers() {
    QTest::keyClicks(Grid(), "12.5+3");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QCOMPARE(Number(Doc(), 1), QString("12.5"));
    QCOMPARE(Number(Doc(), 3), QString("15.5"));
    QCOMPARE(Doc().Label(3), QString("＝"));
    QCOMPARE(Grid()->currentIndex().row(), 3); // the row below the answer
    QCOMPARE(FWin->windowTitle(), QString("無題 * - Quorvin"));
    QCOMPARE(Grid()->model()->data(Grid()->model()->index(2, 1)).toString(), Doc().CellText(2, 3));
  }

  void memoCellsTakeTheGridsEditor() {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(1, 2));
    QCOMPARE(Doc().CellMode(), TCellMode::cmMemoCell);
    QTest::keyClick(Grid(), Qt::Key_M); // starts the grid's own editor
    QTRY_VERIFY(Grid()->GridEditorFocused());
    QTest::keyClicks(QApplication::focusWidget(), "emo");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(Doc().MemoCell(1, 2), QString("memo"));
    QCOMPARE(Doc().LastRow(1), 2);
    QCOMPARE(Doc().DocState(), TDocState::dsChanged);
  }

  void f2OpensThePickerThenTheNumberEditor() {
    QTest::keyClicks(Grid(), "200+5");
    QTest::keyClick(Grid(), Qt::Key_Return);
    Doc().SetCurrentCell(2, 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    QVERIFY(Grid()->Picker()->isVisible());
    QTest::keyClick(Grid()->Picker(), Qt::Key_F2);
    QTRY_VERIFY(Grid()->NumberEditor()->isVisible());
    Grid()->NumberEditor()->selectAll();
    QTest::keyClicks(Grid()->NumberEditor(), "7");
    QTest::keyClick(Grid()->NumberEditor(), Qt::Key_Return);
    QVERIFY(!Grid()->NumberEditor()->isVisible());
    QCOMPARE(Number(Doc(), 2), QString("7"));
    QCOMPARE(Number(Doc(), 3), QString("207"));
  }

  void doubleClickOnTheLabelOpensThePicker() {
    QTest::keyClicks(Grid(), "9-4");
    QTest::keyClick(Grid(), Qt::Key_Return);
    const QRect cell = Grid()->visualRect(Grid()->model()->index(1, 1));
    // A double click comes after the click that puts the cursor on the cell.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(4, 4));
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(4, 4));
    QVERIFY(Grid()->Picker()->isVisible());
    QTest::keyClick(Grid()->Picker(), Qt::Key_Plus);
    QTest::keyClick(Grid()->Picker(), Qt::Key_Return);
    QCOMPARE(Doc().Label(2), QString("＋"));
    QCOMPARE(Number(Doc(), 3), QString("13"));
  }

  void dragSelectsARangeAndDeleteEmptiesIt() {
    QTest::keyClicks(Grid(), "1+2+3");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(2, 1));
    QTest::mouseMove(Grid()->viewport(), CellCenter(2, 2));
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, CellCenter(2, 2));
    QCOMPARE(Doc().CellMode(), TCellMode::cmRange);
    QVERIFY(Doc().Selection().IsCellSelected(2, 2));
    Trigger("ActC");
    QVERIFY(Doc().Label(1).isEmpty());
    QVERIFY(Doc().Label(2).isEmpty());
    QCOMPARE(FWin->Trash().Tree().RootCount(), 1);
  }

  void headerAndCornerClicksSelect() {
    QTest::keyClicks(Grid(), "1+2+3");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QHeaderView* rows = Grid()->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + 3));
    QCOMPARE(Doc().CellMode(), TCellMode::cmRange);
    QVERIFY(Doc().Selection().IsCellSelected(1, 2) && Doc().Selection().IsCellSelected(3, 2));
    QVERIFY(!Doc().Selection().IsCellSelected(2, 1));
    Grid()->selectAll(); // the corner button
    QVERIFY(Doc().Selection().IsCellSelected(2, 1));
    QVERIFY(Doc().Selection().IsCellSelected(2, 4));
  }

  void copyAndPasteGoThroughTheClipboard() {
    QTest::keyClicks(Grid(), "1234.5+6");
    QTest::keyClick(Grid(), Qt::Key_Return);
    Doc().SetCurrentCell(2, 1);
    Trigger("ActCopy");
    QCOMPARE(QApplication::clipboard()->text(), QString("1234.5\r\n"));
    QApplication::clipboard()->setText("10\n20\n");
    Doc().SetCurrentCell(2, 5);
    Trigger("ActPaste");
    QCOMPARE(Number(Doc(), 5), QString("10"));
    QCOMPARE(Doc().Label(6), QString("＋"));
    QCOMPARE(Number(Doc(), 6), QString("20"));
  }

  void openModifySaveAndReopen() {
    const QString path = WriteFile("a.csv", {",　,100,", ",＋,20,", ",＝,,"});
    FOpenAnswer = {path};
    Trigger("ActFileOpen");
    QCOMPARE(Doc().FileName(), path);
    QCOMPARE(Number(Doc(), 3), QString("120"));
    QCOMPARE(FWin->Action("ActFL0")->isVisible(), true);
    Doc().SetCurrentCell(2, 2);
    QTest::keyClick(Grid(), Qt::Key_Backspace);
    QTest::keyClicks(Grid(), "5");
    Doc().SetCurrentCell(2, 4);
    Trigger("ActFileSave");
    QCOMPARE(Doc().DocState(), TDocState::dsSaved);
    FWin->Settings()->WriteSettings(FWin->ViewState());
    NewWindow();
    QCOMPARE(FWin->Action("ActFL0")->isVisible(), true);
    FWin->Action("ActFL0")->trigger();
    QCOMPARE(Doc().FileName(), path);
    QCOMPARE(Number(Doc(), 2), QString("25"));
    QCOMPARE(Number(Doc(), 3), QString("125"));
  }

  void droppingAFolderOrFileOpensTheCalculation() {
    QDir(FDir.path()).mkdir("drop");
    const QString path = WriteFile("drop/only.csv", {",　,7,"});
    FWin->DropUrls({QUrl::fromLocalFile(FDir.filePath("drop"))});
    QCOMPARE(FShown, QStringList());
    QCOMPARE(Doc().FileName(), path);
    QCOMPARE(Number(Doc(), 1), QString("7"));
  }

  void theCloseQuestionsThreeAnswers() {
    QTest::keyClicks(Grid(), "5+5");
    QTest::keyClick(Grid(), Qt::Key_Return);
    FSaveAnswerButton = SavePrompt::Cancel;
    QVERIFY(!FWin->close());
    QCOMPARE(FAsked, QStringList{"変更された 無題 を保存しますか？"});
    QVERIFY(FWin->isVisible());

    // Yes on an untitled tape asks for a name; a cancelled dialog keeps it open.
    FSaveAnswerButton = SavePrompt::Yes;
    FSaveAnswer.clear();
    QVERIFY(!FWin->close());
    FSaveAnswer = FDir.filePath("closing.csv");
    QVERIFY(FWin->close());
    QVERIFY(QFile::exists(FDir.filePath("closing.csv")));

    NewWindow();
    QTest::keyClicks(Grid(), "1+");
    FSaveAnswerButton = SavePrompt::No;
    QVERIFY(FWin->close());
  }

  void recentFilesMoveToTheTop() {
    QStringList paths;
    for (int i = 0; i < 4; ++i)
      paths << WriteFile(QString("r%1.csv").arg(i), {QString(",　,%1,").arg(i)});
    for (const QString& p : paths) {
      FOpenAnswer = {p};
      Trigger("ActFileOpen");
      Doc().CloseDocFile();
      Trigger("ActAC");
    }
    QVERIFY(FWin->Action("ActFL3")->isVisible());
    QVERIFY(!FWin->Action("ActFL4")->isVisible());
    QVERIFY(FWin->Action("ActFL0")->text().endsWith("r3.csv"));
    FWin->Action("ActFL3")->trigger(); // r0.csv
    QCOMPARE(Doc().FileName(), paths[0]);
    QVERIFY(FWin->Action("ActFL0")->text().endsWith("r0.csv"));
    QVERIFY(FWin->Action("ActFL1")->text().endsWith("r3.csv"));
  }

  void settingsAreWrittenAtTheEndAndReadAtTheNextStart() {
    FWin->Grid()->SetColumnWidth(2, 300);
    FWin->Action("ActV3")->trigger(); // hide the memory command bar
    FWin->close();
    NewWindow();
    QCOMPARE(FWin->Grid()->ColumnWidth(2), 300);
    QCOMPARE(FWin->Action("ActV3")->isChecked(), false);
    SettingsStore store(FDir.filePath("settings.ini"));
    QCOMPARE(store.ReadBool("fA", "CB3V", true), false);
    QVERIFY(store.ReadInteger("fA", "Set_W", 10) != 10);
  }

  // A store edited by hand or left by a faulty copy: the window still opens
  // inside the screen's work area, whatever its position and size say.
  void extremePositionsAndSizesStillOpenOnScreen_data() {
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("size");
    QTest::newRow("largest") << "2147483647"
                             << "2147483647"
                             << "2147483647";
    QTest::newRow("smallest") << "-2147483648"
                              << "-2147483648"
                              << "-2147483648";
    QTest::newRow("left largest, top smallest") << "2147483647"
                                                << "-2147483648"
                                                << "-1";
    QTest::newRow("garbage") << "x"
                             << "1e9"
                             << "0x7fffffff";
  }
  void extremePositionsAndSizesStillOpenOnScreen() {
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QString, size);
    FWin->close();
    FWin.reset();
    {
      QFile ini(FDir.filePath("settings.ini"));
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write(
          QStringLiteral("[fA]\nA_L=%1\nA_T=%2\nA_W=%3\nA_H=%3\n").arg(left, top, size).toLatin1());
    }
    NewWindow();
    const QRect area = FWin->screen()->availableGeometry();
    const QRect g = FWin->geometry();
    // The window system may add its frame around a window that fills the
    // area: the window's corner and size are what the fitting decides.
    QVERIFY2(area.contains(g.topLeft()) && g.width() <= area.width() && g.height() <= area.height(),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5,%6 %7x%8")
                            .arg(g.x())
                            .arg(g.y())
                            .arg(g.width())
                            .arg(g.height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));
  }

  // A memo being typed in the grid or the memo pane is text entry, marks the
  // document at its first change, and every path that writes or closes the
  // tape takes the typed text over first.
  void aMemoBeingTypedIsNeverLost_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("path");
    for (const char* where : {"cell", "pane"})
      for (const char* path : {"save", "close", "new calculation"})
        QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(where, path))) << where << path;
  }
  void aMemoBeingTypedIsNeverLost() {
    QFETCH(QString, where);
    QFETCH(QString, path);
    const QString file = WriteFile("memo.csv", {",　,100,", ",＋,20,", ",＝,,"});
    FOpenAnswer = {file};
    Trigger("ActFileOpen");
    QCOMPARE(Doc().DocState(), TDocState::dsSaved);
    if (where == "cell") {
      QVERIFY(TypeMemo(1, 2, QStringLiteral("支払済")));
    } else {
      FWin->Memo()->setFocus();
      QInputMethodEvent commit;
      commit.setCommitString(QStringLiteral("支払済"));
      QApplication::sendEvent(FWin->Memo(), &commit);
    }
    QCOMPARE(Panel(1), QStringLiteral("文字"));
    QCOMPARE(Doc().DocState(), TDocState::dsTextEntry);
    QCOMPARE(FWin->windowTitle(), QStringLiteral("memo.csv * - Quorvin"));

    if (path == "save") {
      Trigger("ActFileSave");
      QCOMPARE(Doc().DocState(), TDocState::dsSaved);
      QFile saved(file);
      QVERIFY(saved.open(QIODevice::ReadOnly));
      QVERIFY(DecodeFileText(saved.readAll()).contains(QStringLiteral("支払済")));
    } else if (path == "close") {
      FSaveAnswerButton = SavePrompt::Cancel;
      QVERIFY(!FWin->close());
      QCOMPARE(FAsked, QStringList{"変更された memo.csv を保存しますか？"});
    } else {
      Trigger("ActAC"); // a changed tape goes to the trash, memo and all
      QVERIFY(!FWin->Trash().Tree().IsEmpty());
    }
    QVERIFY(!Grid()->GridEditorFocused());
    QCOMPARE(where == "cell" ? Doc().MemoCell(1, 2) : Doc().MemoLines().join(""),
             path == "new calculation" ? QString() : QStringLiteral("支払済"));
  }

  void enterInAMemoCellMovesDown() {
    QVERIFY(TypeMemo(1, 1, "ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Grid()->currentIndex().row(), 1);
    // Kana typed on a memo cell (the input method is open there) opens the
    // editor with the composition.
    QVERIFY(Grid()->testAttribute(Qt::WA_InputMethodEnabled));
    QInputMethodEvent kana;
    kana.setCommitString(QStringLiteral("ご"));
    QApplication::sendEvent(Grid(), &kana);
    QVERIFY(Grid()->GridEditorFocused());
    QTest::keyClicks(QApplication::focusWidget(), "d");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Doc().MemoCell(1, 1), QString("ab"));
    QCOMPARE(Doc().MemoCell(1, 2), QString("ごd"));
    QCOMPARE(Doc().CurCellRow(), 3);
    QCOMPARE(Grid()->currentIndex().row(), 2);
    QCOMPARE(Doc().LastRow(1), 2);
    QCOMPARE(Doc().CellMode(), TCellMode::cmMemoCell);
    Doc().SetCurrentCell(2, 3);
    QVERIFY(!Grid()->testAttribute(Qt::WA_InputMethodEnabled));
  }

  // Rows taken off the grid's end (Home after a long tape) leave the row
  // numbers painted as they are: each row shows its own number.
  void rowNumbersFollowTheRowsAfterHome() {
    for (int i = 0; i < 105; ++i)
      QTest::keyClicks(Grid(), "1+");
    QVERIFY(Doc().LastRow(2) > 100);
    // Paging on past the last row grows the grid; Home takes those rows off.
    for (int i = 0; i < 4; ++i)
      QTest::keyClick(Grid(), Qt::Key_PageDown);
    QCoreApplication::processEvents();
    const int grown = Grid()->verticalScrollBar()->maximum();
    QTest::keyClick(Grid(), Qt::Key_Home);
    QCoreApplication::processEvents();
    QVERIFY(Grid()->verticalScrollBar()->maximum() < grown);
    QCoreApplication::processEvents();
    QCOMPARE(Grid()->rowAt(0), 0);
    QVERIFY(Grid()->verticalHeader()->updatesEnabled());
    QVERIFY(ShownMatchesFresh(Grid()->verticalHeader()));
    FWin->resize(FWin->width() - 60, FWin->height() - 80);
    QCoreApplication::processEvents();
    QVERIFY(ShownMatchesFresh(Grid()->verticalHeader()));
  }

  // The grid keeps spare rows beyond the tape's (rows typed at the end come out
  // of them); nothing of them shows. The scroll bar ends where the tape ends,
  // as the rows come and go; below the last row the grid and the row numbers
  // show their empty area only; a click there and the keys stay on the tape.
  void theGridShowsTheTapesRowsAndNoMore() {
    TapeView* grid = Grid();
    const int rowHeight = grid->rowHeight(0);
    // A window whose last row, scrolled to the end, would leave a strip below
    // it (the window may keep the grid to whole rows).
    for (int h = 420; h < 420 + rowHeight; ++h) {
      FWin->resize(700, h);
      QCoreApplication::processEvents();
      if (grid->viewport()->height() % rowHeight >= rowHeight / 2)
        break;
    }
    QScrollBar* bar = grid->verticalScrollBar();
    const auto tapeRows = [&] { return Doc().RowCount() - 1; };
    const auto expectedMaximum = [&] {
      return std::max(0, tapeRows() - grid->viewport()->height() / rowHeight);
    };
    QCOMPARE(bar->maximum(), expectedMaximum());
    for (int i = 0; i < 80; ++i) {
      QTest::keyClicks(grid, i % 10 == 9 ? "1=" : "1+");
      QCoreApplication::processEvents();
      QCOMPARE(bar->maximum(), expectedMaximum());
    }
    QVERIFY(grid->model()->rowCount() > tapeRows()); // the spare rows are there

    const auto checkTheEnd = [&] {
      bar->setValue(bar->maximum());
      QTest::qWait(50);                // the rows the scroll added are laid out and painted
      const int last = tapeRows() - 1; // model row
      const int bottom = grid->rowViewportPosition(last) + grid->rowHeight(last);
      // (Scrolling down lengthens the tape itself: it keeps rows below.)
      QCOMPARE(grid->rowAt(bottom - 1), last);
      QVERIFY(grid->rowAt(grid->viewport()->height() - 1) <= last);
      QCOMPARE(bar->maximum(), expectedMaximum());
      // Below the last row: the base colour, in the row numbers their empty
      // area, which is alike from line to line (a row would show its number
      // and its top line).
      const QImage cells = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QRgb base = grid->palette().color(QPalette::Base).rgb();
      for (int y = bottom; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x)
          QCOMPARE(cells.pixel(x, y), base);
      const QImage numbers = grid->verticalHeader()->viewport()->grab().toImage().convertToFormat(
          QImage::Format_RGB32);
      for (int y = bottom + 1; y < numbers.height(); ++y)
        for (int x = 0; x < numbers.width(); ++x)
          QCOMPARE(numbers.pixel(x, y), numbers.pixel(x, bottom));
      // A click below the last row selects nothing; Down on the last row
      // stays on it.
      if (bottom + 2 < grid->viewport()->height()) {
        const int curRow = Doc().CurCellRow();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          QPoint(grid->columnViewportPosition(1) + 5, bottom + 2));
        QCOMPARE(Doc().CurCellRow(), curRow);
        QVERIFY(!grid->indexAt(QPoint(5, bottom + 2)).isValid());
      }
    };
    checkTheEnd();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(grid->currentIndex().row() < tapeRows());
    QCOMPARE(bar->maximum(), expectedMaximum());
    Doc().SetCurrentCell(1, tapeRows());
    for (int i = 0; i < 3; ++i)
      QTest::keyClick(grid, Qt::Key_Down);
    QCoreApplication::processEvents();
    QVERIFY(grid->currentIndex().row() < tapeRows());
    QCOMPARE(grid->currentIndex().row() + 1, Doc().CurCellRow());
    QCOMPARE(bar->maximum(), expectedMaximum());
    checkTheEnd();

    // A shorter tape: the scroll bar shrinks with it.
    QTest::keyClick(grid, Qt::Key_Home);
    QCoreApplication::processEvents();
    Trigger("ActAC");
    QCoreApplication::processEvents();
    QCOMPARE(bar->maximum(), expectedMaximum());
    checkTheEnd();
  }

  // A tape long enough for six-digit row numbers keeps its right memo column in
  // view: the left memo lends the width, while the width the user gave it is kept.
  void longRowNumbersLeaveTheRightMemoInView_data() {
    QTest::addColumn<int>("lastRow");
    QTest::newRow("1,000 rows") << 1000;
    QTest::newRow("100,000 rows") << 100000;
    QTest::newRow("1,000,000 rows") << 1000000;
  }
  void longRowNumbersLeaveTheRightMemoInView() {
    QFETCH(int, lastRow);
    QCoreApplication::processEvents();
    const auto rightMemoEnd = [this] {
      return Grid()->columnViewportPosition(2) + Grid()->columnWidth(2);
    };
    QVERIFY(rightMemoEnd() <= Grid()->viewport()->width());
    const int leftMemo = Grid()->ColumnWidth(1);
    const int numbers = Grid()->verticalHeader()->width();

    Doc().SetRowFromText(QStringLiteral("＋"), QStringLiteral("1"), lastRow);
    QCoreApplication::processEvents();
    QTRY_VERIFY2(Grid()->verticalHeader()->width() > numbers,
                 qPrintable(QStringLiteral("%1 rows, %2 digits, %3 px, %4 before")
                                .arg(Doc().RowCount())
                                .arg(Doc().RowNumberDigits())
                                .arg(Grid()->verticalHeader()->width())
                                .arg(numbers)));
    QVERIFY2(
        rightMemoEnd() <= Grid()->viewport()->width(),
        qPrintable(QStringLiteral("%1 > %2").arg(rightMemoEnd()).arg(Grid()->viewport()->width())));
    QCOMPARE(Grid()->ColumnWidth(1), leftMemo); // what is saved: the user's width
  }

  // The open, save-as and data-center dialogs share one filter that Qt reads
  // as *.csv while the user sees the caption as it is written.
  void theFileDialogListsCalculationFiles() {
    QDir(FDir.path()).mkdir("dialog");
    WriteFile("dialog/a.csv", {",　,1,"});
    WriteFile("dialog/b.txt", {",　,1,"});
    QFileDialog dialog(nullptr, QString(), FDir.filePath("dialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetUpCalcFileDialog(dialog);
    dialog.show();
    auto* list = dialog.findChild<QListView*>("listView");
    QVERIFY(list);
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
    QCOMPARE(list->model()->index(0, 0, list->rootIndex()).data().toString(), QString("a.csv"));
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(types);
    QCOMPARE(types->currentText(), QStringLiteral("CSV（カンマ区切りテキスト）（*.csv)"));
  }

  // At the default widths the calculator column shows whole answers; a text
  // that is cut says so with its whole text as a tool tip; columns widen by
  // dragging the header divider.
  void answersShowWholeAndColumnsWiden() {
    QTest::keyClicks(Grid(), "10/3=1234567.5/7=");
    QCOMPARE(Number(Doc(), 3), QString("3.333333333"));
    QCOMPARE(Number(Doc(), 6), QString("176,366.785714286"));
    QVERIFY(Grid()->TextFits(2, Doc().CellText(2, 3)));
    QVERIFY(Grid()->TextFits(2, Doc().CellText(2, 6)));

    Doc().SetMemoCell(1, 1, QStringLiteral("バス代 (往復)"));
    Doc().FindLastRow(1, 1);
    QVERIFY(!Grid()->TextFits(1, Doc().MemoCell(1, 1)));
    QHelpEvent tip(QEvent::ToolTip, CellCenter(1, 1),
                   Grid()->viewport()->mapToGlobal(CellCenter(1, 1)));
    QApplication::sendEvent(Grid()->viewport(), &tip);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("バス代 (往復)"));

    QHeaderView* header = Grid()->horizontalHeader();
    const int width = Grid()->ColumnWidth(1);
    const QPoint divider(header->sectionViewportPosition(0) + width - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, divider);
    QMouseEvent move(QEvent::MouseMove, divider + QPoint(60, 0),
                     header->viewport()->mapToGlobal(divider + QPoint(60, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, divider + QPoint(60, 0));
    QCOMPARE(Grid()->ColumnWidth(1), width + 60);
    QVERIFY(Doc().Selection().SelRects().isEmpty()); // a resize, not a column selection
    QVERIFY(Grid()->TextFits(1, Doc().MemoCell(1, 1)));
  }

  // The number editor's caret stands where the core put it: at the clicked
  // digit, or at the start when F2 switches from the picker.
  void theNumberEditorsCaretIsWhereTheCoreSaid() {
    QTest::keyClicks(Grid(), "15009=");
    const QString text = Doc().CellText(2, 1);
    const int at = text.indexOf("15,009");
    QVERIFY(at > 0);
    const QRect cell = Grid()->visualRect(Grid()->model()->index(0, 1));
    const QPoint one(cell.left() + at * Grid()->CharWidth() + Grid()->CharWidth() / 2,
                     cell.center().y());
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, one);
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, one);
    QVERIFY(Grid()->NumberEditor()->isVisible());
    QCOMPARE(Grid()->NumberEditor()->cursorPosition(), 0);
    QTest::keyClicks(Grid()->NumberEditor(), "7");
    QTest::keyClick(Grid()->NumberEditor(), Qt::Key_Return);
    QCOMPARE(Number(Doc(), 1), QString("715,009"));

    Doc().SetCurrentCell(2, 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    QVERIFY(Grid()->Picker()->isVisible());
    QTest::keyClick(Grid()->Picker(), Qt::Key_F2);
    QTRY_VERIFY(Grid()->NumberEditor()->isVisible());
    QCOMPARE(Grid()->NumberEditor()->cursorPosition(), 0);
    QTest::keyClick(Grid()->NumberEditor(), Qt::Key_Escape);
  }

  // A menu opened from the keyboard takes the focus from the grid; its
  // commands are judged by the grid, and Esc gives the grid its keys back.
  void menusFromTheKeyboardActOnTheGrid() {
    QTest::keyClicks(Grid(), "1234=");
    Doc().SetCurrentCell(2, 1);
    QApplication::clipboard()->clear();
    QTest::keyClick(FWin.get(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    Idle();
    QVERIFY(FWin->Action("ActCopy")->isEnabled());
    QVERIFY(FWin->Action("ActSelAll")->isEnabled());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
    QTRY_COMPARE(QApplication::clipboard()->text(), QString("1234\r\n"));

    QTest::keyClick(FWin.get(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid()));
    Doc().SetCurrentCell(2, 3);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QCOMPARE(Doc().Typed(), QString("5"));
  }

  void selectAllThenCopyRightAfterAnAnswer() {
    QTest::keyClicks(Grid(), "1+2=");
    QCOMPARE(Doc().CurCellRow(), 4);
    Trigger("ActSelAll");
    Trigger("ActCopy");
    QCOMPARE(FShown, QStringList());
    QCOMPARE(QApplication::clipboard()->text(), QString("1\r\n2\r\n3\r\n"));
  }

  // A copy started on a file that another copy holds says so and ends
  // instead of staying as an empty window.
  void aCopyStartedOnAHeldFileEnds() {
    const QString held = WriteFile("held.csv", {",　,1,"});
    DocFile other;
    QVERIFY(other.Open(held));
    QVERIFY(!FWin->OpenStartupPaths({held}));
    QCOMPARE(FShown.size(), 1);
    QVERIFY(FShown[0].endsWith("ファイルは使用中では。"));
    other.Close();
    QVERIFY(FWin->OpenStartupPaths({held}));
    FShown.clear();
    QVERIFY(FWin->OpenStartupPaths({})); // a plain start: no message, the window stays
    QCOMPARE(FShown, QStringList());
  }

  void theWindowLooksAsDesigned() {
    QVERIFY(!(FWin->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(FWin->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPalette items = Grid()->Picker()->view()->palette();
    QCOMPARE(items.color(QPalette::Highlight), QColor(48, 48, 48));
    QCOMPARE(items.color(QPalette::HighlightedText), QColor(Qt::white));
    QCOMPARE(FWin->Memo()->font(), Grid()->font());
    QCOMPARE(FWin->statusBar()->font().family(), QStringLiteral("ＭＳ ゴシック"));
    QVERIFY(!FWin->statusBar()->toolTip().contains("Num"));

    QMenu* reopen = nullptr;
    for (QMenu* m : FWin->menuBar()->findChildren<QMenu*>())
      if (m->title() == QStringLiteral("開き直す(&L)"))
        reopen = m;
    QVERIFY(reopen);
    QVERIFY(!reopen->menuAction()->isEnabled());
    FOpenAnswer = {WriteFile("once.csv", {",　,1,"})};
    Trigger("ActFileOpen");
    QVERIFY(reopen->menuAction()->isEnabled());
  }

  // The window goes with an editor still open (a test or a crash path that
  // skips the close): nothing writes into the tape after it is gone.
  void theWindowGoesWithAnEditorOpen() {
    QVERIFY(TypeMemo(1, 1, "left open"));
    Doc().SetDocState(TDocState::dsSaved);
    FWin.reset();
    NewWindow();
  }

  // A taller window keeps more rows, and past row 99 the row numbers widen
  // while the window is laid out: the cells and the header row move over with
  // them.
  void theCellsStartWhereTheRowNumbersEnd() {
    TapeView* grid = Grid();
    FWin->resize(700, 300);
    QCoreApplication::processEvents();
    for (int i = 0; i < 80; ++i)
      QTest::keyClicks(grid, "1+");
    QCoreApplication::processEvents();
    const int before = grid->verticalHeader()->width();
    bool widened = false;
    for (int h = 320; h <= 1000 && !widened; h += 20) {
      FWin->resize(700, h);
      QCoreApplication::processEvents();
      widened = grid->verticalHeader()->width() > before;
      QCOMPARE(grid->viewport()->x(), grid->verticalHeader()->geometry().right() + 1);
      QCOMPARE(grid->horizontalHeader()->x(), grid->viewport()->x());
    }
    QVERIFY(widened);
  }

  // A number edited through the grid (a digit typed on its row) changes the
  // answer below it: on screen the answer shows its new value and tint, at
  // once when it is in view, and when scrolled to from far above.
  void anEditedNumberRepaintsItsAnswer() {
    FWin->resize(700, 420);
    for (int i = 0; i < 39; ++i)
      QTest::keyClicks(Grid(), "1+");
    QTest::keyClicks(Grid(), "1=");
    QCoreApplication::processEvents();
    const int answer = 41;
    QCOMPARE(Number(Doc(), answer), QString("40"));
    const auto edit = [this](int row) {
      Doc().SetCurrentCell(2, row);
      QCoreApplication::processEvents();
      const int rows = Doc().RowCount();
      QTest::keyClicks(Grid(), "5"); // 1 becomes 15
      QTest::keyClick(Grid(), Qt::Key_Down);
      QCoreApplication::processEvents();
      QCOMPARE(Doc().RowCount(), rows); // no row came or went
    };
    // The answer in view with the edited row.
    edit(38);
    QCOMPARE(Number(Doc(), answer), QString("54"));
    QVERIFY(Grid()->rowViewportPosition(answer - 1) < Grid()->viewport()->height());
    QVERIFY(ShownMatchesFresh(Grid()));
    // The answer far below the edited row, scrolled to afterwards.
    edit(2);
    QCOMPARE(Number(Doc(), answer), QString("68"));
    QVERIFY(Grid()->rowViewportPosition(answer - 1) > Grid()->viewport()->height());
    QVERIFY(Doc().AnswerChanged(answer));
    QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(Grid()->rowViewportPosition(answer - 1) < Grid()->viewport()->height());
    QVERIFY(ShownMatchesFresh(Grid()));
  }

  // On a long tape a row typed at the end moves the scroll bar's slider by
  // less than a pixel: the bar is then left as it was painted. After every
  // step it shows what painting it afresh shows, the steps that move the
  // slider or reach either end included.
  void theScrollBarIsRepaintedWhenItsPictureChanges() {
    FWin->resize(700, 420);
    for (int row = 1; row <= 3000; ++row)
      Doc().SetRowFromText(QStringLiteral("＋"), QStringLiteral("1"), row);
    Doc().FindLastRow(2, 3000);
    Doc().Recalc();
    Doc().SetCurrentCell(2, Doc().LastRow(2) + 1);
    QCoreApplication::processEvents();
    QCOMPARE(Doc().LastRow(2), 3000);
    QScrollBar* bar = Grid()->verticalScrollBar();
    struct TPaints : QObject {
      int Count = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        Count += e->type() == QEvent::Paint;
        return false;
      }
    } paints;
    bar->installEventFilter(&paints);
    QVERIFY(ShownMatchesFresh(bar));
    int rowsAdded = 0;
    int unpainted = 0; // of the keys that added a row
    for (int i = 0; i < 40; ++i) {
      const int before = paints.Count;
      const int rows = Doc().RowCount();
      QTest::keyClicks(Grid(), i % 2 ? "+" : "1");
      QCoreApplication::processEvents();
      if (Doc().RowCount() > rows) {
        ++rowsAdded;
        unpainted += paints.Count == before;
      }
      if (!ShownMatchesFresh(bar))
        QFAIL(qPrintable(QStringLiteral("stale scroll bar after key %1").arg(i)));
    }
    QVERIFY(rowsAdded >= 20);
    QVERIFY(unpainted >= rowsAdded / 2); // most leave the slider where it was
    for (int value : {0, 1, bar->maximum() / 2, bar->maximum() - 1, bar->maximum()}) {
      bar->setValue(value);
      QCoreApplication::processEvents();
      if (!ShownMatchesFresh(bar))
        QFAIL(qPrintable(QStringLiteral("stale scroll bar at %1").arg(value)));
    }
    // Rows taken off at the end (Ctrl+Z) and a tape cleared.
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(ShownMatchesFresh(bar));
    Trigger("ActAC");
    QCoreApplication::processEvents();
    QVERIFY(ShownMatchesFresh(bar));
  }

  // The grid repaints only the cells that changed; what it shows after every
  // step must be what painting it afresh gives. Random keys and clicks from a
  // fixed seed over a tape long enough to scroll.
  void theGridShowsWhatAFreshPaintShows() {
    FWin->resize(700, 420);
    for (int row = 1; row <= 40; ++row)
      Doc().SetMemoCell(1, row, QStringLiteral("メモ%1").arg(row));
    QTest::keyClicks(Grid(), "1+2+3=");
    QCoreApplication::processEvents();
    struct TKey {
      Qt::Key Key;
      Qt::KeyboardModifiers Mods;
      char Text;
    };
    const TKey keys[] = {
        {Qt::Key_1, {}, '1'},
        {Qt::Key_5, {}, '5'},
        {Qt::Key_0, {}, '0'},
        {Qt::Key_Plus, {}, '+'},
        {Qt::Key_Minus, {}, '-'},
        {Qt::Key_Asterisk, {}, '*'},
        {Qt::Key_Equal, {}, '='},
        {Qt::Key_Return, {}, 0},
        {Qt::Key_Backspace, {}, 0},
        {Qt::Key_Delete, {}, 0},
        {Qt::Key_Up, {}, 0},
        {Qt::Key_Down, {}, 0},
        {Qt::Key_Left, {}, 0},
        {Qt::Key_Right, {}, 0},
        {Qt::Key_PageDown, {}, 0},
        {Qt::Key_PageUp, {}, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 0},
        {Qt::Key_Up, Qt::ShiftModifier, 0},
        {Qt::Key_Z, Qt::ControlModifier, 0},
    };
    QRandomGenerator random(20261215);
    QStringList steps;
    auto shownMatchesFresh = [this] { return ShownMatchesFresh(Grid()); };
    QVERIFY(shownMatchesFresh());
    for (int step = 0; step < 300; ++step) {
      if (random.bounded(5) == 0) {
        const int col = 1 + random.bounded(3);
        const int row =
            1 + random.bounded(std::max(Grid()->rowAt(Grid()->viewport()->height() - 1), 1));
        const bool shift = random.bounded(3) == 0;
        steps << QStringLiteral("click %1,%2%3").arg(col).arg(row).arg(shift ? " +shift" : "");
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton,
                          shift ? Qt::ShiftModifier : Qt::NoModifier, CellCenter(col, row));
      } else {
        const TKey& k = keys[random.bounded(int(std::size(keys)))];
        steps << QStringLiteral("key %1 %2").arg(QKeySequence(k.Key).toString()).arg(int(k.Mods));
        QTest::keyClick(Grid(), k.Key, k.Mods);
      }
      if (Grid()->Picker()->isVisible() || Grid()->NumberEditor()->isVisible() ||
          Grid()->GridEditorFocused())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      // Ctrl+Z on the grid opens the data center's trash; the user comes back.
      if (FWin->DataCenter()->isVisible()) {
        FWin->DataCenter()->hide();
        FWin->activateWindow();
        Grid()->setFocus();
      }
      QCoreApplication::processEvents();
      if (!shownMatchesFresh())
        QFAIL(qPrintable("stale cells after: " +
                         steps.mid(std::max(0, int(steps.size()) - 6)).join(" | ")));
    }
  }
};

int RunMemoMenusTest(int argc, char** argv);
int RunRecoveryTest(int argc, char** argv);
int RunChangedAnswersTest(int argc, char** argv);
int RunMessageKeysTest(int argc, char** argv);
int RunReKeyCheckWindowTest(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  MainWindowTest window;
  int failed = QTest::qExec(&window, argc, argv);
  failed += RunMemoMenusTest(argc, argv);
  failed += RunRecoveryTest(argc, argv);
  failed += RunChangedAnswersTest(argc, argv);
  failed += RunMessageKeysTest(argc, argv);
  failed += RunReKeyCheckWindowTest(argc, argv);
  return failed;
}
#include "mainwindow_test.moc"
