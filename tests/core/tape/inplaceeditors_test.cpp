/*
 * Tests InplaceEditors, which opens a command picker or a number editor over the calculator cell
 * of a tape row according to the clicked display column, and writes the edited result back into
 * the row. The InplaceEditor fixture builds tapes with Calc, converts display columns into the
 * pixel positions OpenAt expects, and counts calls to the delete callback it supplies. The tests
 * cover opening, caret placement and the input filter, then how the typed text or the chosen item
 * becomes label, command code and shown value. They finish with the document state on leaving or
 * Escape, and with F2, which closes one editor and opens the next only through OpenAfterTimer.
 */
#include "core/tape/inplaceeditors.h"

#include "support/tapefixture.h"

#include <QRegularExpression>

#include <optional>

namespace quorvin::test {
namespace {

// Every OpenAt call receives these same constants, so pixel positions computed in the tests match
// the editor's own column mapping.
constexpr int kCol0 = 30; // widths of the row-number and left memo columns
constexpr int kCol1 = 64;
// One display column is 8 pixels wide. Labels begin with a full-width character that takes two
// columns.
constexpr int kCharWidth = 8;

// The exact text expected when the editor opens on an empty calculator cell; it is compared whole,
// line breaks included.
const QString kFirstInput = QString::fromUtf8("この列の入力方法は、第一に『電卓』です。\r\n\r\n"
                                              "エラーではありませんが、ヘルプを参照してください。");
// The exact text expected when a percentage is given to a "×" or "÷" row.
const QString kNoPercent = QString::fromUtf8("「×」または「÷」に％命令は使えません。");

// Picker indexes follow this order; for example "M-" is 7 and "=(%)" is 10.
const QStringList kAllItems = {"　", "＋", "－", "×",  "÷",    "＝",
                               "M+", "M-", "MC", "MW", "=(%)", "√"};
// Operator order gives the picker index: blank 0, "＋" 1, "－" 2, "×" 3, "÷" 4. kMRItems keeps the
// same order.
const QStringList kOperatorItems = {"　", "＋", "－", "×", "÷"};
const QStringList kMRItems = {"　MR", "＋MR", "－MR", "×MR", "÷MR"};

class InplaceEditor : public TapeFixture {
protected:
  // deletes counts calls to the delete callback, and modeAtDelete records the cell mode at the
  // moment of the call.
  int deletes = 0;
  TCellMode modeAtDelete = TCellMode::cmTextEntry;
  // Besides counting, the callback clears the current calculator row.
  // PickerBlankDeletesOperatorAndAnswerRows relies on that clearing to see an empty label
  // afterwards.
  InplaceEditors ed{doc, msgs, [this] {
                      ++deletes;
                      modeAtDelete = doc.CellMode();
                      doc.ClearCalcRow(doc.CurRow());
                    }};

  InplaceEditor() { SetCode("000000000"); }

