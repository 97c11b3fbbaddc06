// The settings dialog as a user drives it from the main window: the decimal
// page's OK and Cancel, the font page and the view commands' size steps, the
// tool-bar page's marks and widths, the options, and what is kept for the
// next start.
#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/main/mainwindow.h"
#include "ui/main/tapetoolbar.h"
#include "ui/settings/decimalpagewidget.h"
#include "ui/settings/settingsdialog.h"
#include "ui/tape/tapeview.h"

#include "support/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace quorvin;

namespace {

// Rule text for row 1 of the decimal page; the first case shows its effect: 10/3 goes from
// 3.333333333 to 3.3 and the answer picture becomes "＝ *.?".
const QString kRound2 = QStringLiteral(" 小数第２位を、四捨五入");

} // namespace

// Each case gets a fresh main window from StartCase in init, which EndCase tears down in cleanup;
// the helpers reach the settings dialog, the status bar and the settings folder through that
// window and the fixture's folder.
class SettingsDialogTest : public WindowFixture {
  Q_OBJECT

  SettingsDialog* Dlg() { return FWin->Settings(); }
  // Text of the status-bar label named StsPanel<p>; in these cases panel 4 holds the preset name
  // with its answer picture and panel 2 the Num Lock mark.
  QString Panel(int p) {
    return FWin->statusBar()->findChild<QLabel*>(QStringLiteral("StsPanel%1").arg(p))->text();
  }
  // Presets file kept under the fixture's folder; registering a preset and pressing OK writes a
  // "name=code" line to it.
  QString PresetsFile() { return FDir.filePath(QStringLiteral("Quorvin/小数の処理.dat")); }
  // A file that cannot be opened yields an empty list, so "nothing written yet" and "empty file"
  // compare equal; lines are split on CRLF and empty ones dropped.
  QStringList PresetLines() {
    QFile f(PresetsFile());
    if (!f.open(QIODevice::ReadOnly))
      return {};
    return DecodeFileText(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
  // The dialog shown as its commands show it, left open for the case to work in.
  void Open(SettingsDialog::TPage page) {
    // LastPage leaves the dialog on whatever page it showed last; any other value switches to that
    // page first.
    if (page != SettingsDialog::LastPage)
      Dlg()->Pages()->setCurrentIndex(page);
    // Shown modelessly, so the case keeps control and can click and read the pages itself.
    Dlg()->show();
    // Waiting for exposure makes geometry-based clicks such as MarkPoint land on laid-out items.
    QVERIFY(QTest::qWaitForWindowExposed(Dlg()));
  }
  // Starts from the grid's current font, so only face, weight and size change, and applies it the
  // way the window itself does.
  void SetTapeFont(const QString& face, bool bold, int size) {
    QFont f = Grid()->font();
    f.setFamily(face);
    f.setBold(bold);
    f.setPointSize(size);
    FWin->SetTapeFont(f);
  }
  // Eight pixels in from the row's left edge, at its vertical middle, is where the mark is hit; a
  // click 40 pixels in lands on the text instead, which selects without switching.
  QPoint MarkPoint(QTreeWidgetItem* item) {
    const QRect r = Dlg()->BarTree()->visualItemRect(item);
    return QPoint(r.left() + 8, r.center().y());
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  // Under the default code 000000000, 10/3 shows nine decimals; after OK the tape is recalculated,
  // marked changed, the preset is written as code 700000000, and a new window reads the same
  // setting back.
  void roundingSetOnTheDecimalPageRecalculatesTheTapeAndIsKept() {
    QTest::keyClicks(Grid(), "10/3=");
    QCOMPARE(Number(Doc(), 3), QString("3.333333333"));
    Open(SettingsDialog::DecimalsPage);
    DecimalPage& page = Dlg()->DecimalModel();
    QVERIFY(page.SetRuleText(1, kRound2));
    QCOMPARE(page.AnswerImage(), QString("＝ *.?"));
    // The callback takes the input dialog's place: it fills in the name and returns true as OK
    // would.
    page.ActRegInpName([](const QString&, const QString&, QString& name) {
      name = QStringLiteral("二位");
      return true;
    });
    Dlg()->accept();
    QCOMPARE(Number(Doc(), 3), QString("3.3"));
    QCOMPARE(Doc().DocState(), TDocState::dsChanged);
    QCOMPARE(Panel(4), QString("二位(＝ *.?)"));
    QVERIFY(PresetLines().contains(QStringLiteral("二位=700000000")));

    // Marked saved so the window can close without the unsaved-tape question.
    Doc().SetDocState(TDocState::dsSaved);
    QVERIFY(FWin->close());
    // A new window reads the kept setting back; panel and code must match what OK applied.
    NewWindow();
    QCOMPARE(Panel(4), QString("二位(＝ *.?)"));
    QCOMPARE(FDecimal->FDecimalCode, QString("700000000"));
  }

  // A preset registered while the dialog is open must vanish on Cancel, leaving the presets file,
  // the code 000000000 and the tape's nine decimals as they were.
  void cancelLeavesTheSettingThePresetsAndTheFileAlone() {
    // Taken before anything runs, so the final comparison also covers a file that did not exist.
    const QStringList before = PresetLines();
    QTest::keyClicks(Grid(), "10/3=");
    Open(SettingsDialog::DecimalsPage);
    DecimalPage& page = Dlg()->DecimalModel();
    page.SetRuleText(1, kRound2);
    page.ActRegInpName([](const QString&, const QString&, QString& name) {
      name = QStringLiteral("取消");
      return true;
    });
    // While the dialog is open, the registered name is already in the page's own list.
    QVERIFY(page.PresetNames().contains(QStringLiteral("取消")));
    Dlg()->reject();
    QVERIFY(!page.PresetNames().contains(QStringLiteral("取消")));
    QCOMPARE(PresetLines(), before);
    QCOMPARE(Number(Doc(), 3), QString("3.333333333"));
    QCOMPARE(FDecimal->FDecimalCode, QString("000000000"));
    // Shown again, the page shows the setting in force, not what was dropped.
    Open(SettingsDialog::DecimalsPage);
    // Row 1 shows the first pick-list entry again, the setting in force, not kRound2.
    QCOMPARE(page.RuleText(1), RulePickList().at(0));
    Dlg()->reject();
  }

  // The icon opens the dialog modally, so a zero timer reads the page from inside that loop and
  // rejects to end it; starting on the options page shows that the click switches pages.
  void thePanelsPictureOpensTheDecimalPage() {
    Dlg()->Pages()->setCurrentIndex(SettingsDialog::OptionsPage);
    int shownPage = -1;
    QTimer::singleShot(0, this, [&] {
      shownPage = Dlg()->Pages()->currentIndex();
      Dlg()->reject();
    });
    auto* icon = FWin->statusBar()->findChild<QToolButton*>(QStringLiteral("StsDecimalIcon"));
    QVERIFY(icon->width() <= 30);
    QTest::mouseClick(icon, Qt::LeftButton);
    QCOMPARE(shownPage, int(SettingsDialog::DecimalsPage));
  }

  // The bold ＭＳ 明朝 face is button 3, and the plain ＭＳ ゴシック face is button 0; Cancel after picking
  // button 0 must keep the grid's face and boldness.
  void theFontPageShowsTheTapeFontAndCancelKeepsIt() {
    SetTapeFont(QStringLiteral("ＭＳ 明朝"), true, 14);
    Open(SettingsDialog::FontsPage);
    QVERIFY(Dlg()->FontButton(3)->isChecked());
    QCOMPARE(Dlg()->FontSizes()->currentItem()->text(), QString("14"));
    for (int i = 0; i < 4; ++i)
      QCOMPARE(Dlg()->FontSample(i)->font().pointSize(), 14);
    Dlg()->FontButton(0)->click();
    Dlg()->reject();
    QCOMPARE(Grid()->font().family(), QString("ＭＳ 明朝"));
    QVERIFY(Grid()->font().bold());
    Open(SettingsDialog::FontsPage);
    QVERIFY(Dlg()->FontButton(3)->isChecked());

    // OK takes the face and the size chosen.
    Dlg()->FontButton(0)->click();
    QListWidget* sizes = Dlg()->FontSizes();
    // Item 0 is 8 points, the smallest listed size; the samples follow the choice before OK.
    QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {},
                      sizes->visualItemRect(sizes->item(0)).center());
    QCOMPARE(Dlg()->FontSample(2)->font().pointSize(), 8);
    Dlg()->accept();
    QCOMPARE(Grid()->font().family(), QString("ＭＳ ゴシック"));
    QVERIFY(!Grid()->font().bold());
    QCOMPARE(Grid()->font().pointSize(), 8);
  }

  // The size in use is always shown: one the list lacks (13 points, the first
  // start's) has an entry of its own, in size order, gone again when a listed
  // size is in use.
  void theSizeInUseIsShownInTheSizeList_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("entries");
    // Sizes always listed, in order; the expected lists below add the size in use where it would
    // sort.
    const QStringList listed{"8", "9", "10", "11", "12", "14", "16", "18", "20", "22"};
    QStringList with13 = listed;
    // Index 5 places 13 between 12 and 14.
    with13.insert(5, "13");
    QStringList with7 = listed;
    with7.prepend("7");
    QStringList with30 = listed;
    with30.append("30");
    QTest::newRow("13, the first start's size") << 13 << with13;
    QTest::newRow("7, below the list") << 7 << with7;
    QTest::newRow("30, above the list") << 30 << with30;
    QTest::newRow("14, a listed size") << 14 << listed;
  }
  // Opened first at 15, another unlisted size, so the second opening must have dropped the 15
  // entry and shown only the one for the current size.
  void theSizeInUseIsShownInTheSizeList() {
    QFETCH(int, size);
    QFETCH(QStringList, entries);
    // A size the list lacks first, so that the case also shows its entry going.
    SetTapeFont(QStringLiteral("ＭＳ ゴシック"), true, 15);
    Open(SettingsDialog::FontsPage);
    Dlg()->reject();
    SetTapeFont(QStringLiteral("ＭＳ ゴシック"), true, size);
    Open(SettingsDialog::FontsPage);
    QListWidget* sizes = Dlg()->FontSizes();
    QStringList shown;
    for (int i = 0; i < sizes->count(); ++i)
      shown << sizes->item(i)->text();
    QCOMPARE(shown, entries);
    QVERIFY(sizes->currentItem());
    QCOMPARE(sizes->currentItem()->text(), QString::number(size));
    // Exactly one entry is selected, the current one.
    QCOMPARE(sizes->selectedItems().size(), 1);

    // The keyboard picks the entry it moves to, the extra one counted.
    const int row = sizes->currentRow();
    // Moves down unless the current entry is last; with 30 at the end it moves up, so the expected
    // size is 22, and with 13 moving down it is 14.
    const bool down = row < sizes->count() - 1;
    sizes->setFocus();
    QTest::keyClick(sizes, down ? Qt::Key_Down : Qt::Key_Up);
    Dlg()->accept();
    QCOMPARE(Grid()->font().pointSize(), entries.at(down ? row + 1 : row - 1).toInt());
  }

  // The larger and smaller commands step to the next listed size and stop at 22 and 8; an unlisted
  // 13 steps to its neighbours 14 and 12.
  void theViewCommandsStepTheFontAlongTheList_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("to");
    QTest::newRow("22 does not grow") << 22 << "ActMojiL" << 22;
    QTest::newRow("8 does not shrink") << 8 << "ActMojiS" << 8;
    QTest::newRow("12 grows to 14") << 12 << "ActMojiL" << 14;
    QTest::newRow("14 shrinks to 12") << 14 << "ActMojiS" << 12;
    QTest::newRow("unlisted 13 grows to 14") << 13 << "ActMojiL" << 14;
    QTest::newRow("unlisted 13 shrinks to 12") << 13 << "ActMojiS" << 12;
  }
  void theViewCommandsStepTheFontAlongTheList() {
    QFETCH(int, from);
    QFETCH(QString, action);
    QFETCH(int, to);
    SetTapeFont(QStringLiteral("ＭＳ ゴシック"), true, from);
    FWin->Action(action)->trigger();
    QCOMPARE(Grid()->font().pointSize(), to);
  }

