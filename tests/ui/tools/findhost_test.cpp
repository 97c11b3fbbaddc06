// The find window on its own: built from a stand-in main window, the tape and
// a memo pane of plain text, it searches the pane and the tape, has the main
// window show a match in a cell, replaces, and opens its help there.
#include "core/decimal/decimalsettings.h"
#include "core/platform/messages.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/tools/findwindow.h"

#include "support/fakehost.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvin;

namespace {

// The memo pane as plain text with a selection; it counts the commands it
// was held through.
class TextMemoPane : public HeldMemoPane {
public:
  // The selection is a start and a length into FText, so Select, SelectionStart and
  // SelectionLength are all the find window sees of a match here.
  QString FText;
  int FStart = 0;
  int FLength = 0;
  bool FHeld = false;
  // Counts every Hold; the tests expect one per search and FHeld back to false afterwards, so each
  // Hold must be paired with a Release.
  int FHolds = 0;

  void Hold() override {
    FHeld = true;
    ++FHolds;
  }
  void Release() override { FHeld = false; }
  QString Text() const override { return FText; }
  int SelectionStart() const override { return FStart; }
  int SelectionLength() const override { return FLength; }
  void Select(int start, int length) override {
    FStart = start;
    FLength = length;
  }
  // The selected span is swapped for the new text, and the caret is left just after it with
  // nothing selected: "abc" with start 1 and length 1, replaced by "XY", gives "aXYc", start 3,
  // length 0.
  void ReplaceSelection(const QString& text) override {
    FText.replace(FStart, FLength, text);
    FStart += text.size();
    FLength = 0;
  }
  bool HadFocusLast() const override { return false; }
};

} // namespace

class FindHostTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  MessageRecorder FMsgs;
  DecimalSettings FDecimal{FMsgs};
  TapeDocument FDoc{FMsgs, FDecimal};
  TextMemoPane FMemo;
  FakeHost FHost;

  // Settings are opened through the lambda only when the window asks for them, and the file sits
  // in this test's temporary directory.
  std::unique_ptr<FindWindow> MakeFind() {
    return std::make_unique<FindWindow>(TFindParts{FHost, FDoc, FMemo, [this] {
                                                     return std::make_unique<SettingsStore>(
                                                         FDir.filePath("settings.ini"));
                                                   }});
  }
  static QPushButton* Btn(FindWindow& find, const char* name) {
    QPushButton* b = find.Button(QString::fromLatin1(name));
    if (!b)
      qFatal("no button %s", name);
    return b;
  }
  // The cell text begins with the row's label, so dropping that many characters and trimming
  // leaves the formatted number, such as "1,567".
  QString Number(int row) const {
    return FDoc.CellText(2, row).mid(FDoc.Label(row).size()).trimmed();
  }

private slots:
  void initTestCase() { FDecimal.FLookUpPresets = false; }

  // Every case starts from the tape 1234, ＋1, ＝, with row 3 worked out to 1,235 and the current
  // cell on that row. The memo and host fields are reset because they are members that outlive
  // each case.
  void init() {
    FDoc.ResetDocument();
    FDoc.SetRowFromText(QStringLiteral("　"), QStringLiteral("1234"), 1);
    FDoc.SetRowFromText(QStringLiteral("＋"), QStringLiteral("1"), 2);
    FDoc.SetRowFromText(QStringLiteral("＝"), QString(), 3);
    FDoc.FindLastRow(2, 3);
    FDoc.Recalc();
    FDoc.SetCurrentCell(2, 3);
    FMemo.FText.clear();
    FMemo.FStart = FMemo.FLength = FMemo.FHolds = 0;
    FHost.Help.clear();
    FHost.CellsShown = 0;
  }

  void aMatchInTheMemoPaneIsSelectedThere() {
    std::unique_ptr<FindWindow> find = MakeFind();
    FMemo.FText = QStringLiteral("no numbers, 234 here");
    find->Open();
    find->SearchBox()->setEditText(QStringLiteral("234"));
    Btn(*find, "BtnSento")->click();
    // In "no numbers, 234 here" the digits start at offset 12, after "no numbers, ".
    QCOMPARE(FMemo.FStart, 12);
    QCOMPARE(FMemo.FLength, 3);
    // One hold for the whole search, released again before the click returns.
    QCOMPARE(FMemo.FHolds, 1);
    QVERIFY(!FMemo.FHeld);
    // A match in the memo pane is selected there; the main window is not asked to show a cell.
    QCOMPARE(FHost.CellsShown, 0);
    find->close();
  }

  void aMatchInACellIsShownByTheMainWindowAndReplaced() {
    std::unique_ptr<FindWindow> find = MakeFind();
    find->Open();
    // The search box takes its font from the host.
    QCOMPARE(find->SearchBox()->font().family(), FHost.Font.family());
    find->SearchBox()->setEditText(QStringLiteral("234"));
    find->ReplaceBox()->setEditText(QStringLiteral("567"));
    Btn(*find, "BtnSento")->click();
    // The host is asked once to show the cell, and the current cell moves to column 2, row 1,
    // where 1,234 stands.
    QCOMPARE(FHost.CellsShown, 1);
    QCOMPARE(FDoc.CurCol(), 2);
    QCOMPARE(FDoc.CurCellRow(), 1);

    Btn(*find, "BtnOkikae")->click();
    // Replacing "234" in "1,234" with "567" gives 1,567, and the tape is recalculated, so row 3
    // becomes 1,567 + 1 = 1,568.
    QCOMPARE(Number(1), QString("1,567"));
    QCOMPARE(Number(3), QString("1,568"));
    find->close();
  }

  void helpOpensInTheMainWindow() {
    std::unique_ptr<FindWindow> find = MakeFind();
    Btn(*find, "BtnHelp")->click();
    // The help button asks the host for topic 1300, exactly once.
    QCOMPARE(FHost.Help, std::vector<int>{1300});
  }
};

QTEST_MAIN(FindHostTest)
#include "findhost_test.moc"