  // Double-click on display column col (1-based) of the calculator cell of row.
  TEditorKind ClickAt(int row, int col) {
    doc.SetCurrentCell(2, row);
    return ed.OpenAt(kCol0 + kCol1 + (col - 1) * kCharWidth + 3, kCol0, kCol1, kCharWidth);
  }
  // F2 on the calculator cell: the pointer counts as standing at the cell's left edge.
  TEditorKind PressF2(int row) {
    doc.SetCurrentCell(2, row);
    return ed.OpenAt(kCol0 + kCol1, kCol0, kCol1, kCharWidth);
  }
};

// ---- Opening ------------------------------------------------------------------------

struct PickerCase {
  const char* name;
  // Calc builds these rows in order, and the row opened is rows.size().
  std::vector<RowTexts> rows; // the last row is the one opened
  QStringList items;
  // index is the selected item, and widthChars must match both the picker width and the editor
  // place width.
  int index;
  int widthChars;
  bool cellEmptied; // the answer disappears while a command is chosen
};

void PrintTo(const PickerCase& c, std::ostream* os) {
  *os << c.name;
}

class InplaceEditorPicker : public InplaceEditor,
                            public ::testing::WithParamInterface<PickerCase> {};

// The cell text is read before opening so that cellEmptied can tell an emptied cell from an
// untouched one. While the picker is open the document is in text entry.
TEST_P(InplaceEditorPicker, ListSelectionAndWidthFollowTheRow) {
  const PickerCase& c = GetParam();
  Calc(c.rows);
  const int row = static_cast<int>(c.rows.size());
  const QString cell = doc.CellText(2, row);

  ASSERT_EQ(ClickAt(row, 1), TEditorKind::CmdPicker);
  EXPECT_EQ(ed.PickerItems(), c.items);
  EXPECT_EQ(ed.PickerIndex(), c.index);
  EXPECT_EQ(ed.PickerWidthChars(), c.widthChars);
  EXPECT_EQ(ed.Place().WidthChars, c.widthChars);
  EXPECT_EQ(doc.CellText(2, row), c.cellEmptied ? QString() : cell);
  EXPECT_EQ(doc.DocState(), TDocState::dsTextEntry);
  EXPECT_EQ(doc.CellMode(), TCellMode::cmTextEntry);
  EXPECT_TRUE(msgs.Messages().empty());
}

// The widths seen here are 6 for plain labels, 8 for "=(%)", the MR items and "＋5%", and 9 for
// "－12.25%". Percent rows offer only three items, each carrying the row's percentage.
INSTANTIATE_TEST_SUITE_P(
    ByCommand, InplaceEditorPicker,
    ::testing::Values(
        PickerCase{
            "operator_row_offers_every_command", {{"　", "7"}, {"－", ""}}, kAllItems, 2, 6, false},
        PickerCase{"number_row_offers_the_operators",
                   {{"　", "7"}, {"×", "5"}},
                   kOperatorItems,
                   3,
                   6,
                   false},
        PickerCase{"answer_row_offers_every_command_on_an_empty_cell",
                   {{"　", "7"}, {"=(%)", ""}},
                   kAllItems,
                   10,
                   8,
                   true},
        PickerCase{
            "memory_row_selects_its_command", {{"　", "7"}, {"M-", ""}}, kAllItems, 7, 6, true},
        PickerCase{
            "MR_row_offers_the_MR_commands", {{"　", "7"}, {"－MR", ""}}, kMRItems, 2, 8, false},
        PickerCase{"percent_row_keeps_its_percentage",
                   {{"　", "200"}, {"＋5%", ""}},
                   {"　5%", "＋5%", "－5%"},
                   1,
                   8,
                   false},
        PickerCase{"long_percentage_narrows_to_its_text",
                   {{"　", "200"}, {"－12.25%", ""}},
                   {"　12.25%", "＋12.25%", "－12.25%"},
                   2,
                   9,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Row 3 lies past the one-row tape. The message is shown and the picker still opens on the blank
// item. Leaving it calls the delete callback once and returns the state to dsSaved.
TEST_F(InplaceEditor, EmptyCellTellsAboutTheCalculatorAndStillOpensThePicker) {
  Calc({{"　", "1"}});
  ASSERT_EQ(ClickAt(3, 8), TEditorKind::CmdPicker);
  ASSERT_EQ(msgs.Messages().size(), 1u);
  const TMsgRecord& m = msgs.Messages()[0];
  EXPECT_EQ(m.Kind, TMsgKind::mkInformation);
  EXPECT_EQ(m.Text, kFirstInput);
  EXPECT_EQ(m.HelpContext, 70);
  EXPECT_EQ(m.Buttons, mbOK | mbHelp);
  EXPECT_EQ(ed.PickerItems(), kAllItems);
  EXPECT_EQ(ed.PickerIndex(), 0);
  EXPECT_EQ(ed.PickerWidthChars(), 6);

  // Choosing nothing there changes nothing.
  ed.LeavePicker(TEditExit::Other);
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
}

// "×" fills columns 1–2, so on row 2 column 2 opens the picker and column 3 opens the number
// editor. On the answer row even column 15 opens the picker. On the MR and percent rows, columns
// past the label open the number editor.
TEST_F(InplaceEditor, ClickPositionChoosesTheEditor) {
  Calc({{"　", "200"}, {"×", "5"}, {"＝", ""}, {"＋MR", ""}, {"－5%", ""}});
  struct {
    int row;
    int col;
    TEditorKind kind;
  } cases[] = {
      {2, 2, TEditorKind::CmdPicker},  {2, 3, TEditorKind::NumEditor},
      {3, 15, TEditorKind::CmdPicker}, {4, 1, TEditorKind::CmdPicker},
      {4, 6, TEditorKind::NumEditor},  {5, 3, TEditorKind::NumEditor},
  };
  // Each case closes the editor it opened through one of the two leave calls, so the next click
  // starts from no editor shown.
  for (const auto& c : cases) {
    EXPECT_EQ(ClickAt(c.row, c.col), c.kind) << "row " << c.row << " col " << c.col;
    EXPECT_EQ(ed.ClickCol(), c.col);
    EXPECT_EQ(ed.Shown(), c.kind);
    ed.LeavePicker(TEditExit::Escape);
    ed.LeaveNumEditor(TEditExit::Escape);
    EXPECT_EQ(ed.Shown(), TEditorKind::None);
  }

  doc.SetCurrentCell(1, 2);
  // x = 40 lies before the calculator cell, whose left edge is at 94. With the cursor in column 1,
  // the grid's own editor opens and the document state is left as it was.
  EXPECT_EQ(ed.OpenAt(40, kCol0, kCol1, kCharWidth), TEditorKind::GridEditor);
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
}

// x = 94 + 18 × 8 is the left edge of column 19. The typed "42" is finished first (TypedLen 0) and
// becomes the editor's text, with the caret at 0.
TEST_F(InplaceEditor, NumberBeingTypedIsFinishedBeforeTheEditorOpens) {
  doc.SetCurrentCell(2, 1);
  doc.EnterDigit(u'4');
  doc.EnterDigit(u'2');
  ASSERT_EQ(ed.OpenAt(kCol0 + kCol1 + 18 * kCharWidth, kCol0, kCol1, kCharWidth),
            TEditorKind::NumEditor);
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(ed.EditLabel(), "　");
  EXPECT_EQ(ed.NedText(), "42");
  EXPECT_EQ(ed.NedCaret(), 0);
}

// ---- Number editor: what it shows -----------------------------------------------------

TEST_F(InplaceEditor, NumberRowCaretLandsBeforeTheClickedDigit) {
  // "＋" + 13 blanks + "1,234.5": the digit 2 stands in display column 18.
  Calc({{"　", "1"}, {"＋", "1234.5"}});
  // The editor text drops the thousands comma, and caret 1 stands before "2". While editing, the
  // cell shows only its label.
  ASSERT_EQ(ClickAt(2, 18), TEditorKind::NumEditor);
  EXPECT_EQ(ed.NedText(), "1234.5");
  EXPECT_EQ(ed.EditNumber(), "1234.5");
  EXPECT_EQ(ed.NedCaret(), 1);
  EXPECT_EQ(ed.NedSelLength(), 0);
  EXPECT_EQ(doc.CellText(2, 2), "＋");
  const TEditorPlace place = ed.Place();
  EXPECT_EQ(place.LeftChars, 5);
  EXPECT_EQ(place.LeftPx, 6);
  EXPECT_EQ(place.TopPx, 1);
  EXPECT_EQ(place.WidthChars, 15);
  EXPECT_EQ(place.ExtraHeightPx, 4);
}

// Walks every character of each number except commas, clicking on it and checking that the caret
// lands directly before it.
TEST_F(InplaceEditor, EveryClickedCharacterOfANumberPutsTheCaretBeforeIt) {
  // The last number is too wide for the usual blanks and starts early.
  Calc({{"　", "1234567"}, {"－", "-1234567.25"}, {"÷", "0.5"}, {"＋", "-10000000000"}});
  ASSERT_EQ(doc.CellText(2, 4), "＋   -10,000,000,000");
  for (int row = 1; row <= 4; ++row) {
    const QString cell = doc.CellText(2, row);
    // The labels use the full-width "－", not ASCII '-', so this finds the number's first character
    // rather than the label.
    const int start = static_cast<int>(cell.indexOf(QRegularExpression("[-0-9]")));
    int before = 0; // characters of the plain number left of the click
    for (int i = start; i < cell.size(); ++i) {
      // The editor text has no commas, so before does not advance for them.
      if (cell[i] == u',')
        continue;
      // The label's first character is full width, so character i is in column i + 2.
      ASSERT_EQ(ClickAt(row, i + 2), TEditorKind::NumEditor);
      EXPECT_EQ(ed.NedCaret(), before) << cell.toStdString() << " at " << i;
      // The character at the caret equals the clicked one, which proves the caret sits before it.
      EXPECT_EQ(ed.NedText().at(before), cell[i]);
      ed.LeaveNumEditor(TEditExit::Escape);
      ++before;
    }
  }
}

// Out-of-range clicks are clamped: blanks left of "50" give caret 0, and a click past the text
// gives its end, 2.
TEST_F(InplaceEditor, NumberEditorCaretIsKeptInsideTheText) {
  Calc({{"　", "200"}, {"＋", "50"}, {"＋12.5%", ""}, {"－MR", ""}});
  struct {
    int row;
    int col;
    const char* text;
    int caret;
  } cases[] = {
      {2, 3, "50", 0},     // in the blanks left of the number
      {2, 40, "50", 2},    // right of the cell's text
      {3, 4, "12.5%", 3},  // percent rows count from the click column
      {3, 30, "12.5%", 5}, //
      {4, 3, "MR", 2},     //
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ClickAt(c.row, c.col), TEditorKind::NumEditor);
    EXPECT_EQ(ed.NedText(), c.text);
    EXPECT_EQ(ed.NedCaret(), c.caret) << c.text << " col " << c.col;
    // While editing, only the label's first character stays in the cell: "＋12.5%" shows "＋" and
    // "－MR" shows "－".
    EXPECT_EQ(doc.CellText(2, c.row), doc.Label(c.row).left(1));
    ed.LeaveNumEditor(TEditExit::Escape);
  }
}

// ---- Number editor: input -------------------------------------------------------------

TEST_F(InplaceEditor, NumberEditorKeepsOnlyNumberCharacters) {
  // NedAcceptChar is static. nullopt means refused; lower-case r and m are returned upper-case.
  // ASCII '-', letters, space and the full-width digit are refused, while Backspace and Return
  // pass through.
  struct {
    char16_t in;
    std::optional<QChar> out;
  } cases[] = {
      {u'7', QChar(u'7')},  {u'.', QChar(u'.')},   {u'%', QChar(u'%')},   {u'M', QChar(u'M')},
      {u'r', QChar(u'R')},  {u'm', QChar(u'M')},   {u'-', std::nullopt},  {u'a', std::nullopt},
      {u' ', std::nullopt}, {u'７', std::nullopt}, {u'\b', QChar(u'\b')}, {u'\r', QChar(u'\r')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InplaceEditors::NedAcceptChar(QChar(c.in)), c.out) << int(c.in);
}

// Before any editor is open, inserting and the sign change both report false. The click on "3" of
// "1,234" puts the caret at 2.
TEST_F(InplaceEditor, InsertingAndTheSignWorkOnlyWhileTheNumberEditorIsShown) {
  Calc({{"　", "200"}, {"＋", "1234"}});
  EXPECT_FALSE(ed.InsertIntoNed("00"));
  EXPECT_FALSE(ed.NedChangeSign());

  ASSERT_EQ(ClickAt(2, 19), TEditorKind::NumEditor); // on the 3
  // Selecting "23" and inserting "000" gives "1" + "000" + "4" = "10004", with the caret after the
  // insert at 4. "MR" then goes in at 4.
  ed.SetNedSelection(1, 2);
  EXPECT_TRUE(ed.InsertIntoNed("000"));
  EXPECT_EQ(ed.NedText(), "10004");
  EXPECT_EQ(ed.NedCaret(), 4);
  EXPECT_TRUE(ed.InsertIntoNed("MR"));
  EXPECT_EQ(ed.NedText(), "1000MR4");

  EXPECT_TRUE(ed.NedChangeSign());
  EXPECT_EQ(ed.NedText(), "-1000MR4");
  // Changing the sign again removes the '-' and drops the selection, leaving the caret at 0.
  ed.SetNedSelection(2, 3);
  EXPECT_TRUE(ed.NedChangeSign());
  EXPECT_EQ(ed.NedText(), "1000MR4");
  EXPECT_EQ(ed.NedCaret(), 0);
  EXPECT_EQ(ed.NedSelLength(), 0);

  ed.SetNedText("5");
  // The caret is clamped to the text length: 9 becomes 1 for "5".
  ed.SetNedCaret(9);
  EXPECT_EQ(ed.NedCaret(), 1);
  EXPECT_FALSE(ed.SelectPickerItem("＋")); // the picker is not shown
}

// ---- Number editor: taking the text over ------------------------------------------------

struct TakeOverCase {
  const char* name;
  // The tape is 200, this row, then an answer row, and the click is on column 10 of row 2.
  RowTexts row; // row 2, under a start value of 200 (M is 0)
  const char* typed;
  const char* label;
  // cmd is the command code after take-over. Codes seen in the table are 1 and 2 for a bare "＋"
  // and "－", 11–14 for "＋ － × ÷" with a number, 31–33 for MR rows and 41–42 for percent rows.
  int cmd;
  const char* shown; // number part of the cell afterwards
  bool changed;
  bool refused; // the message about "×" and "÷"
};

void PrintTo(const TakeOverCase& c, std::ostream* os) {
  *os << c.name;
}

class InplaceEditorTakeOver : public InplaceEditor,
                              public ::testing::WithParamInterface<TakeOverCase> {};

// Leaving with Other keeps row 2 current and returns the cell to cmCalcCell, whatever the text
// was.
TEST_P(InplaceEditorTakeOver, TextBecomesTheRow) {
  const TakeOverCase& c = GetParam();
  Calc({{"　", "200"}, c.row, {"＝", ""}});
  ASSERT_EQ(ClickAt(2, 10), TEditorKind::NumEditor);
  ed.SetNedText(QString::fromUtf8(c.typed));
  ed.LeaveNumEditor(TEditExit::Other);

  EXPECT_EQ(ed.Shown(), TEditorKind::None);
  EXPECT_EQ(doc.Label(2), QString::fromUtf8(c.label));
  EXPECT_EQ(doc.Rec(2).Cmd, c.cmd);
  EXPECT_EQ(Shown(2), QString::fromUtf8(c.shown));
  EXPECT_EQ(doc.CurRow(), 2);
  EXPECT_EQ(doc.DocState(), c.changed ? TDocState::dsChanged : TDocState::dsSaved);
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
  if (c.refused) {
    ASSERT_EQ(msgs.Messages().size(), 1u);
    EXPECT_EQ(msgs.Messages()[0].Text, kNoPercent);
    EXPECT_EQ(msgs.Messages()[0].HelpContext, 370);
    EXPECT_EQ(msgs.Messages()[0].Buttons, mbOK | mbHelp);
  } else {
    EXPECT_TRUE(msgs.Messages().empty());
  }
}

// Worked values: "5%" on 200 shows 10, and "10%" shows 20. MR rows show 0 because M is 0. A
// twelve-digit number keeps its first eleven digits. Unreadable text, and a negative percentage,
// leave the row as it was with dsSaved.
INSTANTIATE_TEST_SUITE_P(
    Rules, InplaceEditorTakeOver,
    ::testing::Values(
        TakeOverCase{"new_number", {"＋", "50"}, "75", "＋", 11, "75", true, false},
        TakeOverCase{"same_number_is_no_change", {"＋", "50"}, "50", "＋", 11, "50", false, false},
        TakeOverCase{"empty_text_leaves_the_operator", {"＋", "50"}, "", "＋", 1, "", true, false},
        TakeOverCase{"MR_makes_an_MR_row", {"＋", "50"}, "MR", "＋MR", 31, "0", true, false},
        TakeOverCase{
            "percentage_makes_a_percent_row", {"＋", "50"}, "5%", "＋5%", 41, "10", true, false},
        TakeOverCase{
            "no_number_keeps_the_old_one", {"＋", "50"}, "1.2.3", "＋", 11, "50", false, false},
        TakeOverCase{"long_number_is_cut_to_eleven",
                     {"－", "50"},
                     "123456789012",
                     "－",
                     12,
                     "12,345,678,901",
                     true,
                     false},
        TakeOverCase{"unreadable_percentage_keeps_the_row",
                     {"＋", "50"},
                     "5.5.%",
                     "＋",
                     11,
                     "50",
                     false,
                     false},
        TakeOverCase{"negative_percentage_keeps_the_row",
                     {"－7%", ""},
                     "-5%",
                     "－7%",
                     42,
                     "14",
                     false,
                     false},
        TakeOverCase{"percentage_refused_on_times", {"×", "3"}, "5%", "×", 13, "3", false, true},
        TakeOverCase{"percentage_refused_on_divide", {"÷", "4"}, "5%", "÷", 14, "4", false, true},
        TakeOverCase{
            "percentage_refused_on_times_MR", {"×MR", ""}, "5%", "×MR", 33, "0", false, true},
        TakeOverCase{"MR_row_given_a_number", {"＋MR", ""}, "7", "＋", 11, "7", true, false},
        TakeOverCase{
            "MR_row_given_no_number_stays", {"＋MR", ""}, "M.", "＋MR", 31, "0", false, false},
        TakeOverCase{"unchanged_MR_row", {"－MR", ""}, "MR", "－MR", 32, "0", false, false},
        TakeOverCase{"unchanged_percent_row", {"＋5%", ""}, "5%", "＋5%", 41, "10", false, false},
        TakeOverCase{
            "percent_row_new_percentage", {"＋5%", ""}, "10%", "＋10%", 41, "20", true, false},
        TakeOverCase{"percent_row_emptied", {"－5%", ""}, "", "－", 2, "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 replaces 50, so the answer row on row 3 becomes 200 + 100 = 300. A document already marked
// dsChanged stays that way.
TEST_F(InplaceEditor, NumberEnterMovesToTheNextRowAndRecalculates) {
  Calc({{"　", "200"}, {"＋", "50"}, {"＝", ""}});
  doc.SetDocState(TDocState::dsChanged);
  ASSERT_EQ(ClickAt(2, 20), TEditorKind::NumEditor);
  ed.SetNedText("100");
  ed.LeaveNumEditor(TEditExit::Enter);
  EXPECT_EQ(ed.EditExit(), TEditExit::Enter);
  EXPECT_EQ(doc.CurRow(), 3);
  EXPECT_EQ(Shown(3), "300");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

// ---- Command picker: keys and taking over ----------------------------------------------

TEST_F(InplaceEditor, PickerKeysSelectTheMatchingItem) {
  // The keys map to "÷" 4, blank 0, "×" 3, "＋" 1 and "－" 2. "x" is not taken and leaves the index
  // at 2.
  Calc({{"　", "200"}, {"＝", ""}, {"－5%", ""}});
  ASSERT_EQ(ClickAt(2, 1), TEditorKind::CmdPicker);
  struct {
    char16_t key;
    bool taken;
    int index;
  } keys[] = {{u'/', true, 4}, {u' ', true, 0}, {u'*', true, 3},
              {u'+', true, 1}, {u'-', true, 2}, {u'x', false, 2}};
  for (const auto& k : keys) {
    EXPECT_EQ(ed.PickerKey(QChar(k.key)), k.taken) << char(k.key);
    EXPECT_EQ(ed.PickerIndex(), k.index) << char(k.key);
  }
  // SelectPickerItem matches an item's text and fails for text not in the list. An out-of-range
  // PickerSelect(99) keeps index 6.
  EXPECT_TRUE(ed.SelectPickerItem("M+"));
  EXPECT_EQ(ed.PickerIndex(), 6);
  EXPECT_FALSE(ed.SelectPickerItem("＋MR"));
  ed.PickerSelect(99);
  EXPECT_EQ(ed.PickerIndex(), 6);
  ed.LeavePicker(TEditExit::Escape);

  // A percent row has no "×" or "÷" to go to.
  ASSERT_EQ(ClickAt(3, 1), TEditorKind::CmdPicker);
  // The percent row's three-item list makes "*" and "/" fail while "+" still selects index 1.
  EXPECT_FALSE(ed.PickerKey(u'*'));
  EXPECT_FALSE(ed.PickerKey(u'/'));
  EXPECT_TRUE(ed.PickerKey(u'+'));
  EXPECT_EQ(ed.PickerIndex(), 1);
}

TEST_F(InplaceEditor, PickerBlankDeletesOperatorAndAnswerRows) {
  // Each pass clears the tape and resets the document and the counter, so exactly one delete is
  // expected per row kind.
  for (const RowTexts& row : {RowTexts{"－", ""}, RowTexts{"＝", ""}}) {
    doc.ClearAll();
    doc.ResetDocument();
    deletes = 0;
    Calc({{"　", "200"}, row});
    ASSERT_EQ(ClickAt(2, 1), TEditorKind::CmdPicker);
    EXPECT_TRUE(ed.PickerKey(u' '));
    ed.LeavePicker(TEditExit::Other);
    EXPECT_EQ(deletes, 1) << row.first.toStdString();
    // The delete command sees the calculator cell, not the editor.
    EXPECT_EQ(modeAtDelete, TCellMode::cmCalcCell);
    EXPECT_TRUE(doc.Label(2).isEmpty());
    EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
    EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
  }
}

// The cases run on one tape, so each sees the changes of the one before.
TEST_F(InplaceEditor, PickerTakesTheChosenCommandOver) {
  Calc({{"　", "200"}, {"＋", "50"}, {"＝", ""}, {"－MR", ""}});
  struct {
    int row;
    const char* choice;
    const char* label;
    int cmd;
    const char* shown;
  } cases[] = {
      {3, "M+", "M+", 28, "250"},      // the answer is worked out for the new command
      {2, "×", "×", 13, "50"},         // the number stays with the new operator
      {4, "×MR", "×MR", 33, "10,000"}, // M now holds 200 × 50
  };
  // Every choice is taken over in place: the current row stays the clicked one.
  for (const auto& c : cases) {
    ASSERT_EQ(ClickAt(c.row, 1), TEditorKind::CmdPicker);
    EXPECT_TRUE(ed.SelectPickerItem(QString::fromUtf8(c.choice)));
    ed.LeavePicker(TEditExit::Other);
    EXPECT_EQ(doc.Label(c.row), QString::fromUtf8(c.label));
    EXPECT_EQ(doc.Rec(c.row).Cmd, c.cmd);
    EXPECT_EQ(Shown(c.row), QString::fromUtf8(c.shown)) << c.choice;
    EXPECT_EQ(doc.CurRow(), c.row);
  }
  // Choosing a real command never calls the delete callback.
  EXPECT_EQ(deletes, 0);
}

// Choosing "－" and leaving with Enter recalculates the answer on row 3 as 200 − 50 = 150 and moves
// there.
TEST_F(InplaceEditor, PickerEnterMovesToTheNextRow) {
  Calc({{"　", "200"}, {"＋", "50"}, {"＝", ""}});
  ASSERT_EQ(ClickAt(2, 1), TEditorKind::CmdPicker);
  EXPECT_TRUE(ed.PickerKey(u'-'));
  ed.LeavePicker(TEditExit::Enter);
  EXPECT_EQ(doc.CurRow(), 3);
  EXPECT_EQ(doc.Label(2), "－");
  EXPECT_EQ(Shown(3), "150");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

// ---- Document state and Escape ---------------------------------------------------------

TEST_F(InplaceEditor, LeavingWithoutChangeReturnsToTheSavedState) {
  // Each state is tried with column 1, which opens the picker, and column 20, which opens the
  // number editor. The document is reset every round.
  for (TDocState before : {TDocState::dsSaved, TDocState::dsChanged}) {
    for (int col : {1, 20}) { // picker, number editor
      doc.ResetDocument();
      Calc({{"　", "200"}, {"＋", "50"}});
      doc.SetDocState(before);
      ASSERT_NE(ClickAt(2, col), TEditorKind::None);
      EXPECT_EQ(doc.DocState(), TDocState::dsTextEntry);
      ed.LeavePicker(TEditExit::Other);
      ed.LeaveNumEditor(TEditExit::Other);
      EXPECT_EQ(doc.DocState(), before) << "col " << col;
      EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
      // A saved document shows an empty first status field; a changed one shows a fixed status
      // text.
      EXPECT_EQ(doc.StatusText(1), before == TDocState::dsSaved ? "" : "変更");
    }
  }
}

TEST_F(InplaceEditor, EscapeRestoresTheCellExactly) {
  // 12.3456 % of 10^9 is too wide for its label, which is shortened in the cell.
  Calc({{"　", "1000000000"}, {"＋12.3456%", ""}, {"＝", ""}, {"－", "1234.5"}, {"－MR", ""}});
  ASSERT_EQ(doc.CellText(2, 2), "＋12.3456 123,456,000");
  struct {
    int row;
    int col;
    TEditorKind kind;
    // coverText is what the cell shows while the editor is open: nullptr means the cell is left
    // untouched, and "" means it is emptied.
    const char* coverText;
  } cases[] = {
      {2, 1, TEditorKind::CmdPicker, nullptr}, {2, 12, TEditorKind::NumEditor, "＋"},
      {3, 1, TEditorKind::CmdPicker, ""},      {4, 18, TEditorKind::NumEditor, "－"},
      {4, 1, TEditorKind::CmdPicker, nullptr}, {5, 4, TEditorKind::NumEditor, "－"},
  };
  for (const auto& c : cases) {
    const QString before = doc.CellText(2, c.row);
    const QString label = doc.Label(c.row);
    const TCalcRow rec = doc.Rec(c.row);
    ASSERT_EQ(ClickAt(c.row, c.col), c.kind);
    EXPECT_EQ(ed.EditCellText(), before);
    EXPECT_EQ(doc.CellText(2, c.row), c.coverText ? QString::fromUtf8(c.coverText) : before);
    // Both a choice and a number are applied whichever editor is open, and Escape must undo either
    // one completely.
    ed.PickerSelect(1);
    ed.SetNedText("9");
    ed.LeavePicker(TEditExit::Escape);
    ed.LeaveNumEditor(TEditExit::Escape);
    EXPECT_EQ(doc.CellText(2, c.row), before) << "row " << c.row;
    EXPECT_EQ(doc.Label(c.row), label);
    EXPECT_EQ(doc.Rec(c.row).Cmd, rec.Cmd);
    EXPECT_EQ(doc.Rec(c.row).Value, rec.Value);
    EXPECT_EQ(doc.CurRow(), c.row);
    EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  }
}

// ---- F2 -----------------------------------------------------------------------------

TEST_F(InplaceEditor, F2SwitchesBetweenPickerAndNumberEditor) {
  // F2InPicker takes the picker's choice over and closes it (Shown is None). The number editor
  // opens only when OpenAfterTimer is called, and then reports EditExit Other.
  Calc({{"　", "200"}, {"＋", "50"}, {"＝", ""}});
  ASSERT_EQ(PressF2(2), TEditorKind::CmdPicker); // F2 always starts with the command
  EXPECT_EQ(ed.ClickCol(), 1);
  EXPECT_TRUE(ed.PickerKey(u'-'));

  // The picker's choice is taken over before the number editor opens on it.
  ASSERT_EQ(ed.F2InPicker(), TEditorKind::NumEditor);
  EXPECT_EQ(ed.Shown(), TEditorKind::None);
  EXPECT_EQ(doc.Label(2), "－");
  EXPECT_EQ(Shown(3), "150");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);

  ASSERT_EQ(ed.OpenAfterTimer(TEditorKind::NumEditor), TEditorKind::NumEditor);
  EXPECT_EQ(ed.EditExit(), TEditExit::Other);
  EXPECT_EQ(ed.EditLabel(), "－");
  EXPECT_EQ(ed.NedText(), "50");
  EXPECT_EQ(ed.NedCaret(), 0);
  EXPECT_EQ(doc.CellText(2, 2), "－");
  EXPECT_EQ(doc.DocState(), TDocState::dsTextEntry);
  ed.SetNedText("");

  // An emptied number leaves the operator, whose picker offers every command.
  ASSERT_EQ(ed.F2InNumEditor(), TEditorKind::CmdPicker);
  EXPECT_EQ(doc.Rec(2).Cmd, 2);
  ASSERT_EQ(ed.OpenAfterTimer(TEditorKind::CmdPicker), TEditorKind::CmdPicker);
  EXPECT_EQ(ed.PickerItems(), kAllItems);
  EXPECT_EQ(ed.PickerIndex(), 2);
  EXPECT_EQ(ed.EditNumber(), "");

  // On an operator row F2 has nowhere to go.
  EXPECT_EQ(ed.F2InPicker(), TEditorKind::None);
  EXPECT_TRUE(ed.PickerShown());
  ed.LeavePicker(TEditExit::Enter);
  EXPECT_EQ(doc.CurRow(), 3);
  EXPECT_EQ(doc.Label(2), "－");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  // After the picker was left with Enter, OpenAfterTimer opens nothing.
  EXPECT_EQ(ed.OpenAfterTimer(TEditorKind::NumEditor), TEditorKind::None);
}

// Going picker, number editor, picker without changing anything keeps "×" and 3 and leaves the
// document in dsSaved. A number row's picker offers only the operators, with "×" at index 3.
TEST_F(InplaceEditor, F2ChainBackToThePickerKeepsAnUnchangedRow) {
  Calc({{"　", "200"}, {"×", "3"}});
  ASSERT_EQ(PressF2(2), TEditorKind::CmdPicker);
  ASSERT_EQ(ed.F2InPicker(), TEditorKind::NumEditor);
  ASSERT_EQ(ed.OpenAfterTimer(TEditorKind::NumEditor), TEditorKind::NumEditor);
  ASSERT_EQ(ed.F2InNumEditor(), TEditorKind::CmdPicker);
  ASSERT_EQ(ed.OpenAfterTimer(TEditorKind::CmdPicker), TEditorKind::CmdPicker);
  EXPECT_EQ(ed.PickerItems(), kOperatorItems);
  EXPECT_EQ(ed.PickerIndex(), 3);
  ed.LeavePicker(TEditExit::Other);
  EXPECT_EQ(doc.Label(2), "×");
  EXPECT_EQ(Shown(2), "3");
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
}

} // namespace
} // namespace quorvin::test