  // A left click on a bar's mark hides the bar and turns each button mark into its Off form,
  // keeping shown or hidden; a second click restores the button marks; a right click changes
  // nothing.
  void barMarksFollowTheirBarAndOnlyTheLeftButtonSwitches() {
    Open(SettingsDialog::ButtonsPage);
    QTreeWidget* tree = Dlg()->BarTree();
    QTreeWidgetItem* bar3 = tree->topLevelItem(3);
    // Button 1 hidden first, so the case shows that the bar mark keeps each button's own state
    // while the bar is off and on again.
    Dlg()->ClickBarMark(3, 1, Qt::LeftButton); // hide one button first
    QCOMPARE(Dlg()->BarMark(3, 1), int(bmButtonHidden));
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, MarkPoint(bar3));
    QCOMPARE(Dlg()->BarMark(3), int(bmBarShown));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, MarkPoint(bar3));
    QCOMPARE(Dlg()->BarMark(3), int(bmBarHidden));
    QCOMPARE(Dlg()->BarMark(3, 0), int(bmButtonShownOff));
    QCOMPARE(Dlg()->BarMark(3, 1), int(bmButtonHiddenOff));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, MarkPoint(bar3));
    QCOMPARE(Dlg()->BarMark(3), int(bmBarShown));
    QCOMPARE(Dlg()->BarMark(3, 0), int(bmButtonShown));
    QCOMPARE(Dlg()->BarMark(3, 1), int(bmButtonHidden));
    // A click on the text selects without switching.
    const QRect r = tree->visualItemRect(bar3->child(0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
    QCOMPARE(Dlg()->BarMark(3, 0), int(bmButtonShown));
    Dlg()->reject();
    // Only OK applies the page, so after Cancel the button is still shown.
    QVERIFY(FWin->ToolBars()[3]->ItemShown(1)); // Cancel applies nothing
  }

  void hiddenButtonsNarrowTheirBarAndStayHiddenAfterARestart() {
    Open(SettingsDialog::ButtonsPage);
    // Row -1 addresses the bar's own mark rather than one of its buttons.
    Dlg()->ClickBarMark(0, 1, Qt::LeftButton);  // the open-file button
    Dlg()->ClickBarMark(0, 3, Qt::LeftButton);  // the separator before printing
    Dlg()->ClickBarMark(5, -1, Qt::LeftButton); // the whole tool bar
    Dlg()->ClickBarMark(7, -1, Qt::LeftButton); // the status bar
    Dlg()->accept();
    TapeToolBar* bar0 = FWin->ToolBars()[0];
    // Bar 0 loses 36 pixels for the open button and 12 for the separator: 136 - 36 - 12 = 88, the
    // width stored as CB0W.
    QCOMPARE(bar0->BarWidth(), 136 - 36 - 12);
    QVERIFY(!bar0->ItemShown(1));
    // A hidden button gets no widget at all, not just a hidden one.
    QVERIFY(bar0->widgetForAction(FWin->Action("ActFileOpen")) == nullptr);
    QVERIFY(FWin->ToolBars()[5]->isHidden());
    // The view menu's checks follow what the dialog hid.
    QVERIFY(!FWin->Action("ActV5")->isChecked());
    QVERIFY(FWin->statusBar()->isHidden());
    QVERIFY(!FWin->Action("ActVStsBar")->isChecked());
    // A relayout must not bring a hidden button back.
    FWin->resize(FWin->width() + 40, FWin->height());
    QCoreApplication::processEvents();
    QVERIFY(bar0->widgetForAction(FWin->Action("ActFileOpen")) == nullptr);

    QVERIFY(FWin->close());
    SettingsStore store(FDir.filePath("settings.ini"));
    // Bits 0, 2 and 4 set, 1 and 3 cleared: items 1 and 3 hidden, item 4 still shown after the
    // restart.
    QCOMPARE(store.ReadInteger("fA", "CB0S", 0), 0b10101);
    QCOMPARE(store.ReadInteger("fA", "CB0W", 0), 88);
    NewWindow();
    QVERIFY(!FWin->ToolBars()[0]->ItemShown(1));
    QVERIFY(!FWin->ToolBars()[0]->ItemShown(3));
    QVERIFY(FWin->ToolBars()[0]->ItemShown(4));
    QVERIFY(FWin->ToolBars()[5]->isHidden());
    QVERIFY(FWin->statusBar()->isHidden());
    Open(SettingsDialog::ButtonsPage);
    QCOMPARE(Dlg()->BarMark(0, 1), int(bmButtonHidden));
    QCOMPARE(Dlg()->BarMark(5), int(bmBarHidden));
    // A hidden bar's buttons read back in their Off form.
    QCOMPARE(Dlg()->BarMark(5, 0), int(bmButtonShownOff));
    QCOMPARE(Dlg()->BarMark(7), int(bmBarHidden));
    Dlg()->reject();
  }

  void theCloseWarningCanBeSwitchedOff() {
    // The tape has unsent input, so with the warning on, closing would ask first.
    QTest::keyClicks(Grid(), "5+5");
    Open(SettingsDialog::OptionsPage);
    // Box 2 is the close warning, on by default; box 0 is stored as NLS.
    QVERIFY(Dlg()->OptionBox(2)->isChecked());
    Dlg()->OptionBox(2)->setChecked(false);
    Dlg()->OptionBox(0)->setChecked(true);
    Dlg()->accept();
    QVERIFY(FWin->close());
    // With the warning off no question was asked during close.
    QCOMPARE(FAsked, QStringList());
    SettingsStore store(FDir.filePath("settings.ini"));
    QCOMPARE(store.ReadBool("fA", "HC", true), false);
    QCOMPARE(store.ReadBool("fA", "NLS", false), true);
    // Read with fallback 10, so a different value shows the close wrote Set_W.
    QVERIFY(store.ReadInteger("fA", "Set_W", 10) != 10);
  }

  // Settings that cannot be written are told about once at the end, naming
  // the file; the program still closes. The store's folder is a regular file
  // here: no account, not even the superuser, can write under it.
  void settingsThatCannotBeWrittenAreToldOnce() {
    // The fixture's window goes first; the case builds its own with a changed environment.
    FWin.reset();
    // A regular file named "blocked" makes "blocked/settings.ini" a path no write can create.
    QFile blocker(FDir.filePath("blocked"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString ini = FDir.filePath("blocked/settings.ini");
    FDecimal = std::make_unique<DecimalSettings>(FQuiet);
    TMainWindowEnv env = Env();
    // Every store the window opens points at the unwritable path.
    env.OpenSettings = [ini] { return std::make_unique<SettingsStore>(ini); };
    MakeWindow(env);
    FWin->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWin.get()));
    // Messages from start-up are dropped so that only the close's are counted.
    FShown.clear();
    QVERIFY(FWin->close());
    // Exactly one message, naming the file.
    QCOMPARE(FShown, QStringList{texts::SettingsNotSaved(ini)});

    // Where the settings can be written, nothing is said.
    NewWindow();
    FShown.clear();
    QVERIFY(FWin->close());
    QCOMPARE(FShown, QStringList());
  }

  void numLockIsSwitchedAsTheOptionsSay() {
    // Press flips the shared state between On and Off and counts each press; State reads whatever
    // the case last set.
    struct FakeKey : NumLockKey {
      TNumLock* State_;
      int* Presses;
      TNumLock State() const override { return *State_; }
      bool Press() override {
        ++*Presses;
        *State_ = *State_ == TNumLock::On ? TNumLock::Off : TNumLock::On;
        return true;
      }
    };
    TNumLock state = TNumLock::Off;
    int presses = 0;
    {
      SettingsStore store(FDir.filePath("settings.ini"));
      store.WriteBool("fA", "NLS", true);
      store.WriteBool("fA", "NLE", true);
    }
    FWin.reset();
    FDecimal = std::make_unique<DecimalSettings>(FQuiet);
    TMainWindowEnv env = Env();
    // The window gets the fake key, bound to this case's state and counter.
    env.MakeNumLock = [&] {
      auto key = std::make_unique<FakeKey>();
      key->State_ = &state;
      key->Presses = &presses;
      return key;
    };
    MakeWindow(env);
    FWin->show();
    // With NLS on, start-up found the key Off and pressed it once.
    QCOMPARE(state, TNumLock::On);
    QCOMPARE(presses, 1);
    // QTRY_COMPARE retries until the text matches or times out, since the panel follows the key
    // over time rather than at once.
    QTRY_COMPARE(Panel(2), QString("Num"));
    // Changed without Press: the panel must follow the key's state, not the window's own presses.
    state = TNumLock::Off; // switched off elsewhere
    QTRY_COMPARE(Panel(2), QString());
    state = TNumLock::On;
    QVERIFY(FWin->close());
    // With NLE on, closing found the key On and pressed it once more, two presses in all.
    QCOMPARE(state, TNumLock::Off);
    QCOMPARE(presses, 2);
  }
};

QTEST_MAIN(SettingsDialogTest)
#include "settingsdialog_test.moc"
