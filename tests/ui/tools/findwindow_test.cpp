// The find window as a user drives it from the main window: what the search
// box holds when it opens, a word found in the memo pane, a number found and
// replaced in the tape, the restart after a search ran out, and the window's
// place kept only when the user moved it.
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/main/mainwindow.h"
#include "ui/tape/tapeview.h"
#include "ui/tools/findwindow.h"

#include "support/windowfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvin;

// WindowFixture supplies the main window and its tape; StartCase and EndCase bracket each case.
class FindWindowTest : public WindowFixture {
  Q_OBJECT

  FindWindow* Find() { return FWin->Finder(); }
  QPushButton* Btn(const char* name) {
    QPushButton* b = Find()->Button(QString::fromLatin1(name));
    if (!b)
      qFatal("no button %s", name);
    return b;
  }
  void Click(const char* name) { QTest::mouseClick(Btn(name), Qt::LeftButton); }
  // Ctrl+F as the main window's command, and the window up.
  void OpenFind() {
    Trigger("ActFind");
    // Waits until the window is exposed, so the focus and geometry checks that follow see it on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(Find()));
  }
  void SetBoxes(const QString& search, const QString& replace) {
    Find()->SearchBox()->setEditText(search);
    Find()->ReplaceBox()->setEditText(replace);
  }
  // What the grid shows in a cell (column 1..3, row 1..).
  QString Shown(int col, int row) {
    // The model counts from zero, while cells here count from one.
    return Grid()->model()->index(row - 1, col - 1).data().toString();
  }
  // True only when all five controls are enabled, and AreaOff only when all five are disabled. In
  // a mixed state neither holds, so asserting one is stricter than negating the other.
  bool AreaOn() {
    return Find()->SearchBox()->isEnabled() && Find()->ReplaceBox()->isEnabled() &&
           Btn("BtnSento")->isEnabled() && Btn("BtnTugi")->isEnabled() &&
           Btn("BtnOkikae")->isEnabled();
  }
  bool AreaOff() {
    return !Find()->SearchBox()->isEnabled() && !Find()->ReplaceBox()->isEnabled() &&
           !Btn("BtnSento")->isEnabled() && !Btn("BtnTugi")->isEnabled() &&
           !Btn("BtnOkikae")->isEnabled();
  }
  // Opens the same file the window writes to, so a case can read back what the window saved.
  std::unique_ptr<SettingsStore> Ini() {
    return std::make_unique<SettingsStore>(FDir.filePath("settings.ini"));
  }

private slots:
  void init() { StartCase(); }
  void cleanup() { EndCase(); }

  void openingOnANumberPutsItsPlainNumberInTheSearchBox() {
    // Keys typed into the grid build the tape 1234, ＋1, ＝, with 1,235 on row 3.
    QTest::keyClicks(Grid(), "1234+1=");
    QCOMPARE(Number(Doc(), 3), QString("1,235"));
    Doc().SetCurrentCell(2, 1);
    // Text left in the replacement box beforehand, to show that opening clears it.
    Find()->ReplaceBox()->setEditText(QStringLiteral("left over"));
    OpenFind();
    // The search box gets the plain number, without the grouping comma the cell shows.
    QCOMPARE(Find()->SearchBox()->currentText(), QString("1234"));
    QCOMPARE(Find()->ReplaceBox()->currentText(), QString());
    QCOMPARE(Find()->SearchBox()->font().family(), Grid()->font().family());
    // Focus arrives through the event loop, so the check retries.
    QTRY_VERIFY(Find()->SearchBox()->lineEdit()->hasFocus());
  }

