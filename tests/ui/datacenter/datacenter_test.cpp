// The data center as a user drives it from the main window and in its own
// window: showing it, collecting files, the check boxes, selection among
// siblings, enabling, zoom, its settings, moving files, the word commands, and
// the trash taking back what the tape lost.
#include "core/datacenter/collection.h"
#include "core/datacenter/numbertrash.h"
#include "core/decimal/decimalsettings.h"
#include "core/documents/cp932text.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapeselection.h"
#include "core/tape/tapetexts.h"
#include "ui/datacenter/datacenterwindow.h"
#include "ui/datacenter/dctreeview.h"
#include "ui/main/mainwindow.h"
#include "ui/tape/tapeview.h"

#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace quorvin;

class DataCenterTest : public WindowFixture {
  Q_OBJECT

public:
  // A tape being replaced is never saved first.
  DataCenterTest() { FSaveAnswerButton = SavePrompt::No; }

private:
  DataCenterWindow* Dc() { return FWin->DataCenter(); }
  DcTreeView* Ltv() { return Dc()->CollectionTree(); }
  DcTreeView* Deltv() { return Dc()->TrashTree(); }
  DcTree& Files() { return FWin->Collect().Tree(); }
  QAction* DcAction(const char* name) { return Dc()->Action(QString::fromLatin1(name)); }
  // Collects files by the main window's open command.
  void OpenFiles(const QStringList& paths) {
    FOpenAnswer = paths;
    Trigger("ActFileOpen");
  }
  void ClickPicture(DcTreeView* view, const QModelIndex& index, Qt::MouseButton button,
                    Qt::KeyboardModifiers mods = {}) {
    view->scrollTo(index);
    const QRect box = view->StatePictureRect(index);
    QVERIFY(!box.isEmpty());
    QTest::mouseClick(view->viewport(), button, mods, box.center());
  }
  // A click on the label, right of the picture.
  void ClickLabel(DcTreeView* view, const QModelIndex& index, Qt::KeyboardModifiers mods = {}) {
    view->scrollTo(index);
    const QRect r = view->visualRect(index);
    const QRect box = view->StatePictureRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, mods,
                      QPoint(std::max(box.right(), r.left()) + 20, r.center().y()));
  }
  int State(int root, int child = -1) { return Files().Node(root, child).State; }
  // Selects the calculator cells of rows first to last with the mouse.
  void SelectCalcCells(int first, int last) {
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      Grid()->visualRect(Grid()->model()->index(first - 1, 1)).center());
    if (last != first)
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                        Grid()->visualRect(Grid()->model()->index(last - 1, 1)).center());
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void theMainWindowShowsTheTabItsCommandAsks_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("topTab");
    QTest::newRow("F4 shows the collection") << "ActShukei" << 0;
    QTest::newRow("Ctrl+Z on the grid shows the trash") << "ActModosu" << 1;
  }
  void theMainWindowShowsTheTabItsCommandAsks() {
    QFETCH(QString, command);
    QFETCH(int, topTab);
    QVERIFY(!Dc()->isVisible());
    // A window of its own: no owner, so it has its own task-bar entry.
    QVERIFY(Dc()->isWindow() && Dc()->parentWidget() == nullptr);
    QCOMPARE(Dc()->windowTitle(), QStringLiteral("データセンター"));
    Dc()->BottomTabs()->setCurrentIndex(1); // left on the preview last time
    Idle();
    QAction* a = FWin->Action(command);
    QVERIFY(a->isEnabled());
    QTest::keySequence(Grid(), a->shortcut());
    QVERIFY(Dc()->isVisible());
    QCOMPARE(Dc()->TopTabs()->currentIndex(), topTab);
    QCOMPARE(Dc()->BottomTabs()->currentIndex(), 0);
  }

  // The grid's undo is the trash: a deleted cell is there and comes back.
  void aDeletedCellComesBackFromTheTrash_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("F7 into the selected cell") << "ActDInpLine";
    QTest::newRow("Shift+F7 to where it was") << "ActDInpFile";
  }
  void aDeletedCellComesBackFromTheTrash() {
    QFETCH(QString, command);
    QTest::keyClicks(Grid(), "1+2+3");
    QTest::keyClick(Grid(), Qt::Key_Return);
    QCOMPARE(Number(Doc(), 4), QString("6"));
    // Rows 2 and 3 of the calculator column: a group of two rows.
    SelectCalcCells(2, 3);
    Trigger("ActC");
    QVERIFY(Number(Doc(), 2).isEmpty() && Number(Doc(), 3).isEmpty());
    Grid()->setFocus();
    Idle();
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(Dc()->isVisible());
    QCOMPARE(Dc()->TopTabs()->currentIndex(), 1);
    QCOMPARE(FWin->Trash().Tree().RootCount(), 1);

    const DcTree& trash = FWin->Trash().Tree();
    if (command == "ActDInpLine") {
      // Both rows of the group, into the calculator cells of rows 2 and 3.
      Deltv()->ShowNode(trash.IndexOf(0, 0));
      ClickLabel(Deltv(), trash.IndexOf(0, 1), Qt::ShiftModifier);
      QCOMPARE(Deltv()->SelectedNodes().size(), size_t(2));
      SelectCalcCells(2, 3);
    } else {
      Deltv()->ShowNode(trash.IndexOf(0));
    }
    Idle();
    QVERIFY(Dc()->Action(command)->isEnabled());
    Dc()->Action(command)->trigger();
    QCOMPARE(Number(Doc(), 2), QString("2"));
    QCOMPARE(Number(Doc(), 3), QString("3"));
    QCOMPARE(Doc().Label(3), QStringLiteral("＋"));
    // Into selected cells the first row keeps the emptied row's (no) command
    // and starts anew; back to where it was, the whole calculation returns.
    QCOMPARE(Number(Doc(), 4), command == "ActDInpLine" ? QString("5") : QString("6"));
    QTRY_VERIFY(Grid()->hasFocus());
    QCOMPARE(trash.RootCount(), 1); // putting back keeps the entry
  }

  void openingTwoFilesCollectsBothAndOneFileOpens() {
    const QString a = WriteFile("a.csv", {",　,100,"});
    const QString b = WriteFile("b.csv", {",　,250.5,"});
    OpenFiles({b, a});
    QCOMPARE(FShown, QStringList());
    QVERIFY(Dc()->isVisible());
    QCOMPARE(Dc()->TopTabs()->currentIndex(), 0);
    QCOMPARE(Files().RootCount(), 2);
    QCOMPARE(FWin->Collect().FileNameOf(0), QString("a.csv"));
    QCOMPARE(Doc().FileName(), texts::Untitled);
    // The data center's own open collects a single file too...
    const QString c = WriteFile("c.csv", {",　,7,"});
    FOpenAnswer = {c};
    DcAction("ActFopen")->trigger();
    QCOMPARE(Files().RootCount(), 3);
    QVERIFY(!FWin->Pending().FromDataCenter());
    QCOMPARE(Doc().FileName(), texts::Untitled);
    // ...and a later single file from the main window opens there.
    OpenFiles({c});
    QCOMPARE(Doc().FileName(), c);
    QCOMPARE(Files().RootCount(), 3);
  }

  void pastedFilesAreCollectedAndTheDialogsFollowTheBatch() {
    QDir(FDir.path()).mkdir("batch");
    const QString one = WriteFile("batch/one.csv", {",　,1,"});
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(one)});
    QApplication::clipboard()->setMimeData(mime);
    Dc()->ShowTab(DataCenterWindow::CollectionTab);
    Idle();
    DcAction("ActFpaste")->trigger(); // a single file is collected, not opened
    QCOMPARE(Files().RootCount(), 1);
    QCOMPARE(Doc().FileName(), texts::Untitled);
    QVERIFY(!FWin->Pending().FromDataCenter());
    FOpenAnswer.clear(); // cancelled
    Trigger("ActFileOpen");
    QCOMPARE(FOpenFolder, FDir.filePath("batch"));
    QApplication::clipboard()->clear();
  }

  void filesGivenOnTheCommandLine() {
    const QString a = WriteFile("a.csv", {",　,1,"});
    const QString b = WriteFile("b.csv", {",　,2,"});
    QVERIFY(FWin->OpenStartupPaths({a, b}));
    QCOMPARE(Files().RootCount(), 2);
    QVERIFY(Dc()->isVisible());
    QDir(FDir.path()).mkdir("empty");
    QVERIFY(FWin->OpenStartupPaths({FDir.filePath("empty")}));
    QCOMPARE(FShown, QStringList{QStringLiteral("ＣＳＶファイルが有りませんでした。")});
  }

  void filesDroppedOnTheDataCenterAreCollected() {
    QDir(FDir.path()).mkdir("drop");
    const QString only = WriteFile("drop/only.csv", {",　,7,"});
    Dc()->ShowTab(DataCenterWindow::CollectionTab);
    Dc()->DropPaths({only}); // one file is collected, never opened
    QCOMPARE(Files().RootCount(), 1);
    QCOMPARE(Doc().FileName(), texts::Untitled);
    Dc()->DropPaths({FDir.filePath("nothing-here.txt")});
    QCOMPARE(FShown, QStringList()); // nothing pending: nothing said
    QCOMPARE(Files().RootCount(), 1);
  }

  void checkBoxesTickWithTheLeftButtonOnly() {
    OpenFiles(
        {WriteFile("a.csv", {",　,100,", ",＋,20,", ",＝,,"}), WriteFile("b.csv", {",　,5,"})});
    Ltv()->expandAll();
    // Collected: the file ticked, its last number row (row 2) ticked.
    QCOMPARE(State(0), int(nsFileOn));
    QCOMPARE(State(0, 1), int(nsRowOn));
    QCOMPARE(State(0, 0), int(nsRowOff));

    ClickPicture(Ltv(), Files().IndexOf(0, 0), Qt::LeftButton);
    QCOMPARE(State(0, 0), int(nsRowOn));
    ClickPicture(Ltv(), Files().IndexOf(0), Qt::LeftButton);
    QCOMPARE(State(0), int(nsFileOff));
    QCOMPARE(State(0, 0), int(nsRowOnDim));
    QCOMPARE(State(0, 1), int(nsRowOnDim));

    // A right click selects and ticks nothing, on the box or beside it.
    ClickPicture(Ltv(), Files().IndexOf(1), Qt::RightButton);
    QCOMPARE(State(1), int(nsFileOn));
    QCOMPARE(Ltv()->SelectedNodes(), (std::vector<std::pair<int, int>>{{1, -1}}));
    const QRect row = Ltv()->visualRect(Files().IndexOf(0, 1));
    QTest::mouseClick(Ltv()->viewport(), Qt::RightButton, {},
                      QPoint(row.right() - 5, row.center().y()));
    QCOMPARE(Ltv()->SelectedNodes(), (std::vector<std::pair<int, int>>{{0, 1}}));
    QCOMPARE(State(0, 1), int(nsRowOnDim));
    // A left click on the label selects and ticks nothing.
    ClickLabel(Ltv(), Files().IndexOf(1));
    QCOMPARE(State(1), int(nsFileOn));
  }

  void severalNodesAreSelectedOnlyAmongSiblings() {
    OpenFiles({WriteFile("a.csv", {",　,1,", ",＋,2,", ",＋,3,"}),
               WriteFile("b.csv", {",　,4,", ",＋,5,", ",＋,6,"})});
    Ltv()->expandAll();
    ClickLabel(Ltv(), Files().IndexOf(0, 0));
    ClickLabel(Ltv(), Files().IndexOf(0, 2), Qt::ShiftModifier);
    QCOMPARE(Ltv()->SelectedNodes(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    // Shift into the next file: only rows of the file clicked last.
    ClickLabel(Ltv(), Files().IndexOf(1, 1), Qt::ShiftModifier);
    QCOMPARE(Ltv()->SelectedNodes(), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
    // Ctrl adds a file: the rows let go.
    ClickLabel(Ltv(), Files().IndexOf(0), Qt::ControlModifier);
    QCOMPARE(Ltv()->SelectedNodes(), (std::vector<std::pair<int, int>>{{0, -1}}));
    ClickLabel(Ltv(), Files().IndexOf(1), Qt::ControlModifier);
    QCOMPARE(Ltv()->SelectedNodes(), (std::vector<std::pair<int, int>>{{0, -1}, {1, -1}}));
  }

  void commandsAreEnabledByWhatIsFocused() {
    Idle();
    for (const char* name : {"ActFInpShuukei", "ActShukeiAns", "ActNone", "ActFClear", "ActSort",
                             "ActFdel", "ActFInpFile", "ActFInpLine", "ActLeftWord", "ActDClear",
                             "ActDdel", "ActDInpFile", "ActDInpLine"})
      QVERIFY2(!DcAction(name)->isEnabled(), name);
    OpenFiles({WriteFile("a.csv", {",　,1,"}), WriteFile("b.csv", {",　,2,"})});
    Ltv()->ShowNode(Files().IndexOf(0));
    Idle();
    for (const char* name : {"ActFInpShuukei", "ActShukeiAns", "ActNone", "ActFClear", "ActSort",
                             "ActFdel", "ActFInpFile", "ActFolder", "ActYominaosi"})
      QVERIFY2(DcAction(name)->isEnabled(), name);
    QVERIFY(!DcAction("ActFInpLine")->isEnabled());
    ClickLabel(Ltv(), Files().IndexOf(1), Qt::ControlModifier);
    Idle();
    QVERIFY(!DcAction("ActFInpFile")->isEnabled()); // not the only one selected
    QVERIFY(DcAction("ActFdel")->isEnabled());
    Ltv()->ShowNode(Files().IndexOf(0, 0));
    Idle();
    QVERIFY(DcAction("ActFInpLine")->isEnabled());
    QVERIFY(!DcAction("ActFdel")->isEnabled());

    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(FDir.filePath("a.csv"))});
    QApplication::clipboard()->setMimeData(mime);
    Idle();
    QVERIFY(DcAction("ActFpaste")->isEnabled());
    QApplication::clipboard()->setText("1");
    Idle();
    QVERIFY(!DcAction("ActFpaste")->isEnabled());
  }

  void theWordCommandsNameTheFocusedRowsWords() {
    OpenFiles({WriteFile("a.csv", {"交通費,　,100,", "会議費,＋,20,", ",＝,,"}),
               WriteFile("b.csv", {"ｺｳﾂｳ&ﾋ,　,5,駅", "交通費,＋,7,"})});
    Ltv()->expandAll();
    Ltv()->ShowNode(Files().IndexOf(0, 0));
    Idle();
    QCOMPARE(DcAction("ActLeftWord")->text(), QStringLiteral("左が 交通費 の数値を ＋"));
    QCOMPARE(DcAction("ActRightWord")->text(), QStringLiteral("右が  の数値を ＋"));
    QVERIFY(DcAction("ActLeftWord")->isEnabled());
    QVERIFY(!DcAction("ActRightWord")->isEnabled());
    DcAction("ActNone")->trigger();
    DcAction("ActLeftWord")->trigger();
    QCOMPARE(State(0, 0), int(nsRowOn));
    QCOMPARE(State(0, 1), int(nsRowOff));
    QCOMPARE(State(1, 1), int(nsRowOn)); // in every collected file
    QCOMPARE(State(1, 0), int(nsRowOff));
    // A word with "&" shows it, not a mnemonic.
    Ltv()->ShowNode(Files().IndexOf(1, 0));
    Idle();
    QCOMPARE(DcAction("ActLeftWord")->text(), QStringLiteral("左が ｺｳﾂｳ&&ﾋ の数値を ＋"));
    QCOMPARE(DcAction("ActRightWord")->text(), QStringLiteral("右が 駅 の数値を ＋"));
    Ltv()->ShowNode(Files().IndexOf(1));
    Idle();
    QVERIFY(!DcAction("ActLeftWord")->isEnabled() && !DcAction("ActRightWord")->isEnabled());
  }

  void thePreviewIsBuiltWhenItShows() {
    OpenFiles({WriteFile("a.csv", {",　,100,"}), WriteFile("b.csv", {",　,250.5,"})});
    Dc()->BottomTabs()->setCurrentIndex(1);
    QListWidget* preview = Dc()->Preview();
    QCOMPARE(preview->count(), 3);
    QCOMPARE(preview->item(2)->text(), QStringLiteral("＝     350.5 2ファイル"));
    QCOMPARE(preview->currentRow(), 2);
    QCOMPARE(Dc()->HelpContext(), 200);
    // A file added while the preview shows brings the tree to the front.
    Dc()->DropPaths({WriteFile("c.csv", {",　,1,"})});
    QCOMPARE(Dc()->BottomTabs()->currentIndex(), 0);
    QCOMPARE(Dc()->HelpContext(), 190);
    Dc()->TopTabs()->setCurrentIndex(1);
    QCOMPARE(Dc()->HelpContext(), 260);
  }

  // A file changed on disk after it was collected is marked when the user
  // comes to the data center again.
  void aFileChangedOnDiskIsMarkedWhenTheWindowShows() {
    const QString a = WriteFile("a.csv", {",　,1,"});
    OpenFiles({a, WriteFile("b.csv", {",　,2,"})});
    Dc()->close();
    WriteFile("a.csv", {",　,1,", ",＋,2,"});
    QVERIFY(!Files().Root(0).Stale);
    Trigger("ActShukei");
    QVERIFY(Files().index(0, 0).data(DcTree::StaleRole).toBool());
    QVERIFY(!Files().index(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(!Files().index(1, 0).data(DcTree::StaleRole).toBool());
  }

  void sendingTheTotalMakesANewCalculation() {
    OpenFiles({WriteFile("a.csv", {",　,100,"}), WriteFile("b.csv", {",　,250.5,"})});
    Idle();
    DcAction("ActFInpShuukei")->trigger();
    QVERIFY(FShown.isEmpty());
    QCOMPARE(Number(Doc(), 1), QString("100"));
    QCOMPARE(Doc().Label(2), QStringLiteral("＋"));
    QCOMPARE(Number(Doc(), 3), QString("350.5"));
    QCOMPARE(Doc().MemoCell(3, 2), QString("b.csv"));
    QTRY_VERIFY(Grid()->hasFocus());
  }

  // Numbers of a file changed on disk since it was collected are never sent
  // without a word: the preview marks its line, and every send asks first.
  void aChangedFileIsAskedAboutBeforeItsNumbersAreSent_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("total"); // empty: nothing sent
    QTest::newRow("Shift+F5, Yes reads it again") << "ActFInpShuukei" << int(mbYes) << "351.5";
    QTest::newRow("Shift+F5, No sends as collected") << "ActFInpShuukei" << int(mbNo) << "350.5";
    QTest::newRow("Shift+F5, Cancel sends nothing") << "ActFInpShuukei" << int(mbCancel) << "";
    QTest::newRow("the answer into a cell, Yes") << "ActShukeiAns" << int(mbYes) << "351.5";
    QTest::newRow("the whole file, Yes") << "ActFInpFile" << int(mbYes) << "251.5";
    QTest::newRow("the whole file, No") << "ActFInpFile" << int(mbNo) << "250.5";
    QTest::newRow("the whole file, Cancel") << "ActFInpFile" << int(mbCancel) << "";
  }
  void aChangedFileIsAskedAboutBeforeItsNumbersAreSent() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, total);
    OpenFiles({WriteFile("a.csv", {",　,100,"}), WriteFile("b.csv", {",　,250.5,"})});
    Idle();
    WriteFile("b.csv", {",　,250.5,", ",＋,1,", ",＝,251.5,"});
    Dc()->BottomTabs()->setCurrentIndex(1);
    QListWidget* preview = Dc()->Preview();
    QCOMPARE(preview->item(0)->text(), QStringLiteral("　       100 a.csv"));
    QCOMPARE(preview->item(1)->text(), QStringLiteral("！＋     250.5 b.csv"));
    QCOMPARE(preview->item(1)->foreground().color(), QColor(0xb0, 0x10, 0x10));
    QVERIFY(!preview->item(1)->toolTip().isEmpty());

    if (command == "ActFInpFile" || command == "ActShukeiAns") {
      Dc()->BottomTabs()->setCurrentIndex(0);
      Ltv()->setCurrentIndex(Files().index(1, 0));
    }
    if (command == "ActShukeiAns")
      Doc().SetCurrentCell(2, 1);
    FShown.clear();
    FConfirmAnswer = TMsgButton(answer);
    DcAction(command.toLatin1().constData())->trigger();
    QCOMPARE(FShown.size(), 1);
    QCOMPARE(FShown[0], texts::StaleSendQuestion("b.csv"));
    if (total.isEmpty()) {
      QVERIFY(Number(Doc(), 1).isEmpty() && Number(Doc(), 3).isEmpty());
      return;
    }
    if (command == "ActFInpShuukei")
      QCOMPARE(Number(Doc(), 3), total);
    else if (command == "ActShukeiAns")
      QCOMPARE(Number(Doc(), 1), total);
    else
      QCOMPARE(Number(Doc(), Doc().LastUsedRow()), total);
  }

  // The designed size is 307 wide (more if the trash's tool bar needs it) and 364 high.
  void itOpensFirstAtTheDesignedSize() {
    Dc()->ShowTab(DataCenterWindow::CollectionTab);
    QCOMPARE(Dc()->height(), 364);
    QVERIFY(Dc()->width() >= 307);
  }

  void zoomStopsAt16AndAt8() {
    Dc()->ShowTab(DataCenterWindow::CollectionTab);
    QCOMPARE(Dc()->TreeFontSize(), 11);
    QMenu* zoom = Dc()->ZoomMenu();
    QAction* bigger = zoom->findChild<QAction*>("PupMojiDai");
    QAction* smaller = zoom->findChild<QAction*>("PupMojiSho");
    QVERIFY(bigger && smaller);
    for (int i = 0; i < 8; ++i)
      bigger->trigger();
    QCOMPARE(Dc()->TreeFontSize(), 16);
    QCOMPARE(Ltv()->font().pointSize(), 16);
    QCOMPARE(Deltv()->font().pointSize(), 16);
    for (int i = 0; i < 12; ++i)
      smaller->trigger();
    QCOMPARE(Dc()->TreeFontSize(), 8);
    QCOMPARE(Dc()->Preview()->font().pointSize(), 8);
    // Only a left click opens the menu, just below the button.
    QTest::mouseClick(Dc()->ZoomButton(), Qt::RightButton);
    QVERIFY(!zoom->isVisible());
    QTest::mouseClick(Dc()->ZoomButton(), Qt::LeftButton);
    QTRY_VERIFY(zoom->isVisible());
    QVERIFY(zoom->geometry().top() >=
            Dc()->ZoomButton()->mapToGlobal(QPoint(0, 0)).y() + Dc()->ZoomButton()->height());
    zoom->close();
  }

  void itsPlaceSizeAndFontAreKeptBetweenRuns() {
    Dc()->ShowTab(DataCenterWindow::CollectionTab);
    QCOMPARE(Dc()->pos(), FWin->pos() + QPoint(40, 40));
    Dc()->SetTreeFontSize(14);
    Dc()->resize(420, 380);
    Dc()->move(FWin->pos() + QPoint(100, 60));
    QVERIFY(FWin->close()); // program end: every window writes its keys
    QVERIFY(!Dc()->isVisible());
    {
      QSettings ini(FDir.filePath("settings.ini"), QSettings::IniFormat);
      QCOMPARE(ini.value("fA/Nd_L").toInt(), 100);
      QCOMPARE(ini.value("fA/Nd_T").toInt(), 60);
      QCOMPARE(ini.value("fA/Nd_W").toInt(), 420);
      QCOMPARE(ini.value("fA/Nd_H").toInt(), 380);
      QCOMPARE(ini.value("fA/Nd_FS").toInt(), 14);
      // The trash tab never showed: its box was never laid out and keeps
      // the height it was given.
      QCOMPARE(ini.value("fA/Nd_KH").toInt(), 235);
    }
    NewWindow();
    QCOMPARE(Dc()->TreeFontSize(), 14);
    QCOMPARE(Dc()->size(), QSize(420, 380));
    Dc()->ShowTab(DataCenterWindow::TrashTab);
    QCOMPARE(Dc()->pos(), FWin->pos() + QPoint(100, 60));
  }

  void draggingAFileMovesIt() {
    OpenFiles({WriteFile("a.csv", {",　,1,"}), WriteFile("b.csv", {",　,2,"}),
               WriteFile("c.csv", {",　,3,"})});
    auto order = [this] {
      QStringList names;
      for (int r = 0; r < Files().RootCount(); ++r)
        names << FWin->Collect().FileNameOf(r);
      return names.join(' ');
    };
    QCOMPARE(order(), QString("a.csv b.csv c.csv"));
    Ltv()->ShowNode(Files().IndexOf(2));
    Ltv()->DropFile(2, Ltv()->visualRect(Files().IndexOf(0)).center()); // in front of a file
    QCOMPARE(order(), QString("c.csv a.csv b.csv"));
    Ltv()->expand(Files().IndexOf(1));
    Ltv()->DropFile(0, Ltv()->visualRect(Files().IndexOf(1, 0)).center()); // over a row
    QCOMPARE(order(), QString("c.csv a.csv b.csv"));
    Ltv()->DropFile(0, Ltv()->visualRect(Files().IndexOf(0)).center()); // onto itself
    QCOMPARE(order(), QString("c.csv a.csv b.csv"));
    const int h = Ltv()->viewport()->height();
    Ltv()->DropFile(0, QPoint(10, h - 3)); // the empty area below the files
    QCOMPARE(order(), QString("a.csv b.csv c.csv"));
    // Near the edges the tree scrolls while a file is dragged.
    Ltv()->DragOverAt(QPoint(10, 19));
    QCOMPARE(Ltv()->ScrollDirection(), -1);
    Ltv()->DragOverAt(QPoint(10, h - 20));
    QCOMPARE(Ltv()->ScrollDirection(), 1);
    Ltv()->DragOverAt(QPoint(10, h / 2));
    QCOMPARE(Ltv()->ScrollDirection(), 0);
  }

  void theTrashTreeOpensTheGroupThatBecomesCurrent() {
    QTest::keyClicks(Grid(), "1+2+3+4");
    QTest::keyClick(Grid(), Qt::Key_Return);
    for (int first : {1, 3}) {
      SelectCalcCells(first, first + 1);
      Trigger("ActC");
    }
    const DcTree& trash = FWin->Trash().Tree();
    QCOMPARE(trash.RootCount(), 2);
    Dc()->ShowTab(DataCenterWindow::TrashTab);
    Deltv()->ShowNode(trash.IndexOf(0));
    QVERIFY(Deltv()->isExpanded(trash.IndexOf(0)));
    Deltv()->ShowNode(trash.IndexOf(1));
    QVERIFY(!Deltv()->isExpanded(trash.IndexOf(0)));
    QVERIFY(Deltv()->isExpanded(trash.IndexOf(1)));
    Deltv()->ShowNode(trash.IndexOf(1, 0)); // into the group: it stays open
    QVERIFY(Deltv()->isExpanded(trash.IndexOf(1)));
    Idle();
    QVERIFY(DcAction("ActDInpLine")->isEnabled());
    QVERIFY(!DcAction("ActDdel")->isEnabled());
    Deltv()->ShowNode(trash.IndexOf(0));
    Idle();
    QVERIFY(DcAction("ActDdel")->isEnabled());
    DcAction("ActDdel")->trigger();
    QCOMPARE(trash.RootCount(), 1);
  }
};

QTEST_MAIN(DataCenterTest)
#include "datacenter_test.moc"
