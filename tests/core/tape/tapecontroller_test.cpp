/*
 * Drives a TapeController bound to the TapeFixture document, a MemoryClipboard and a
 * TrashRecorder, and checks what each user action leaves in the document, the trash and the
 * message recorder. The areas covered are the new-calculation command and what it hands to the
 * trash, undo routing, the horizontal calculation of a formula from a memo cell or the memo pane,
 * which actions are enabled for each focus and cell mode, keys typed in the grid, and the in-place
 * picker and number editor. Most tests type and click through the fixture helpers. Tests whose
 * cases each need a fresh tape build their own document, settings, trash and controller inside the
 * loop, so those cases share only the clipboard.
 */
#include "core/tape/tapecontroller.h"

#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/tape/tapetexts.h"
#include "support/tapefixture.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace quorvin::test {
namespace {

// The calculator column starts at x = kCol0 + kCol1; DoubleClickAt adds kCharWidth for each
// display column after that.
constexpr int kCol0 = 30; // widths of the row-number and left memo columns
constexpr int kCol1 = 64;
constexpr int kCharWidth = 8;

// The exact text of the information message a refused formula must raise; it is compared whole.
const QString kFormulaError = QStringLiteral("式が間違っています。");
// Picker items for a row whose command is an operator: the blank start item, then the four
// operators, so "＋" sits at index 1.
const QStringList kOperatorItems = {"　", "＋", "－", "×", "÷"};

class Controller : public TapeFixture {
protected:
  MemoryClipboard clip;
  TrashRecorder trash;
  // Declared after clip and trash, and members are initialised in declaration order, so both exist
  // when ctl is constructed from them.
  TapeController ctl{doc, clip, trash, msgs};
  // Holds the files SavedFile writes; the directory is removed when the fixture is destroyed.
  QTemporaryDir dir;

  // The widths are set before any test runs, so DoubleClick measures its x against the same
  // numbers DoubleClickAt uses to compute it.
  Controller() { ctl.SetColumnWidths(kCol0, kCol1, kCharWidth); }

  // Characters typed with the grid focused; "\r" is Enter, "\b" Backspace.
  void Keys(const char* keys) {
    // Each key must be taken by the grid; a false return fails the test at that key.
    for (const char* p = keys; *p; ++p)
      EXPECT_TRUE(ctl.GridChar(QChar::fromLatin1(*p))) << "key " << *p;
  }
  // A click on a cell as the view reports it: the cursor moves, then the button.
  void Click(int col, int row, int shift = ssNone) {
    doc.SetCurrentCell(col, row);
    // shift carries the modifier state, so passing ssShift extends a range from the previous click
    // to this cell.
    doc.Selection().MouseDown(col, row, false, shift);
    doc.Selection().MouseUp(col, row, 0);
  }
  // Double-click on display column col (1-based) of the calculator cell of row.
  TEditorKind DoubleClickAt(int row, int col) {
    Click(2, row);
    // For col 19 the x is 30 + 64 + 18 × 8 + 3 = 241, three pixels into the 19th character of the
    // calculator cell.
    return ctl.DoubleClick(kCol0 + kCol1 + (col - 1) * kCharWidth + 3);
  }
  // A calculation file written by another copy of the program.
  QString SavedFile(const QString& name, const std::vector<RowTexts>& rows,
                    const QStringList& memo) {
    // The file comes from a separate document with its own messages and decimal settings, so the
    // fixture's document and recorder stay untouched.
    MessageRecorder otherMsgs;
    DecimalSettings otherDecimal{otherMsgs};
    // FLookUpPresets is switched off here and in each document the tests build for themselves.
    otherDecimal.FLookUpPresets = false;
    TapeDocument other{otherMsgs, otherDecimal};
    other.SetMemoLines(memo);
    int r = 1;
    for (const auto& [label, number] : rows)
      other.SetRowFromText(label, number, r++);
    other.Recalc();
    const QString path = dir.filePath(name);
    // A failed write fails the test, but the path is still returned.
    EXPECT_TRUE(other.WriteCalcFile(path));
    return path;
  }
  // Rows 1 to RowCount()-1 read as "left|calculator|right", so comparing two such lists shows
  // whether any column changed.
  std::vector<QString> CalcColumn() const {
    std::vector<QString> out;
    for (int r = 1; r < doc.RowCount(); ++r)
      out.push_back(doc.CellText(1, r) + u'|' + doc.CellText(2, r) + u'|' + doc.CellText(3, r));
    return out;
  }
};

// Compares one trash row field by field and adds the row number to each failure.
void ExpectTrashRow(const TTrashRow& t, int row, const QString& left, const QString& label,
                    const QString& number, const QString& right) {
  EXPECT_EQ(t.Row, row);
  EXPECT_EQ(t.Left, left) << "row " << row;
  EXPECT_EQ(t.Label, label) << "row " << row;
  EXPECT_EQ(t.Number, number) << "row " << row;
  EXPECT_EQ(t.Right, right) << "row " << row;
}

// The state a freshly cleared untitled tape must be in: nothing used in any of the three columns,
// no labels, commands or memo cells, saved state, the calculator cell of row 1 current, nothing
// typed, and memory at 0 and unused.
void ExpectEmptyUntitled(const TapeDocument& doc) {
  EXPECT_EQ(doc.LastUsedRow(), 0);
  for (int col = 1; col <= 3; ++col)
    EXPECT_EQ(doc.LastRow(col), 0);
  for (int r = 1; r < doc.RowCount(); ++r) {
    EXPECT_EQ(doc.Label(r), "") << "row " << r;
    EXPECT_EQ(doc.Rec(r).Cmd, 0) << "row " << r;
    EXPECT_EQ(doc.MemoCell(1, r), "") << "row " << r;
    EXPECT_EQ(doc.MemoCell(3, r), "") << "row " << r;
  }
  EXPECT_TRUE(doc.MemoLines().isEmpty());
  EXPECT_EQ(doc.FileName(), texts::Untitled);
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc.Title(), "無題 - Quorvin");
  EXPECT_EQ(doc.StatusText(1), "");
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
  EXPECT_EQ(doc.CurRow(), 1);
  EXPECT_EQ(doc.CurCellRow(), 1);
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(doc.Mem(), 0);
  EXPECT_FALSE(doc.MemUsed());
  EXPECT_FALSE(doc.HasDocFile());
}