  void aWordTypedInTheMemoPaneIsSelectedThereOneMatchAfterTheOther() {
    QPlainTextEdit* memo = FWin->Memo();
    memo->setFocus();
    // The second match begins at offset 14, after "apple pie and ". It is "APPLE", so the search
    // ignores case.
    QTest::keyClicks(memo, "apple pie and APPLE cake");
    OpenFind();
    SetBoxes(QStringLiteral("apple"), QString());

    Click("BtnSento");
    QCOMPARE(memo->textCursor().selectionStart(), 0);
    QCOMPARE(memo->textCursor().selectedText(), QString("apple"));
    QTRY_VERIFY(memo->hasFocus());

    Click("BtnTugi");
    QCOMPARE(memo->textCursor().selectionStart(), 14);
    QCOMPARE(memo->textCursor().selectedText(), QString("APPLE"));
    // The searched text goes to the top of the search box's history.
    QCOMPARE(Find()->SearchBox()->itemText(0), QString("apple"));

    // Past the last one in the pane, the empty tape has nothing either.
    Click("BtnTugi");
    QVERIFY(AreaOff());
  }

  void aMatchSelectedInTheMemoPaneIsReplacedAndTheNextOneSelected() {
    QPlainTextEdit* memo = FWin->Memo();
    memo->setFocus();
    QTest::keyClicks(memo, "one two");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "One");
    // As if just saved, and the user back in the pane.
    Grid()->setFocus();
    Doc().SetDocState(TDocState::dsSaved);
    memo->setFocus();
    OpenFind();
    SetBoxes(QStringLiteral("one"), QStringLiteral("1"));
    Click("BtnSento");

    Click("BtnOkikae");
    // Only the selected "one" at offset 0 is replaced. The next match, "One", is selected at
    // offset 6, just past "1 two" and the line break. The document's memo lines follow at once.
    QCOMPARE(memo->toPlainText(), QString("1 two\nOne"));
    QCOMPARE(Doc().MemoLines(), QStringList({"1 two", "One"}));
    QCOMPARE(memo->textCursor().selectionStart(), 6);
    QCOMPARE(memo->textCursor().selectedText(), QString("One"));

    Click("BtnOkikae");
    QCOMPARE(memo->toPlainText(), QString("1 two\n1"));
    // Leaving the pane ends text entry: what is left is a changed document.
    Grid()->setFocus();
    // The state changes once focus has actually moved, so the check retries.
    QTRY_VERIFY(Doc().DocState() == TDocState::dsChanged);
  }

  void aNumberFoundInTheTapeIsReplacedAndTheTapeWorkedOutAgain() {
    QTest::keyClicks(Grid(), "1234+1=");
    OpenFind();
    SetBoxes(QStringLiteral("234"), QStringLiteral("567"));

    Click("BtnSento");
    // Index (0, 1) is row 1, column 2: the cell holding 1,234.
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 1));
    QCOMPARE(Doc().CurCol(), 2);
    QCOMPARE(Doc().CurCellRow(), 1);
    QTRY_VERIFY(Grid()->hasFocus());

    Click("BtnOkikae");
    QCOMPARE(Number(Doc(), 1), QString("1,567"));
    QCOMPARE(Number(Doc(), 3), QString("1,568"));
    // The grid shows the label before the number, hence endsWith.
    QVERIFY(Shown(2, 1).endsWith(QStringLiteral("1,567")));
    QVERIFY(Shown(2, 3).endsWith(QStringLiteral("1,568")));
    QVERIFY(Doc().DocState() == TDocState::dsChanged);
    QCOMPARE(Find()->SearchBox()->itemText(0), QString("234"));
    QCOMPARE(Find()->ReplaceBox()->itemText(0), QString("567"));
    // The boxes keep what was typed in them.
    QCOMPARE(Find()->SearchBox()->currentText(), QString("234"));
    QCOMPARE(Find()->ReplaceBox()->currentText(), QString("567"));
  }

  void runOutTurnsTheAreaOffAndTheRestartButtonOn_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("clicksToRunOut");
    QTest::newRow("text found nowhere runs out at once") << QString("zzz") << 1;
    // "1,2" matches row 1 (1,234) and row 3 (1,235), but not the 1 on row 2. Search finds row 1,
    // Next finds row 3, and the third click runs out.
    QTest::newRow("past the last match runs out at the next search") << QString("1,2") << 3;
  }
  void runOutTurnsTheAreaOffAndTheRestartButtonOn() {
    QFETCH(QString, search);
    QFETCH(int, clicksToRunOut);
    QTest::keyClicks(Grid(), "1234+1=");
    OpenFind();
    QVERIFY(!Btn("BtnEnd")->isEnabled());
    SetBoxes(search, QString());

    Click("BtnSento");
    // Until the last click the area must still be on.
    for (int i = 1; i < clicksToRunOut; ++i) {
      QVERIFY(AreaOn());
      Click("BtnTugi");
    }
    QVERIFY(AreaOff());
    QVERIFY(Btn("BtnEnd")->isEnabled());
    QTRY_VERIFY(Btn("BtnEnd")->hasFocus());
    const QPalette off = Find()->SearchBox()->palette();
    // The disabled boxes are painted grey.
    QCOMPARE(off.color(QPalette::Disabled, QPalette::Base), QColor(0xC0, 0xC0, 0xC0));

    // The restart button turns the area back on, gives the search box focus again and keeps its
    // text.
    Click("BtnEnd");
    QVERIFY(AreaOn());
    QVERIFY(!Btn("BtnEnd")->isEnabled());
    QCOMPARE(Find()->SearchBox()->palette().color(QPalette::Active, QPalette::Base),
             QColor(Qt::white));
    QTRY_VERIFY(Find()->SearchBox()->lineEdit()->hasFocus());
    // Searching works again from the start.
    QCOMPARE(Find()->SearchBox()->currentText(), search);
    Find()->SearchBox()->setEditText(QStringLiteral("1,2"));
    Click("BtnSento");
    QVERIFY(AreaOn());
    // After a restart the search begins again from the top, so row 1 is found first.
    QCOMPARE(Grid()->currentIndex(), Grid()->model()->index(0, 1));
  }

  // The find window's own keys, pressed where the focus is, as a keyboard
  // does (through the shortcuts first): they are this window's in every state,
  // never the main window's menus (Alt+F is ファイル there, and Enter in it
  // would start a new calculation).
  void ownKeysWinOverTheMainWindowsMenus_data() {
    QTest::addColumn<bool>("ranOut");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("areaOnAfter");
    QTest::addColumn<QString>("focusAfter");
    // focusAfter names a widget, which is mapped back further down: "KeyBox" is the search box,
    // "ReplaceBox" the replacement box, and anything else the restart button.
    const int alt = Qt::AltModifier;
    QTest::newRow("after a run-out Alt+F restarts")
        << true << int(Qt::Key_F) << alt << true << "KeyBox";
    QTest::newRow("after a run-out Enter on the focused restart button restarts")
        << true << int(Qt::Key_Return) << 0 << true << "KeyBox";
    QTest::newRow("after a run-out keypad Enter on the restart button restarts")
        << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << "KeyBox";
    QTest::newRow("after a run-out Alt+E (disabled box) does nothing")
        << true << int(Qt::Key_E) << alt << false << "BtnEnd";
    QTest::newRow("before a run-out Alt+F (disabled button) does nothing")
        << false << int(Qt::Key_F) << alt << true << "KeyBox";
    QTest::newRow("before a run-out Alt+E goes to the replacement box")
        << false << int(Qt::Key_E) << alt << true << "ReplaceBox";
  }
  void ownKeysWinOverTheMainWindowsMenus() {
    QFETCH(bool, ranOut);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, areaOnAfter);
    QFETCH(QString, focusAfter);
    QTest::keyClicks(Grid(), "1234+1=");
    // Row count before the keys; a key reaching the main window's menus would add a new
    // calculation.
    const int rows = Doc().LastUsedRow();
    OpenFind();
    SetBoxes(QStringLiteral("zzz"), QString());
    if (ranOut) {
      Click("BtnSento");
      QVERIFY(AreaOff());
    }
    Find()->activateWindow();
    QTRY_VERIFY(Find()->isActiveWindow());
    // After a run-out focus sits on the restart button, otherwise in the search box. isAncestorOf
    // covers the combo box's inner line edit holding the focus.
    QWidget* focus = ranOut ? static_cast<QWidget*>(Btn("BtnEnd")) : Find()->SearchBox();
    QTRY_VERIFY(focus->hasFocus() || focus->isAncestorOf(QApplication::focusWidget()));

    // An Alt+letter twice: a key shared with a menu would reach each in turn.
    const int presses = modifiers == Qt::AltModifier ? 2 : 1;
    for (int i = 0; i < presses; ++i) {
      // Sent to whatever widget has the focus, so the key goes through shortcut handling as a real
      // keypress would.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QTest::qWait(50);
      // Any open popup means a main window menu took the key.
      QVERIFY2(!QApplication::activePopupWidget(), "a menu opened");
    }
    QCOMPARE(Doc().LastUsedRow(), rows);                          // no new calculation
    QCOMPARE(Find()->SearchBox()->currentText(), QString("zzz")); // nothing typed
    QCOMPARE(Find()->ReplaceBox()->currentText(), QString());
    QCOMPARE(AreaOn(), areaOnAfter);
    QWidget* expected = focusAfter == "KeyBox"       ? Find()->SearchBox()
                        : focusAfter == "ReplaceBox" ? Find()->ReplaceBox()
                                                     : static_cast<QWidget*>(Btn("BtnEnd"));
    QTRY_VERIFY(expected->hasFocus() || expected->isAncestorOf(QApplication::focusWidget()));
  }

  void placeIsWrittenOnlyWhenTheUserMovedTheWindow_data() {
    QTest::addColumn<QPoint>("moveBy");
    QTest::newRow("closed where it opened: nothing written") << QPoint(0, 0);
    QTest::newRow("moved, then closed: the new offset written") << QPoint(-30, 20);
  }
  void placeIsWrittenOnlyWhenTheUserMovedTheWindow() {
    QFETCH(QPoint, moveBy);
    OpenFind();
    // The window's place as an offset from the main window's corner, which is what gets saved.
    const QPoint opened = Find()->geometry().topLeft() - FWin->geometry().topLeft();
    Find()->setGeometry(Find()->geometry().translated(moveBy));
    Click("BtnClose");
    QVERIFY(!Find()->isVisible());
    const auto ini = Ini();
    if (moveBy.isNull()) {
      // Closing an unmoved window leaves both keys out of the settings file.
      QVERIFY(!ini->ValueExists(kSectionMain, "Fi_L"));
      QVERIFY(!ini->ValueExists(kSectionMain, "Fi_T"));
    } else {
      // The saved offset is the opening offset plus the move: opened at (500, 20) and moved by
      // (-30, 20), it is written as (470, 40).
      QCOMPARE(ini->ReadInteger(kSectionMain, "Fi_L", -1), opened.x() + moveBy.x());
      QCOMPARE(ini->ReadInteger(kSectionMain, "Fi_T", -1), opened.y() + moveBy.y());
    }
  }

  void theSavedOffsetPlacesTheWindowBesideTheMainWindow() {
    {
      const auto ini = Ini();
      // The inner block ends this store's lifetime before NewWindow opens the same file.
      ini->WriteInteger(kSectionMain, "Fi_L", 40);
      ini->WriteInteger(kSectionMain, "Fi_T", 30);
    }
    NewWindow();
    OpenFind();
    // A new window reads the offset and places the find window at exactly (40, 30) from its
    // corner.
    QCOMPARE(Find()->geometry().topLeft() - FWin->geometry().topLeft(), QPoint(40, 30));
  }
};

QTEST_MAIN(FindWindowTest)
#include "findwindow_test.moc"