// ---- New calculation ------------------------------------------------------------------

// The soft keypad's typing keys go to the tape from one calculator cell with
// no text entry open; anywhere else they are refused.
TEST_F(Controller, KeypadKeysGoOnlyFromACalculatorCellWithoutTextEntry) {
  // Column 2 is the calculator column; columns 1 and 3 hold memos.
  Click(2, 1);
  EXPECT_TRUE(ctl.IsEnabled(TTapeAction::KeypadKey));
  // Text entry alone turns the keypad off, even though the current cell is still the calculator
  // cell.
  doc.SetDocState(TDocState::dsTextEntry);
  EXPECT_FALSE(ctl.IsEnabled(TTapeAction::KeypadKey));
  doc.SetDocState(TDocState::dsSaved);
  for (int col : {1, 3}) {
    Click(col, 1);
    EXPECT_FALSE(ctl.IsEnabled(TTapeAction::KeypadKey)) << "column " << col;
  }
}

TEST_F(Controller, NewCalculationHandsAModifiedTapeToTheTrashAndStartsUntitled) {
  doc.SetMemoLines({"見積", "二行目"});
  Keys("100+23\r"); // row 3: ＝ 123, cursor on row 4
  Keys("7");        // still being typed when the tape is cleared
  // The memo on row 5 lies past the last calculator row, so the trash copy must run to row 5.
  SetMemo(1, 2, "交通費");
  SetMemo(3, 5, "済");
  // Only a changed tape is handed to the trash; this checks that the typing set dsChanged before
  // ActAC runs.
  ASSERT_EQ(doc.DocState(), TDocState::dsChanged);

  ctl.ActAC();

  // One entry marked nsTrashAC holds the memo lines and every row up to the last used one,
  // including the 7 still being typed on row 4.
  ASSERT_EQ(trash.Entries().size(), 1u);
  const auto& e = trash.Entries()[0];
  EXPECT_EQ(e.State, nsTrashAC);
  EXPECT_EQ(e.Calc.MemoLines, QStringList({"見積", "二行目"}));
  EXPECT_EQ(e.Calc.RowCount, 5);
  ASSERT_EQ(e.Calc.Rows.size(), 5u);
  ExpectTrashRow(e.Calc.Rows[0], 1, "", "　", "100", "");
  ExpectTrashRow(e.Calc.Rows[1], 2, "交通費", "＋", "23", "");
  ExpectTrashRow(e.Calc.Rows[2], 3, "", "＝", "123", "");
  ExpectTrashRow(e.Calc.Rows[3], 4, "", "　", "7", "");
  ExpectTrashRow(e.Calc.Rows[4], 5, "", "", "", "済");
  ExpectEmptyUntitled(doc);
  EXPECT_EQ(ctl.Focus(), TFocus::Grid);
  EXPECT_TRUE(msgs.Messages().empty());
}

// An opened file starts in the saved state. The first case checks that ActAC clears it without a
// trash entry; the second types one digit so that the tape counts as changed.
TEST_F(Controller, NewCalculationOnAnOpenedFileTrashesItOnlyWhenChanged) {
  const struct {
    const char* name;
    bool modify;
  } cases[] = {{"just opened: cleared without the trash", false},
               {"changed after opening: trashed first", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    const QString path =
        SavedFile("opened.csv", {{"　", "1500"}, {"＋", "200"}, {"＝", ""}}, {"交通費"});
    ASSERT_EQ(tape.OpenCalcFile(path), TapeDocument::TOpenResult::Opened);
    ASSERT_EQ(tape.DocState(), TDocState::dsSaved);
    ASSERT_TRUE(tape.HasDocFile());
    if (c.modify)
      control.GridChar(u'5'); // the cursor stands on row 4, after the answer

    control.ActAC();

    if (c.modify) {
      ASSERT_EQ(bin.Entries().size(), 1u);
      const TTrashCalc& calc = bin.Entries()[0].Calc;
      EXPECT_EQ(calc.MemoLines, QStringList({"交通費"}));
      ASSERT_EQ(calc.Rows.size(), 4u);
      // Rows[2] is the answer on row 3; Rows[3] is row 4, holding the digit typed after opening.
      ExpectTrashRow(calc.Rows[2], 3, "", "＝", "1700", "");
      ExpectTrashRow(calc.Rows[3], 4, "", "　", "5", "");
    } else {
      EXPECT_TRUE(bin.Entries().empty());
    }
    ExpectEmptyUntitled(tape);
  }
}

// For a file with memo lines only, ActAC empties the memo but keeps the file name and HasDocFile.
// A file with rows, in the test above, ends untitled instead.
TEST_F(Controller, NewCalculationOnAMemoOnlyTapeEmptiesTheMemoAndKeepsTheName) {
  const struct {
    const char* name;
    bool memoChanged; // typed in the memo pane after opening
  } cases[] = {{"unchanged memo", false}, {"changed memo goes to the trash", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    const QString path = SavedFile("memo.csv", {}, {"打合せメモ", "二行目"});
    ASSERT_EQ(tape.OpenCalcFile(path), TapeDocument::TOpenResult::Opened);
    if (c.memoChanged)
      tape.SetDocState(TDocState::dsChanged);

    control.ActAC();

    EXPECT_TRUE(tape.MemoLines().isEmpty());
    EXPECT_EQ(tape.FileName(), path);
    // The " *" after the name marks the changed case and stays after ActAC. That case's trash
    // entry keeps the memo lines with RowCount 0.
    EXPECT_EQ(tape.Title(), QString(c.memoChanged ? "memo.csv * - Quorvin" : "memo.csv - Quorvin"));
    EXPECT_TRUE(tape.HasDocFile());
    if (c.memoChanged) {
      ASSERT_EQ(bin.Entries().size(), 1u);
      EXPECT_EQ(bin.Entries()[0].Calc.MemoLines, QStringList({"打合せメモ", "二行目"}));
      EXPECT_EQ(bin.Entries()[0].Calc.RowCount, 0);
    } else {
      EXPECT_TRUE(bin.Entries().empty());
    }
  }
}

// An open editor's text is committed before the tape is trashed: with row 2 edited from 3 to 5,
// the trash holds "＋ 5" and the answer 12 + 5 = 17.
TEST_F(Controller, NewCalculationTakesAnOpenEditorsContentOverFirst) {
  Calc({{"　", "12"}, {"＋", "3"}, {"＝", ""}});
  // Display column 19 falls on the number, so the number editor opens; column 1, used elsewhere,
  // falls on the label and opens the picker.
  ASSERT_EQ(DoubleClickAt(2, 19), TEditorKind::NumEditor);
  ctl.SetFocus(TFocus::NumEditor);
  ctl.Editors().SetNedText("5");

  // F12 while the number editor has the focus: the editor loses it as the
  // grid gets it, and the changed row is what the trash keeps.
  ctl.ActAC();

  EXPECT_EQ(ctl.Editors().Shown(), TEditorKind::None);
  ASSERT_EQ(trash.Entries().size(), 1u);
  const TTrashCalc& calc = trash.Entries()[0].Calc;
  ASSERT_EQ(calc.Rows.size(), 3u);
  ExpectTrashRow(calc.Rows[1], 2, "", "＋", "5", "");
  ExpectTrashRow(calc.Rows[2], 3, "", "＝", "17", "");
  ExpectEmptyUntitled(doc);
  // Row 2 of the new tape is empty, so the edited value did not carry over.
  EXPECT_EQ(doc.CellText(2, 2), "");
  EXPECT_EQ(ctl.Focus(), TFocus::Grid);

  // An unchanged tape with the picker open on an empty row: nothing to keep.
  ASSERT_EQ(ctl.GridKey(TGridKey::F2), true);
  ASSERT_EQ(ctl.Editors().Shown(), TEditorKind::CmdPicker);
  ctl.SetFocus(TFocus::CmdPicker);
  ctl.ActAC();
  EXPECT_EQ(ctl.Editors().Shown(), TEditorKind::None);
  EXPECT_EQ(trash.Entries().size(), 1u);
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
  EXPECT_EQ(ctl.Focus(), TFocus::Grid);
}

// ActAC drops any range but leaves the cursor in its column. A range ending in a memo column gives
// cmMemoCell, one ending in the calculator column gives cmCalcCell. Either way the next number
// typed in the calculator column lands on row 1.
TEST_F(Controller, NewCalculationDropsTheRangeSoThatTypingStartsOnRowOne) {
  Calc({{"　", "12"}, {"＋", "3"}, {"＝", ""}});
  doc.SetDocState(TDocState::dsChanged);
  Click(2, 3);
  Click(3, 2, ssShift);
  ASSERT_EQ(doc.CellMode(), TCellMode::cmRange);

  ctl.ActAC();

  EXPECT_FALSE(doc.Selection().HasRange());
  EXPECT_EQ(doc.CellMode(), TCellMode::cmMemoCell); // the cursor stays in its column
  Click(2, 1);
  Keys("5");
  EXPECT_EQ(doc.CurRow(), 1);
  EXPECT_EQ(doc.LastRow(2), 1);

  // With the cursor in the calculator column, row 1 is the calculator row at once.
  Keys("+");
  Click(2, 2);
  Click(2, 3, ssShift);
  ctl.ActAC();
  EXPECT_FALSE(doc.Selection().HasRange());
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
  EXPECT_EQ(doc.CurRow(), 1);
  Keys("7");
  EXPECT_EQ(doc.CellText(2, 1), "　" + QString(17, u' ') + "7");
  EXPECT_EQ(doc.LastRow(2), 1);
}

// ---- Undo -------------------------------------------------------------------------------

TEST_F(Controller, UndoGoesToTheFocusedTextControlOrTheTrash) {
  // Undo follows the focus. The memo pane, the number editor and the grid editor route to the text
  // control, and for the memo pane and grid editor it is enabled only when that control can undo.
  // The grid routes to the trash and stays enabled even when the text control cannot undo. The
  // picker and another window route nowhere.
  const struct {
    TFocus focus;
    bool canUndo;
    TUndoRoute route;
    bool enabled;
  } cases[] = {
      {TFocus::MemoPane, true, TUndoRoute::TextControl, true},
      {TFocus::MemoPane, false, TUndoRoute::TextControl, false},
      {TFocus::NumEditor, true, TUndoRoute::TextControl, true},
      {TFocus::GridEditor, true, TUndoRoute::TextControl, true},
      {TFocus::GridEditor, false, TUndoRoute::TextControl, false},
      {TFocus::Grid, false, TUndoRoute::Trash, true},
      {TFocus::CmdPicker, true, TUndoRoute::None, false},
      {TFocus::Other, true, TUndoRoute::None, false},
  };
  for (const auto& c : cases) {
    ctl.SetFocus(c.focus);
    // Only the third field, canUndo, varies between cases.
    ctl.SetTextControlState({5, 0, c.canUndo});
    EXPECT_EQ(ctl.ActModosu(), c.route) << "focus " << int(c.focus) << " canUndo " << c.canUndo;
    EXPECT_EQ(ctl.IsEnabled(TTapeAction::Undo), c.enabled)
        << "focus " << int(c.focus) << " canUndo " << c.canUndo;
  }
}

// ---- Horizontal calculation ---------------------------------------------------------------

TEST_F(Controller, FormulaInAMemoCellGoesIntoTheCalculatorCellOfItsRow) {
  const struct {
    const char* name;
    std::vector<RowTexts> tape;
    int col, row;
    QString formula;
    RowTexts after;
    // Only the second case checks a row below.
    std::optional<std::pair<int, QString>> answer; // a later row and what it shows
  } cases[] = {
      {"empty row becomes a start value", {}, 1, 1, "12円×3個＋500", {"　", "536"}, {}},
      {"operator of the row stays",
       {{"　", "1000"}, {"－", ""}, {"＝", ""}},
       3,
       2,
       "12円×3個＋500",
       {"－", "536"},
       {{3, "464"}}},
      {"answer row becomes a start value",
       {{"　", "5"}, {"＝", ""}},
       1,
       2,
       "（１＋２）×（３＋４）",
       {"　", "21"},
       {}},
      {"below the last calculator row", {{"　", "5"}}, 3, 4, "1÷3=", {"　", "0.333333333"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    int r = 1;
    for (const auto& [label, number] : c.tape)
      tape.SetRowFromText(label, number, r++);
    tape.Recalc();
    tape.SetMemoCell(c.col, c.row, c.formula);
    tape.FindLastRow(c.col, c.row);
    tape.SetCurrentCell(c.col, c.row);
    ASSERT_TRUE(control.IsEnabled(TTapeAction::Yokokeisan));

    EXPECT_TRUE(control.YokokeisanCell());

    RowTexts t;
    tape.GetRowText(c.row, t.first, t.second);
    EXPECT_EQ(t, c.after);
    // The memo keeps its formula; only the calculator cell changes, and the cursor moves to column
    // 2 of the same row.
    EXPECT_EQ(tape.MemoCell(c.col, c.row), c.formula);
    EXPECT_EQ(tape.CurCol(), 2);
    EXPECT_EQ(tape.CurCellRow(), c.row);
    EXPECT_EQ(tape.CurRow(), c.row);
    EXPECT_EQ(tape.CellMode(), TCellMode::cmCalcCell);
    EXPECT_EQ(tape.DocState(), TDocState::dsChanged);
    // LastRow of the calculator column grows to the formula's row when that row lies below the
    // tape, as with row 4 under a one-row tape.
    EXPECT_EQ(tape.LastRow(2), std::max(c.row, static_cast<int>(c.tape.size())));
    if (c.answer) {
      RowTexts a;
      tape.GetRowText(c.answer->first, a.first, a.second);
      EXPECT_EQ(a.second, c.answer->second);
    }
    EXPECT_TRUE(m.Messages().empty());
  }
}

// The number still pending on row 1 is finished before the answer is entered: row 1 keeps 7 and
// row 3 gets 2 + 3 = 5.
TEST_F(Controller, NumberTypedOnAnotherRowIsFinishedWhenTheAnswerIsEntered) {
  Keys("7");   // row 1, still being typed
  Click(3, 3); // a memo cell: the typed number stays pending
  SetMemo(3, 3, "2+3");
  ASSERT_EQ(doc.TypedLen(), 1);
  ASSERT_TRUE(ctl.YokokeisanCell());
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(Row(1), RowTexts("　", "7"));
  EXPECT_EQ(Row(3), RowTexts("　", "5"));
  EXPECT_EQ(doc.CurRow(), 3);
}

TEST_F(Controller, FormulaThatFailsChangesNothing) {
  // Each formula must be refused. The "＋" label and command of row 2, LastRow, the cursor column,
  // the cell mode and the document state must all stay as they were, and exactly one information
  // message is raised.
  for (const QString formula : {"7÷0", "((2)", "-(5)", "単価円", "99999999999×2", "(1+2)3"}) {
    SCOPED_TRACE(formula.toStdString());
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    tape.SetRowFromText("　", "5", 1);
    tape.SetRowFromText("＋", "", 2);
    tape.Recalc();
    tape.SetMemoCell(1, 2, formula);
    tape.FindLastRow(1, 2);
    tape.SetCurrentCell(1, 2);
    const TDocState state = tape.DocState();

    EXPECT_FALSE(control.YokokeisanCell());

    ASSERT_EQ(m.Messages().size(), 1u);
    const TMsgRecord& msg = m.Messages()[0];
    EXPECT_EQ(msg.Kind, TMsgKind::mkInformation);
    EXPECT_EQ(msg.Text, kFormulaError);
    // The help context and the buttons are checked as well as the text.
    EXPECT_EQ(msg.HelpContext, 1200);
    EXPECT_EQ(msg.Buttons, mbOK | mbHelp);
    EXPECT_EQ(tape.CellText(2, 2), "＋");
    EXPECT_EQ(tape.Rec(2).Cmd, cmdAdd);
    EXPECT_EQ(tape.LastRow(2), 2);
    EXPECT_EQ(tape.CurCol(), 1);
    EXPECT_EQ(tape.CellMode(), TCellMode::cmMemoCell);
    EXPECT_EQ(tape.DocState(), state);
  }
}

// The answer is inserted after the selection with one space before it, and the caret ends after
// the inserted text. For "1÷3", " 0.333333333" adds 12 characters, so the caret lands at 0 + 3 +
// 12 = 15.
TEST_F(Controller, FormulaSelectedInTheMemoPaneGetsItsAnswerAfterTheSelection) {
  const struct {
    QString text;
    QString selected;
    QString after;
  } cases[] = {
      {"見積 1,000+250= 以上", "1,000+250=", "見積 1,000+250= 1250 以上"},
      {"1÷3", "1÷3", "1÷3 0.333333333"},
      {"(2+3)*4 と 1+1", "(2+3)*4", "(2+3)*4 20 と 1+1"},
  };
  for (const auto& c : cases) {
    QString text = c.text;
    const int start = static_cast<int>(text.indexOf(c.selected));
    const int length = static_cast<int>(c.selected.size());
    // Starting at -1 means a caret the call never sets cannot match the expected position.
    int caret = -1;
    EXPECT_TRUE(ctl.YokokeisanMemo(text, start, length, caret)) << c.text.toStdString();
    EXPECT_EQ(text, c.after);
    const int inserted = static_cast<int>(c.after.size() - c.text.size());
    EXPECT_EQ(caret, start + length + inserted) << c.text.toStdString();
    EXPECT_EQ(text.left(caret), c.after.left(start + length + inserted));
  }
  EXPECT_TRUE(msgs.Messages().empty());
  // Calculating in the memo pane leaves the tape untouched.
  EXPECT_EQ(doc.LastUsedRow(), 0);

  QString text = "7÷0 の答";
  // On failure the text and the caret keep their values, here 2, and one error message is raised.
  int caret = 2;
  EXPECT_FALSE(ctl.YokokeisanMemo(text, 0, 3, caret));
  EXPECT_EQ(text, "7÷0 の答");
  EXPECT_EQ(caret, 2);
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text, kFormulaError);
  EXPECT_EQ(msgs.Messages()[0].HelpContext, 1200);
}

// ---- Enabling -------------------------------------------------------------------------------

// Expected states in the order of TTapeAction, grouped as
// "MemCommand NumberKey Sign | Cut Copy CopyKugiri Paste | InsertCells DeleteCells |
//  SelectAll Undo Yokokeisan"; blanks are ignored.
class ControllerEnabling;

// One named setup to run on the fixture, and the twelve 0/1 flags it must produce, in the order
// given in the comment above.
struct EnablingCase {
  const char* name;
  std::function<void(ControllerEnabling&)> setup;
  const char* expected;
};

// The using declarations and the accessors let the setup lambdas, which are not members, reach the
// fixture's protected helpers and members.
class ControllerEnabling : public Controller, public ::testing::WithParamInterface<EnablingCase> {
public:
  // A small tape with a formula memo on row 1 and a two-character memo on row 2.
  void BaseTape() {
    // Four calculator rows, the last a "＋" waiting for a number, with formula and non-formula
    // memos to tell the memo-cell cases apart.
    Calc({{"　", "12"}, {"＋", "3"}, {"＝", ""}, {"＋", ""}});
    SetMemo(1, 1, "12円×3個＋500");
    SetMemo(3, 2, "12");
  }
  using Controller::Click;
  using Controller::DoubleClickAt;
  MemoryClipboard& Clip() { return clip; }
  TapeController& Ctl() { return ctl; }
  TapeDocument& Doc() { return doc; }
};

// Makes gtest print a case by its name.
void PrintTo(const EnablingCase& c, std::ostream* os) {
  *os << c.name;
}

TEST_P(ControllerEnabling, CommandActionsFollowFocusModeAndEditors) {
  const EnablingCase& c = GetParam();
  c.setup(*this);
  // With the blanks removed, exactly twelve flags remain, one for each action in the array below.
  QString expected = QString::fromLatin1(c.expected).remove(u' ');
  ASSERT_EQ(expected.size(), 12);
  const TTapeAction actions[] = {
      TTapeAction::MemCommand, TTapeAction::NumberKey,   TTapeAction::Sign,
      TTapeAction::Cut,        TTapeAction::Copy,        TTapeAction::CopyKugiri,
      TTapeAction::Paste,      TTapeAction::InsertCells, TTapeAction::DeleteCells,
      TTapeAction::SelectAll,  TTapeAction::Undo,        TTapeAction::Yokokeisan};
  const char* names[] = {"MemCommand",  "NumberKey",  "Sign",  "Cut",
                         "Copy",        "CopyKugiri", "Paste", "InsertCells",
                         "DeleteCells", "SelectAll",  "Undo",  "Yokokeisan"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(ctl.IsEnabled(actions[i]), expected[i] == u'1') << names[i];
}

// The name generator turns each case's name into the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(
    ByFocus, ControllerEnabling,
    ::testing::Values(EnablingCase{"calc_cell_on_the_grid_ignores_the_memo_pane_selection",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     e.Click(2, 2);
                                     e.Clip().SetText("5");
                                     // The memo-pane selection is set here, but the flags show it
                                     // has no effect while the grid's calculator cell is current.
                                     e.Ctl().SetMemoSelectionLength(10);
                                   },
                                   "111 1111 11 110"},
                      EnablingCase{"memo_cell_with_a_formula",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     e.Click(1, 1);
                                   },
                                   "000 1110 11 111"},
                      EnablingCase{"memo_cell_of_two_characters",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     // Unlike row 1's formula, this two-character memo leaves
                                     // Yokokeisan off, and a ten-character memo-pane selection
                                     // does not turn it on.
                                     e.Click(3, 2);
                                     e.Ctl().SetMemoSelectionLength(10);
                                   },
                                   "000 1110 11 110"},
                      EnablingCase{"empty_tape_with_files_on_the_clipboard",
                                   [](ControllerEnabling& e) { e.Clip().SetFiles({"/tmp/a.csv"}); },
                                   "111 1111 11 010"},
                      EnablingCase{"range_of_cells",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     e.Click(1, 1);
                                     e.Click(2, 2, ssShift);
                                     e.Clip().SetText("5");
                                   },
                                   "000 1111 11 110"},
                      EnablingCase{"picker_with_every_command",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     // Row 4 is the "＋" with no number, whose picker the case name
                                     // says lists every command. Row 2 holds "＋" with 3 and lists
                                     // the five operators, as in the F2 test.
                                     ASSERT_EQ(e.DoubleClickAt(4, 1), TEditorKind::CmdPicker);
                                     e.Ctl().SetFocus(TFocus::CmdPicker);
                                     e.Clip().SetText("5");
                                     e.Ctl().SetMemoSelectionLength(10);
                                   },
                                   "100 0000 00 001"},
                      EnablingCase{"picker_with_the_five_operators",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     ASSERT_EQ(e.DoubleClickAt(2, 1), TEditorKind::CmdPicker);
                                     e.Ctl().SetFocus(TFocus::CmdPicker);
                                     e.Clip().SetText("5");
                                   },
                                   "000 0000 00 000"},
                      EnablingCase{"number_editor_nothing_selected",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     ASSERT_EQ(e.DoubleClickAt(2, 19), TEditorKind::NumEditor);
                                     e.Ctl().SetFocus(TFocus::NumEditor);
                                     e.Ctl().SetTextControlState({1, 0, false});
                                     e.Clip().SetText("5");
                                   },
                                   "011 0001 00 100"},
                      EnablingCase{"number_editor_all_selected_after_a_change",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     ASSERT_EQ(e.DoubleClickAt(2, 19), TEditorKind::NumEditor);
                                     e.Ctl().SetFocus(TFocus::NumEditor);
                                     e.Ctl().SetTextControlState({1, 1, true});
                                   },
                                   "011 1100 00 010"},
                      EnablingCase{"memo_pane_with_a_selected_formula",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     e.Click(2, 2);
                                     e.Doc().SetDocState(TDocState::dsTextEntry);
                                     e.Ctl().SetFocus(TFocus::MemoPane);
                                     e.Ctl().SetTextControlState({20, 10, true});
                                     e.Ctl().SetMemoSelectionLength(10);
                                     e.Clip().SetText("5");
                                   },
                                   "000 1101 00 111"},
                      EnablingCase{"memo_pane_with_two_characters_selected",
                                   [](ControllerEnabling& e) {
                                     // No base tape: the memo pane is checked with nothing on the
                                     // tape.
                                     e.Doc().SetDocState(TDocState::dsTextEntry);
                                     e.Ctl().SetFocus(TFocus::MemoPane);
                                     e.Ctl().SetTextControlState({2, 2, false});
                                     e.Ctl().SetMemoSelectionLength(2);
                                   },
                                   "000 1100 00 000"},
                      EnablingCase{"grid_editor_in_a_memo_cell",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     e.Click(1, 1);
                                     e.Doc().SetDocState(TDocState::dsTextEntry);
                                     e.Ctl().SetFocus(TFocus::GridEditor);
                                     e.Ctl().SetTextControlState({12, 0, false});
                                     e.Clip().SetText("5");
                                   },
                                   "000 0001 00 100"},
                      EnablingCase{"another_window_has_the_focus",
                                   [](ControllerEnabling& e) {
                                     e.BaseTape();
                                     e.Click(2, 2);
                                     e.Ctl().SetFocus(TFocus::Other);
                                     e.Clip().SetText("5");
                                   },
                                   "111 0001 11 000"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Keys in the grid -------------------------------------------------------------------------

TEST_F(Controller, CalculatorCellKeysBuildTheCalculation) {
  // Digits build the number, an operator closes the row and opens the next, and Enter or "="
  // writes the answer row. 12.5 + 3 gives 15.5, then × 2 gives 31.
  Keys("12.5+3\r");
  EXPECT_EQ(Row(1), RowTexts("　", "12.5"));
  EXPECT_EQ(Row(2), RowTexts("＋", "3"));
  EXPECT_EQ(Row(3), RowTexts("＝", "15.5"));
  EXPECT_EQ(doc.CurRow(), 4);
  Keys("*2=");
  EXPECT_EQ(Row(4), RowTexts("×", "2"));
  EXPECT_EQ(Row(5), RowTexts("＝", "31"));
  Keys("/4-");
  EXPECT_EQ(Row(6), RowTexts("÷", "4"));
  // The "-" after "÷4" leaves row 7 as "－" waiting for a number.
  EXPECT_EQ(Row(7), RowTexts("－", ""));
  // A character the tape has no use for is left to the grid.
  EXPECT_FALSE(ctl.GridChar(u'a'));
  EXPECT_EQ(doc.LastRow(2), 7);
  EXPECT_TRUE(msgs.Messages().empty());
}

// Backspace on a calculator cell works by case. On a number being typed it removes the last digit.
// On a finished number it reopens the number without its last digit. On an answer row it deletes
// the row and hands its number to the trash. On an operator row waiting for a number it deletes
// the row. Each case marks the tape changed.
TEST_F(Controller, BackspaceOnTheCalculatorCell) {
  const struct {
    const char* name;
    const char* keys; // typed on an empty tape, then the cursor goes to row
    int row;
    RowTexts after;
    QString typed;                  // what remains typed on the row
    std::optional<QString> trashed; // the number the delete handed to the trash
    // LastRow drops only when the last calculator row is emptied: 0 after the lone 7, 2 once the
    // answer on row 3 is gone.
    int lastRow;                    // of the calculator column afterwards
  } cases[] = {
      {"typed number loses its last digit", "123", 1, {"　", ""}, "12", {}, 1},
      {"one typed digit empties the start row", "7", 1, {"", ""}, "", {}, 0},
      {"finished number is reopened without its last digit", "100+25\r", 2, {"＋", ""}, "2", {}, 3},
      {"answer row is deleted", "100+25\r", 3, {"", ""}, "", "125", 2},
      {"operator row waiting for a number is deleted", "100+25\r-", 4, {"", ""}, "", {}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    for (const char* p = c.keys; *p; ++p)
      control.GridChar(QChar::fromLatin1(*p));
    tape.SetCurrentCell(2, c.row);

    EXPECT_TRUE(control.GridKey(TGridKey::Backspace));

    RowTexts t;
    tape.GetRowText(c.row, t.first, t.second);
    EXPECT_EQ(t, c.after);
    EXPECT_EQ(tape.Typed(), c.typed);
    if (c.trashed) {
      ASSERT_EQ(bin.Entries().size(), 1u);
      EXPECT_EQ(bin.Entries()[0].Rows[0].Number, *c.trashed);
    } else {
      EXPECT_TRUE(bin.Entries().empty());
    }
    EXPECT_EQ(tape.LastRow(2), c.lastRow);
    EXPECT_EQ(tape.DocState(), TDocState::dsChanged);
  }
}

// When Backspace removes a whole number, the rows below are recalculated at once: "÷5" becomes "÷"
// and the answer shows 100. When digits remain being typed, they count only once the cursor leaves
// the row: 100 ÷ 25 keeps showing 4 until then, and 100 ÷ 2 = 50 after.
TEST_F(Controller, BackspaceThatTakesAWholeNumberAwayRecalculatesTheRowsBelow) {
  const struct {
    const char* name;
    const char* keys; // typed on an empty tape; then Backspace on row
    int row;
    RowTexts after;
    QString answer;      // of the ＝ row on row 3
    QString answerLater; // once the cursor has left the row
  } cases[] = {
      {"÷5 becomes ÷ waiting for a number", "100/5\r", 2, {"÷", ""}, "100", "100"},
      {"start value 7 leaves an empty row", "7+100\r", 1, {"", ""}, "100", "100"},
      // A number still being typed counts when it is finished.
      {"two digits leave one being typed", "100/25\r", 2, {"÷", ""}, "4", "50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    for (const char* p = c.keys; *p; ++p)
      control.GridChar(QChar::fromLatin1(*p));
    tape.SetCurrentCell(2, c.row);

    control.GridChar(u'\b');

    RowTexts t;
    tape.GetRowText(c.row, t.first, t.second);
    EXPECT_EQ(t, c.after);
    RowTexts answer;
    tape.GetRowText(3, answer.first, answer.second);
    EXPECT_EQ(answer, RowTexts("＝", c.answer));
    // Moving the cursor to row 4 finishes the number still being typed on row 2.
    tape.SetCurrentCell(2, 4);
    tape.GetRowText(3, answer.first, answer.second);
    EXPECT_EQ(answer.second, c.answerLater);
  }
}

// The tags go to MMKey as they stand; the test relies only on the label they leave on the given
// row, checked by the ASSERT, and on the last tag recalling M. Putting "＋" over MW means 7 is no
// longer stored, so the MR row reads 0. Putting it over MC means M keeps the 5.
TEST_F(Controller, OperatorPutOverAMemoryCommandRecalculatesTheRowsBelow) {
  const struct {
    const char* name;
    const char* keys;      // typed first
    std::vector<int> tags; // then these commands; the last one recalls M
    int row;               // the memory command replaced by "＋"
    QString label;
    QString recalled; // what the MR row below it shows afterwards
  } cases[] = {{"MW no longer stores 7", "7", {26, 30}, 2, "MW", "0"},
               {"MC no longer clears M", "5", {28, 27, 30}, 3, "MC", "5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument tape{m, d};
    TrashRecorder bin;
    TapeController control{tape, clip, bin, m};
    for (const char* p = c.keys; *p; ++p)
      control.GridChar(QChar::fromLatin1(*p));
    for (const int tag : c.tags)
      control.MMKey(tag);
    ASSERT_EQ(tape.Label(c.row), c.label);

    tape.SetCurrentCell(2, c.row);
    control.GridChar(u'+');

    EXPECT_EQ(tape.Label(c.row), "＋");
    RowTexts recall;
    tape.GetRowText(c.row + 1, recall.first, recall.second);
    EXPECT_EQ(recall, RowTexts("　MR", c.recalled));
    // The visible cell text ends with a space and the recalled number, so the display is refreshed
    // as well as the record.
    EXPECT_TRUE(tape.CellText(2, c.row + 1).endsWith(" " + c.recalled));
    // Mem() is compared as an integer, so the recalled text here must be a whole number.
    EXPECT_EQ(tape.Mem(), c.recalled.toInt());
  }
}

// While a range is selected, every typed character is taken but changes nothing. Backspace then
// clears the range in every column it covers: rows 1 and 2 lose their start value, "＋20" and the
// memo, and the answer on row 3 becomes 0. The trash gets one grouped entry marked nsTrashC.
TEST_F(Controller, RangeSwallowsCharactersAndBackspaceDeletesIt) {
  Calc({{"　", "100"}, {"＋", "20"}, {"＝", ""}});
  SetMemo(1, 2, "運賃");
  Click(1, 1);
  Click(2, 2, ssShift);
  ASSERT_EQ(doc.CellMode(), TCellMode::cmRange);
  const auto before = CalcColumn();

  for (const char ch : {'5', '+', '\r', '%', 'a'})
    EXPECT_TRUE(ctl.GridChar(QChar::fromLatin1(ch))) << ch;
  EXPECT_EQ(CalcColumn(), before);
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_TRUE(trash.Entries().empty());

  EXPECT_TRUE(ctl.GridChar(u'\b'));
  EXPECT_EQ(Row(1), RowTexts("", ""));
  EXPECT_EQ(Row(2), RowTexts("", ""));
  EXPECT_EQ(doc.MemoCell(1, 2), "");
  EXPECT_EQ(Row(3), RowTexts("＝", "0"));
  EXPECT_EQ(doc.LastRow(1), 0);
  EXPECT_EQ(doc.LastRow(2), 3);
  ASSERT_EQ(trash.Entries().size(), 1u);
  EXPECT_EQ(trash.Entries()[0].State, nsTrashC);
  EXPECT_TRUE(trash.Entries()[0].Group);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

// Whether the memo cell is plain or in the grid's own editor, digits and operators are left to the
// grid. Enter moves the memo cursor down one row, while the calculator row stays at 1.
TEST_F(Controller, EnterInAMemoCellMovesDownAndOtherCharactersGoToTheGrid) {
  Calc({{"　", "100"}, {"＋", "20"}});
  const auto before = CalcColumn();
  for (const TCellMode mode : {TCellMode::cmMemoCell, TCellMode::cmTextEntry}) {
    Click(3, 1);
    if (mode == TCellMode::cmTextEntry)
      doc.SetDocState(TDocState::dsTextEntry); // the grid's own editor is open
    ASSERT_EQ(doc.CellMode(), mode);
    EXPECT_FALSE(ctl.GridChar(u'5'));
    EXPECT_FALSE(ctl.GridChar(u'+'));
    EXPECT_TRUE(ctl.GridChar(u'\r'));
    EXPECT_EQ(doc.CurCol(), 3);
    EXPECT_EQ(doc.CurCellRow(), 2);
    EXPECT_EQ(doc.CurRow(), 1); // the calculator row stays where it was
    EXPECT_EQ(CalcColumn(), before);
    // Closes the text entry so the next pass starts from a plain memo cell and the tape ends in
    // the saved state.
    doc.LeaveTextEntry();
  }
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
}

// ---- Editors ------------------------------------------------------------------------------------

TEST_F(Controller, F2OpensThePickerThenSwitchesToTheNumberEditor) {
  // F2 opens the picker on the current calculator cell with "＋" selected at index 1. F2 inside the
  // picker closes it and asks for the number editor, and F2 there asks for the picker again. While
  // the number is edited, the cell shows only the label. Escape from the picker restores the cell
  // text and the saved state.
  Calc({{"　", "12"}, {"＋", "3"}});
  Click(2, 2);
  const QString cell = doc.CellText(2, 2);

  EXPECT_TRUE(ctl.GridKey(TGridKey::F2));
  InplaceEditors& ed = ctl.Editors();
  ASSERT_EQ(ed.Shown(), TEditorKind::CmdPicker);
  EXPECT_EQ(ed.PickerItems(), kOperatorItems);
  EXPECT_EQ(ed.PickerIndex(), 1);
  EXPECT_EQ(ed.ClickCol(), 1);
  EXPECT_EQ(doc.DocState(), TDocState::dsTextEntry);

  ASSERT_EQ(ed.F2InPicker(), TEditorKind::NumEditor);
  EXPECT_EQ(ed.Shown(), TEditorKind::None);
  // Switching takes two steps: the F2 handler closes the current editor and names the next, and
  // OpenAfterTimer opens it.
  ASSERT_EQ(ed.OpenAfterTimer(TEditorKind::NumEditor), TEditorKind::NumEditor);
  EXPECT_EQ(ed.NedText(), "3");
  EXPECT_EQ(doc.CellText(2, 2), "＋");
  EXPECT_EQ(doc.DocState(), TDocState::dsTextEntry);

  ASSERT_EQ(ed.F2InNumEditor(), TEditorKind::CmdPicker);
  ASSERT_EQ(ed.OpenAfterTimer(TEditorKind::CmdPicker), TEditorKind::CmdPicker);
  ed.LeavePicker(TEditExit::Escape);
  EXPECT_EQ(doc.CellText(2, 2), cell);
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc.CellMode(), TCellMode::cmCalcCell);
}

// F2 is taken but opens nothing on a memo cell, or on a calculator row below the five visible
// rows.
TEST_F(Controller, F2OpensNothingOffTheCalculatorCellOrOffScreen) {
  Calc({{"　", "12"}, {"＋", "3"}});
  doc.SetVisibleRows(5);
  const struct {
    const char* name;
    int col, row;
  } cases[] = {{"memo cell", 1, 2}, {"calculator row below the visible rows", 2, 9}};
  for (const auto& c : cases) {
    Click(c.col, c.row);
    EXPECT_TRUE(ctl.GridKey(TGridKey::F2)) << c.name;
    EXPECT_EQ(ctl.Editors().Shown(), TEditorKind::None) << c.name;
    EXPECT_EQ(doc.DocState(), TDocState::dsSaved) << c.name;
  }
  // A range is dropped first; the current calculator cell then gets the picker.
  Click(3, 1);
  Click(2, 2, ssShift);
  ASSERT_EQ(doc.CellMode(), TCellMode::cmRange);
  EXPECT_TRUE(ctl.GridKey(TGridKey::F2));
  EXPECT_FALSE(doc.Selection().HasRange());
  ASSERT_EQ(ctl.Editors().Shown(), TEditorKind::CmdPicker);
  EXPECT_EQ(ctl.Editors().PickerItems(), kOperatorItems);
  EXPECT_EQ(doc.CurRow(), 2);
}

// Emptying the number editor on the row that holds the last start value empties the row. Its
// command becomes 0, LastRow and LastUsedRow drop to 3, and the cursor moves on to row 5.
TEST_F(Controller, NumberEditorEmptiedOnTheLastStartValueLeavesAnEmptyRow) {
  Keys("5+3\r9"); // rows 1-3, and 9 typed on row 4
  ASSERT_EQ(DoubleClickAt(4, 19), TEditorKind::NumEditor);
  ctl.SetFocus(TFocus::NumEditor);
  ctl.Editors().SetNedText("");

  ctl.Editors().LeaveNumEditor(TEditExit::Enter);

  EXPECT_EQ(Row(4), RowTexts("", ""));
  EXPECT_EQ(doc.Rec(4).Cmd, 0);
  EXPECT_EQ(doc.LastRow(2), 3);
  EXPECT_EQ(doc.LastUsedRow(), 3);
  EXPECT_EQ(doc.CurRow(), 5);
  // Select all now reaches the last row that holds something.
  Click(2, 1);
  doc.Selection().SelectAll();
  // The selection's first rectangle ends on row 3, not on the emptied row 4.
  EXPECT_EQ(doc.Selection().SelRects().at(0).Bottom, 3);
}

// Keys, the sign and MMKey commands edit the number editor's text and reach the tape only when the
// editor is left with Enter. With the caret after "3", the three inputs give "-3500". After
// leaving, row 2 shows 10% of 12 as 1.2, and the answer becomes 12 + 1.2 = 13.2.
TEST_F(Controller, KeysAndCommandsGoIntoAnOpenEditor) {
  Calc({{"　", "12"}, {"＋", "3"}, {"＝", ""}});
  ASSERT_EQ(DoubleClickAt(2, 19), TEditorKind::NumEditor);
  InplaceEditors& ed = ctl.Editors();
  ASSERT_EQ(ed.NedText(), "3");
  ed.SetNedCaret(1);
  ctl.SoftKey(u'5');
  ctl.MMKey(100);
  ctl.SignExecute();
  EXPECT_EQ(ed.NedText(), "-3500");
  ed.SetNedText("");
  ctl.MMKey(30);
  EXPECT_EQ(ed.NedText(), "MR");
  ed.SetNedText("10");
  ctl.MMKey(40);
  EXPECT_EQ(ed.NedText(), "10%");
  EXPECT_EQ(doc.LastRow(2), 3); // nothing reached the tape yet
  ed.LeaveNumEditor(TEditExit::Enter);
  EXPECT_EQ(Row(2), RowTexts("＋10%", "1.2"));
  EXPECT_EQ(Row(3), RowTexts("＝", "13.2"));
  EXPECT_EQ(doc.CurRow(), 3);

  // In the picker a command selects its item instead of going onto the tape.
  ASSERT_EQ(DoubleClickAt(3, 1), TEditorKind::CmdPicker);
  // In the picker, MMKey and SoftKey move the selection to the matching item. Leaving with
  // TEditExit::Other applies the selected "÷" to row 3, which then waits for a number.
  ctl.MMKey(28);
  EXPECT_EQ(ed.PickerItems()[ed.PickerIndex()], "M+");
  ctl.SoftKey(u'÷');
  EXPECT_EQ(ed.PickerItems()[ed.PickerIndex()], "÷");
  EXPECT_FALSE(ctl.IsEnabled(TTapeAction::NumberKey));
  ed.LeavePicker(TEditExit::Other);
  EXPECT_EQ(Row(3), RowTexts("÷", ""));
  EXPECT_EQ(doc.LastRow(2), 3);
  EXPECT_TRUE(msgs.Messages().empty());
}

} // namespace
} // namespace quorvin::test
