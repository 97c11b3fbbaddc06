// Long pseudo-random sequences of everything a user can do to the tape through
// the controller: keys, commands, clicks and drags, the edit commands, the
// in-place editors and memo edits. After every action the tape model must hold
// together. A failing sequence is cut down to a few actions and printed in the
// form the regression table below takes.
#include "core/tape/tapecontroller.h"

#include "core/decimal/decimalsettings.h"
#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace quorvin::test {
namespace {

constexpr int kCol0 = 30;
constexpr int kCol1 = 64;
constexpr int kCharWidth = 8;

// ---- Actions ------------------------------------------------------------------------------

enum class Op {
  Ch,       // a character typed: into the grid, or into the open editor
  Keys,     // the characters of kKeyLines[a], one after the other
  Key,      // a key-down in the grid (a = TGridKey, b = Ctrl)
  Mm,       // ActMMKey (a = tag), from a menu or the keypad
  Soft,     // SoftKey (a = character)
  Sign,     // ActSignExecute
  Del,      // ActC
  AC,       // new calculation
  Go,       // the grid's cursor moves to (a, b)
  Mouse,    // press at (a, b) with flags c, drag to (d, e), release there
  SelAll,   // select all (of the focused control)
  Copy,     // a = with separators
  Cut,      // the grid's selection is cut
  Clip,     // the clipboard gets kClipTexts[a], or files for -1
  Paste,    // into the grid, or the number editor
  Ins,      // insert blank cells
  DelRow,   // delete cells
  Dbl,      // double-click on (a, b) at x = c
  Memo,     // the memo cell (a, b) is edited to kMemoTexts[c]
  Yoko,     // horizontal calculation on the grid
  Top,      // the grid scrolls to top row a
  Code,     // the decimal setting changes to kCodes[a]
  Vis,      // the window is resized: a data rows fit
  Leave,    // the open editor is left (a = TEditExit)
  F2Ed,     // F2 in the open editor; the timer opens the other one
  PickIdx,  // an item of the picker is clicked (a = index)
  NedText,  // the number editor's text becomes kNedTexts[a]
  NedCaret, // the caret in the number editor goes to a
};

struct Act {
  Op op;
  int a = 0, b = 0, c = 0, d = 0, e = 0;
};

// Mouse flags.
constexpr int kRight = 1;
constexpr int kShift = 2;
constexpr int kCtrl = 4;

Act Ch(char c) {
  return {Op::Ch, c};
}
Act Keys(int line) {
  return {Op::Keys, line};
}
Act Key(TGridKey k, bool ctrl = false) {
  return {Op::Key, static_cast<int>(k), ctrl};
}
Act Mm(int tag) {
  return {Op::Mm, tag};
}
Act Soft(char16_t c) {
  return {Op::Soft, c};
}
Act Sign() {
  return {Op::Sign};
}
Act Del() {
  return {Op::Del};
}
Act AC() {
  return {Op::AC};
}
Act Go(int col, int row) {
  return {Op::Go, col, row};
}
Act Mouse(int col, int row, int flags, int toCol, int toRow) {
  return {Op::Mouse, col, row, flags, toCol, toRow};
}
Act SelAll() {
  return {Op::SelAll};
}
Act Copy(bool kugiri) {
  return {Op::Copy, kugiri};
}
Act Cut() {
  return {Op::Cut};
}
Act Clip(int index) {
  return {Op::Clip, index};
}
Act Paste() {
  return {Op::Paste};
}
Act Ins() {
  return {Op::Ins};
}
Act DelRow() {
  return {Op::DelRow};
}
Act Dbl(int col, int row, int x) {
  return {Op::Dbl, col, row, x};
}
Act Memo(int col, int row, int text) {
  return {Op::Memo, col, row, text};
}
Act Yoko() {
  return {Op::Yoko};
}
Act Top(int row) {
  return {Op::Top, row};
}
Act Code(int index) {
  return {Op::Code, index};
}
Act Vis(int rows) {
  return {Op::Vis, rows};
}
Act Leave(TEditExit exit) {
  return {Op::Leave, static_cast<int>(exit)};
}
Act F2Ed() {
  return {Op::F2Ed};
}
Act PickIdx(int index) {
  return {Op::PickIdx, index};
}
Act NedText(int index) {
  return {Op::NedText, index};
}
Act NedCaret(int pos) {
  return {Op::NedCaret, pos};
}

// Control characters, a NUL, a lone surrogate and a non-character.
QString BinaryText() {
  const char16_t units[] = {0x0001, 0x0000, 0xFFFF, u'\t', 0xD800, u'x', u'\r',
                            u'\n',  0x00FF, u',',   u'-',  u'.',   u'-'};
  return QString(reinterpret_cast<const QChar*>(units), static_cast<qsizetype>(std::size(units)));
}

const QString kClipTexts[] = {
    "5",
    "1,200\r\n-300\r\nabc\r\n",
    "左\t12\t右",
    "1\t2\t3\r\n4\r\n5\t6\t7\t8",
    "7\r8\r9",
    "",
    BinaryText(),
    "1234567890123456789012345678901234567890",
    "１２３円",
    "--5\n.5\n-.5\n1-2",
    "\t\t\t\t",
    "\r\n\r\n\r\n",
    "99999999999\r\n99999999999\r\n99999999999",
    "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0",
};
constexpr int kClipCount = static_cast<int>(std::size(kClipTexts));

const QString kMemoTexts[] = {"", "メモ", "12円×3個＋500", "1+2", "7÷0", "12", "x"};
constexpr int kMemoCount = static_cast<int>(std::size(kMemoTexts));

const QString kNedTexts[] = {"",   "MR",    "5%",   "-5%", "12.5", "abc", "99999999999999",
                             "-",  ".",     "1e5",  "%",   "MRMR", "0",   "-0.5",
                             "1%", "200.5", "-999", "M",   "00%"};
constexpr int kNedCount = static_cast<int>(std::size(kNedTexts));

const QString kCodes[] = {"000000000", "00001B000", "0000002A0", "555555555", "AAAAAAAAA"};
constexpr int kCodeCount = static_cast<int>(std::size(kCodes));

const char kGridChars[] = "0123456789.+-*/%=\r\b";

// Typical runs of keys: whole entries, and the ones that make the engine fail.
const char* const kKeyLines[] = {"100+23\r",
                                 "/0\r",
                                 "99999999999*99999999999\r",
                                 "60000000000+50000000000\r",
                                 "-4",
                                 "+5%",
                                 "*3=",
                                 "0.5",
                                 "1234567.891",
                                 "12345678901",
                                 ".",
                                 "-.",
                                 "7\b\b",
                                 "1/3\r",
                                 "2-\b-",
                                 "0000"};
constexpr int kKeyLineCount = static_cast<int>(std::size(kKeyLines));
const int kTags[] = {21, 22, 26, 27, 28, 29, 30, 40, 100, 1000};
const char16_t kSoftChars[] = u"0123456789.＝＋－×÷";

std::string Describe(const Act& a) {
  std::ostringstream o;
  switch (a.op) {
  case Op::Ch:
    if (a.a == '\r')
      o << "Ch('\\r')";
    else if (a.a == '\b')
      o << "Ch('\\b')";
    else
      o << "Ch('" << static_cast<char>(a.a) << "')";
    break;
  case Op::Keys: o << "Keys(" << a.a << ")"; break;
  case Op::Key: o << "Key(TGridKey(" << a.a << "), " << (a.b ? "true" : "false") << ")"; break;
  case Op::Mm: o << "Mm(" << a.a << ")"; break;
  case Op::Soft: o << "Soft(u'" << QString(QChar(a.a)).toStdString() << "')"; break;
  case Op::Sign: o << "Sign()"; break;
  case Op::Del: o << "Del()"; break;
  case Op::AC: o << "AC()"; break;
  case Op::Go: o << "Go(" << a.a << ", " << a.b << ")"; break;
  case Op::Mouse:
    o << "Mouse(" << a.a << ", " << a.b << ", " << a.c << ", " << a.d << ", " << a.e << ")";
    break;
  case Op::SelAll: o << "SelAll()"; break;
  case Op::Copy: o << "Copy(" << (a.a ? "true" : "false") << ")"; break;
  case Op::Cut: o << "Cut()"; break;
  case Op::Clip: o << "Clip(" << a.a << ")"; break;
  case Op::Paste: o << "Paste()"; break;
  case Op::Ins: o << "Ins()"; break;
  case Op::DelRow: o << "DelRow()"; break;
  case Op::Dbl: o << "Dbl(" << a.a << ", " << a.b << ", " << a.c << ")"; break;
  case Op::Memo: o << "Memo(" << a.a << ", " << a.b << ", " << a.c << ")"; break;
  case Op::Yoko: o << "Yoko()"; break;
  case Op::Top: o << "Top(" << a.a << ")"; break;
  case Op::Code: o << "Code(" << a.a << ")"; break;
  case Op::Vis: o << "Vis(" << a.a << ")"; break;
  case Op::Leave: o << "Leave(TEditExit(" << a.a << "))"; break;
  case Op::F2Ed: o << "F2Ed()"; break;
  case Op::PickIdx: o << "PickIdx(" << a.a << ")"; break;
  case Op::NedText: o << "NedText(" << a.a << ")"; break;
  case Op::NedCaret: o << "NedCaret(" << a.a << ")"; break;
  }
  return o.str();
}

std::string Describe(const std::vector<Act>& acts) {
  std::string s;
  for (const Act& a : acts)
    s += Describe(a) + ", ";
  return s;
}

// ---- The trash, holding the tape to what it promises -----------------------------------------

// Keeps only the first broken promise: one cell with something in it, groups
// of rows that each give something, a whole calculation row by row.
class CheckingTrash : public TrashIntake {
public:
  void PushCell(TTrashState, const TTrashRow& row) override {
    const int taken =
        (row.Left != kNotTaken) + (row.Number != kNotTaken) + (row.Right != kNotTaken);
    const QString& text = row.Left != kNotTaken    ? row.Left
                          : row.Right != kNotTaken ? row.Right
                                                   : row.Number;
    if (taken != 1 || text.isEmpty())
      Broke("one cell of row " + std::to_string(row.Row) + " takes " + std::to_string(taken) +
            " columns");
  }
  void PushGroup(TTrashState, const std::vector<TTrashRow>& rows) override {
    if (rows.empty())
      Broke("an empty group");
    int previous = 0;
    for (const TTrashRow& r : rows) {
      const bool any = (r.Left != kNotTaken && !r.Left.isEmpty()) ||
                       (r.Label != kNotTaken && !r.Label.isEmpty()) ||
                       (r.Right != kNotTaken && !r.Right.isEmpty());
      if (!any || r.Row <= previous)
        Broke("group row " + std::to_string(r.Row) + " gives nothing or is out of order");
      previous = r.Row;
    }
  }
  void PushAC(const TTrashCalc& calc) override {
    if (static_cast<int>(calc.Rows.size()) != calc.RowCount)
      Broke("a calculation of " + std::to_string(calc.RowCount) + " rows holds " +
            std::to_string(calc.Rows.size()));
    for (size_t i = 0; i < calc.Rows.size(); ++i)
      if (calc.Rows[i].Row != static_cast<int>(i) + 1)
        Broke("calculation row " + std::to_string(i + 1) + " is numbered " +
              std::to_string(calc.Rows[i].Row));
  }
  const std::string& Problem() const { return FProblem; }

private:
  void Broke(const std::string& what) {
    if (FProblem.empty())
      FProblem = what;
  }
  std::string FProblem;
};

// ---- A tape with its window's part played ----------------------------------------------------

enum class Start { Fresh, Opened };

// A calculation file with a few rows, memo cells and a memo pane.
QString OpenedFile() {
  static QTemporaryDir dir;
  static QString path;
  if (path.isEmpty()) {
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument t{m, d};
    t.SetMemoLines({"見積", "二行目"});
    const std::pair<const char*, const char*> rows[] = {
        {"　", "1500"}, {"＋", "200"}, {"＝", ""}, {"M+", ""},   {"×", ""}, {"MW", ""},
        {"　", "3"},    {"＋5%", ""},  {"÷", "4"}, {"＋MR", ""}, {"√", ""}, {"=(%)", ""}};
    int r = 1;
    for (const auto& [label, number] : rows)
      t.SetRowFromText(label, number, r++);
    t.SetMemoCell(1, 2, "交通費");
    t.SetMemoCell(3, 14, "支払済");
    t.FindLastRow(1, 14);
    t.FindLastRow(3, 14);
    t.Recalc();
    path = dir.filePath("opened.csv");
    if (!t.WriteCalcFile(path))
      path.clear();
  }
  return path;
}

class Session {
public:
  Session(Start start, int visibleRows) {
    decimal.FLookUpPresets = false;
    ctl.SetColumnWidths(kCol0, kCol1, kCharWidth);
    doc.SetVisibleRows(visibleRows);
    if (start == Start::Opened)
      FOpened = doc.OpenCalcFile(OpenedFile()) == TapeDocument::TOpenResult::Opened;
  }

  bool Opened() const { return FOpened; }
  const TapeDocument& Doc() const { return doc; }
  TapeDocument& Doc() { return doc; }
  InplaceEditors& Editors() { return ctl.Editors(); }
  const std::string& TrashProblem() const { return trash.Problem(); }

  void Run(const Act& a) {
    msgs.Clear();
    switch (a.op) {
    case Op::Ch: TypeChar(QChar::fromLatin1(static_cast<char>(a.a))); break;
    case Op::Keys:
      for (const char* p = kKeyLines[a.a % kKeyLineCount]; *p; ++p)
        TypeChar(QChar::fromLatin1(*p));
      break;
    case Op::Key: GridKey(static_cast<TGridKey>(a.a), a.b != 0); break;
    case Op::Mm: ctl.MMKey(a.a); break;
    case Op::Soft: ctl.SoftKey(QChar(a.a)); break;
    case Op::Sign: ctl.SignExecute(); break;
    case Op::Del:
      if (!ctl.ActC())
        DeleteInTextControl();
      break;
    case Op::AC: ctl.ActAC(); break;
    case Op::Go:
      GridTakesFocus();
      doc.SetCurrentCell(a.a, a.b);
      break;
    case Op::Mouse: MouseAction(a); break;
    case Op::SelAll:
      if (!ctl.IsEnabled(TTapeAction::SelectAll))
        break;
      if (ctl.Focus() == TFocus::Grid)
        doc.Selection().SelectAll();
      else
        ctl.Editors().SetNedSelection(0, static_cast<int>(ctl.Editors().NedText().size()));
      break;
    case Op::Copy:
      if (ctl.Focus() == TFocus::Grid && ctl.IsEnabled(TTapeAction::Copy))
        ctl.Editing().ActCopy(a.a != 0);
      break;
    case Op::Cut:
      if (ctl.Focus() == TFocus::Grid && ctl.IsEnabled(TTapeAction::Cut))
        ctl.Editing().ActCut();
      break;
    case Op::Clip:
      if (a.a < 0)
        clip.SetFiles({"/nowhere/a.csv"});
      else
        clip.SetText(kClipTexts[a.a % kClipCount]);
      break;
    case Op::Paste:
      if (!ctl.IsEnabled(TTapeAction::Paste))
        break;
      if (ctl.Focus() == TFocus::NumEditor) {
        if (clip.HasText())
          ctl.Editors().InsertIntoNed(clip.Text());
      } else {
        ctl.Editing().ActPaste();
      }
      break;
    case Op::Ins:
      if (ctl.IsEnabled(TTapeAction::InsertCells))
        ctl.Editing().ActIns();
      break;
    case Op::DelRow:
      if (ctl.IsEnabled(TTapeAction::DeleteCells))
        ctl.Editing().ActDelRow();
      break;
    case Op::Dbl:
      Click(a.a, a.b);
      FocusEditor(ctl.DoubleClick(a.c));
      break;
    case Op::Memo: EditMemo(a.a, a.b, kMemoTexts[a.c % kMemoCount]); break;
    case Op::Yoko:
      if (ctl.Focus() == TFocus::Grid && ctl.IsEnabled(TTapeAction::Yokokeisan))
        ctl.YokokeisanCell();
      break;
    case Op::Top: doc.SetTopRow(a.a); break;
    case Op::Code:
      // Through the settings dialog, which takes the focus first.
      GridTakesFocus();
      decimal.FDecimalCode = kCodes[a.a % kCodeCount];
      doc.ApplyDecimalCode();
      doc.CommitAndRecalc();
      break;
    case Op::Vis: doc.SetVisibleRows(a.a); break;
    case Op::Leave: LeaveEditor(static_cast<TEditExit>(a.a)); break;
    case Op::F2Ed: {
      InplaceEditors& ed = ctl.Editors();
      TEditorKind next = TEditorKind::None;
      if (ed.PickerShown())
        next = ed.F2InPicker();
      else if (ed.NedShown())
        next = ed.F2InNumEditor();
      else
        break;
      if (next == TEditorKind::None)
        break; // F2 does nothing here
      ctl.SetFocus(TFocus::Grid);
      FocusEditor(ed.OpenAfterTimer(next));
      break;
    }
    case Op::PickIdx: ctl.Editors().PickerSelect(a.a); break;
    case Op::NedText:
      if (ctl.Editors().NedShown())
        ctl.Editors().SetNedText(kNedTexts[a.a % kNedCount]);
      break;
    case Op::NedCaret: ctl.Editors().SetNedCaret(a.a); break;
    }
  }

private:
  // A click elsewhere in the grid takes the focus from an open editor, which
  // takes its content over as when it is left with Tab.
  void GridTakesFocus() {
    LeaveEditor(TEditExit::Other);
    ctl.SetFocus(TFocus::Grid);
  }

  void LeaveEditor(TEditExit exit) {
    InplaceEditors& ed = ctl.Editors();
    if (ed.PickerShown())
      ed.LeavePicker(exit);
    else if (ed.NedShown())
      ed.LeaveNumEditor(exit);
    ctl.SetFocus(TFocus::Grid);
  }

  void FocusEditor(TEditorKind kind) {
    if (kind == TEditorKind::CmdPicker)
      ctl.SetFocus(TFocus::CmdPicker);
    else if (kind == TEditorKind::NumEditor)
      ctl.SetFocus(TFocus::NumEditor);
  }

  void TypeChar(QChar c) {
    InplaceEditors& ed = ctl.Editors();
    if (ctl.Focus() == TFocus::CmdPicker && ed.PickerShown()) {
      if (c == u'\r')
        LeaveEditor(TEditExit::Enter);
      else
        ed.PickerKey(c);
      return;
    }
    if (ctl.Focus() == TFocus::NumEditor && ed.NedShown()) {
      if (c == u'\r') {
        LeaveEditor(TEditExit::Enter);
      } else if (c == u'\b') {
        DeleteInNed(-1);
      } else if (const auto accepted = InplaceEditors::NedAcceptChar(c)) {
        ed.InsertIntoNed(QString(*accepted));
      }
      return;
    }
    ctl.GridChar(c);
  }

  // Backspace (-1) or Delete (0) in the number editor's text.
  void DeleteInNed(int offset) {
    InplaceEditors& ed = ctl.Editors();
    QString t = ed.NedText();
    int caret = ed.NedCaret();
    if (ed.NedSelLength() > 0) {
      t.remove(ed.NedSelStart(), ed.NedSelLength());
      caret = ed.NedSelStart();
    } else if (caret + offset >= 0 && caret + offset < t.size()) {
      t.remove(caret + offset, 1);
      caret += offset;
    }
    ed.SetNedText(t);
    ed.SetNedCaret(caret);
  }

  void DeleteInTextControl() {
    if (ctl.Focus() == TFocus::NumEditor && ctl.Editors().NedShown())
      DeleteInNed(0);
  }

  // A key-down: the controller first, then the grid's own cursor movement.
  void GridKey(TGridKey key, bool ctrl) {
    if (ctl.Focus() != TFocus::Grid)
      return; // the editors have their own keys (Ch, Leave, F2Ed)
    if (ctl.GridKey(key, ctrl)) {
      if (key == TGridKey::F2)
        FocusEditor(ctl.Editors().Shown());
      return;
    }
    const int col = doc.CurCol();
    const int row = doc.CurCellRow();
    switch (key) {
    case TGridKey::Up: doc.SetCurrentCell(col, row - 1); break;
    case TGridKey::Down: doc.SetCurrentCell(col, row + 1); break;
    case TGridKey::PageUp: doc.SetCurrentCell(col, row - 8); break;
    case TGridKey::PageDown: doc.SetCurrentCell(col, row + 8); break;
    case TGridKey::Left: doc.SetCurrentCell(col - 1, row); break;
    case TGridKey::Right:
    case TGridKey::Tab: doc.SetCurrentCell(col + 1, row); break;
    default: break;
    }
  }

  void Click(int col, int row) {
    GridTakesFocus();
    doc.SetCurrentCell(col, row);
    doc.Selection().MouseDown(col, row, false, ssNone);
    doc.Selection().MouseUp(col, row, 0);
  }

  void MouseAction(const Act& a) {
    GridTakesFocus();
    const bool right = (a.c & kRight) != 0;
    const int shift = ((a.c & kShift) ? ssShift : 0) | ((a.c & kCtrl) ? ssCtrl : 0);
    // The grid moves its cursor itself on a left press on a data cell.
    if (!right && a.a >= 1 && a.b >= 1)
      doc.SetCurrentCell(a.a, a.b);
    doc.Selection().MouseDown(a.a, a.b, right, shift);
    if (a.d != a.a || a.e != a.b)
      doc.Selection().MouseMove(a.d, a.e, false);
    doc.Selection().MouseUp(a.d, a.e, kCol0 + kCol1 + 40);
  }

  // The grid's own editor on a memo cell, as the window runs it.
  void EditMemo(int col, int row, const QString& text) {
    Click(col, row);
    if (doc.CellMode() != TCellMode::cmMemoCell)
      return;
    const QString before = doc.MemoCell(col, row);
    const TDocState saved = doc.DocState();
    doc.SetDocState(TDocState::dsTextEntry);
    doc.SetMemoCell(col, row, text);
    if (saved == TDocState::dsSaved && text != before) {
      doc.SetDocState(TDocState::dsChanged);
      doc.SetDocState(TDocState::dsTextEntry);
    }
    doc.LeaveTextEntry();
    doc.FindLastRow(col, std::max(doc.LastRow(col), row));
    doc.EnterCell(doc.CurCol(), doc.CurCellRow());
  }

  MessageRecorder msgs;
  DecimalSettings decimal{msgs};
  TapeDocument doc{msgs, decimal};
  MemoryClipboard clip;
  CheckingTrash trash;
  TapeController ctl{doc, clip, trash, msgs};
  bool FOpened = false;
};

// ---- The invariants -----------------------------------------------------------------------------

bool DefinedCode(int cmd) {
  return (cmd >= 0 && cmd <= 4) || (cmd >= 10 && cmd <= 14) || (cmd >= 20 && cmd <= 22) ||
         (cmd >= 26 && cmd <= 34) || (cmd >= 40 && cmd <= 42);
}

// The first broken invariant as "[name] details", or nothing.
std::optional<std::string> BrokenInvariant(Session& s) {
  const TapeDocument& d = s.Doc();
  const InplaceEditors& ed = s.Editors();
  auto fail = [](const char* name, const std::string& what) {
    return std::optional<std::string>(std::string("[") + name + "] " + what);
  };
  if (!s.TrashProblem().empty())
    return fail("trash", s.TrashProblem());
  const int rows = d.RowCount();
  const int used = d.LastUsedRow();
  if (rows <= std::max({used, d.CurRow(), d.CurCellRow()}))
    return fail("rowcount", "rows " + std::to_string(rows) + " used " + std::to_string(used) +
                                " cur " + std::to_string(d.CurRow()) + " cell row " +
                                std::to_string(d.CurCellRow()));
  for (int col = 1; col <= 3; ++col) {
    int last = 0;
    for (int r = rows - 1; r >= 1 && last == 0; --r) {
      if (col == 2 ? !d.Label(r).isEmpty() : !d.MemoCell(col, r).isEmpty())
        last = r;
    }
    if (d.LastRow(col) != last)
      return fail("lastrow", "column " + std::to_string(col) + " holds " +
                                 std::to_string(d.LastRow(col)) + ", last non-empty row " +
                                 std::to_string(last));
  }
  if (d.TypedLen() > 0) {
    const int cmd = d.Rec(d.CurRow()).Cmd;
    if (cmd < 0 || cmd > 4)
      return fail("typing", "code " + std::to_string(cmd) + " while typing on row " +
                                std::to_string(d.CurRow()));
  }
  const bool textEntry = d.DocState() == TDocState::dsTextEntry;
  if (textEntry != (d.CellMode() == TCellMode::cmTextEntry))
    return fail("textentry", "document state and cell mode disagree");
  if (ed.Shown() != TEditorKind::None && !textEntry)
    return fail("editor", "an editor is open outside text entry");
  if (!textEntry) {
    const TCellMode mode = d.CellMode();
    if (d.Selection().HasRange() != (mode == TCellMode::cmRange))
      return fail("mode", "range selection and cell mode disagree");
    if (mode == TCellMode::cmCalcCell && (d.CurCol() != 2 || d.CurRow() != d.CurCellRow()))
      return fail("mode", "calculator cell mode off the calculator row");
    if (mode == TCellMode::cmMemoCell && d.CurCol() == 2)
      return fail("mode", "memo cell mode on the calculator column");
  }
  const int covered = ed.Shown() != TEditorKind::None ? d.CurRow() : 0;
  const int shownUpTo = std::min(rows - 1, std::max({used, d.CurRow(), d.CurCellRow()}) + 1);
  for (int r = 1; r < rows; ++r) {
    const TCalcRow& rec = d.Rec(r);
    const QString& label = d.Label(r);
    const std::string at = "row " + std::to_string(r) + " ";
    if (!DefinedCode(rec.Cmd))
      return fail("code", at + "code " + std::to_string(rec.Cmd));
    if (label.isEmpty() && (rec.Cmd != 0 || rec.TextLen != 0))
      return fail("empty", at + "without label has code " + std::to_string(rec.Cmd) +
                               " text length " + std::to_string(rec.TextLen));
    if (r > d.LastRow(2) && !label.isEmpty())
      return fail("label", at + "below the last calculator row has a label");
    // What a row shows follows from its code: operators wait for a number,
    // MW and MC show none, number rows keep theirs, the engine answers the rest.
    const int cmd = rec.Cmd;
    const bool typingHere = r == d.CurRow() && d.TypedLen() > 0;
    if ((cmd <= 4 || cmd == 26 || cmd == 27) && rec.TextLen != 0)
      return fail("shown", at + "code " + std::to_string(cmd) + " shows a number");
    if (cmd >= 10 && cmd <= 14 && (rec.TextLen == 0 || rec.Failed))
      return fail("shown", at + "number row shows no number");
    if (cmd >= 20 && cmd != 26 && cmd != 27 && rec.TextLen == 0)
      return fail("shown", at + "code " + std::to_string(cmd) + " shows no answer");
    if (typingHere && cmd > 4)
      return fail("typing", at + "typed on code " + std::to_string(cmd));
    if (r > shownUpTo)
      continue;
    QString number;
    QString rowLabel;
    d.GetRowText(r, rowLabel, number);
    const QString cell = d.CellText(2, r);
    if (r == d.CurRow() && d.TypedLen() > 0) {
      if (!cell.startsWith(label) || !cell.endsWith(d.Typed()))
        return fail("cell", at + "typing shows " + cell.toStdString());
      continue;
    }
    if (r == covered) {
      // The number editor leaves the sign in view; the picker hides an
      // answer, which belongs to the command being replaced.
      const bool answer = cmd >= 20 && cmd <= 29;
      if (ed.NedShown() && cell != label.left(1))
        return fail("editor", at + "under the number editor shows " + cell.toStdString());
      if (ed.PickerShown() && answer && !cell.isEmpty())
        return fail("editor", at + "under the picker shows " + cell.toStdString());
      if (ed.NedShown() || answer)
        continue;
    }
    if (rec.TextLen == 0) {
      if (cell != label)
        return fail("cell", at + "without number shows " + cell.toStdString());
      continue;
    }
    if (rec.Failed) {
      if (cell != label + QString(17, u' ') + u'?')
        return fail("cell", at + "failed shows " + cell.toStdString());
      continue;
    }
    const QString s = FormatTapeNumber(TNumberStyle::WithSeparators, rec.Value);
    const qsizetype point = s.indexOf(u'.');
    if (!std::isfinite(static_cast<double>(rec.Value)) || rec.TextLen != s.size() ||
        rec.IntLen != (point < 0 ? s.size() : point))
      return fail("number",
                  at + "text length " + std::to_string(rec.TextLen) + " for " + s.toStdString());
    if (!cell.endsWith(u' ' + s))
      return fail("cell", at + "shows " + cell.toStdString() + " for " + s.toStdString());
    // The label, or as much of it as the number leaves room for, then blanks.
    QString head = cell.left(cell.size() - s.size());
    while (head.endsWith(u' '))
      head.chop(1);
    if (!label.startsWith(head))
      return fail("cell",
                  at + "shows " + cell.toStdString() + " under label " + label.toStdString());
  }
  return std::nullopt;
}

// Every change of calculator rows ends in Recalc: recalculating once more
// changes no answer. A number being typed is not in the rows yet, and its row
// may have been reopened above answers that still count its old value.
std::optional<std::string> MissedRecalc(Session& s) {
  TapeDocument& d = s.Doc();
  if (d.TypedLen() > 0)
    return std::nullopt;
  const int last = d.LastRow(2);
  std::vector<std::tuple<QString, QString, int, bool>> before;
  before.reserve(last);
  QString label, number;
  for (int r = 1; r <= last; ++r) {
    d.GetRowText(r, label, number);
    before.emplace_back(label, number, d.Rec(r).TextLen, d.Rec(r).Failed);
  }
  // The error state is left out: a number finished on the last row is not
  // recalculated, so a division by zero corrected there stays recorded.
  const long double mem = d.Mem();
  const bool memUsed = d.MemUsed();
  d.Recalc();
  for (int r = 1; r <= last; ++r) {
    d.GetRowText(r, label, number);
    const auto& [oldLabel, oldNumber, oldLen, oldFailed] = before[r - 1];
    if (number != oldNumber || d.Rec(r).Failed != oldFailed)
      return "[recalc] row " + std::to_string(r) + " " + label.toStdString() + " showed " +
             oldNumber.toStdString() + (oldFailed ? "?" : "") + ", recalculated " +
             number.toStdString() + (d.Rec(r).Failed ? "?" : "");
  }
  if (mem != d.Mem() || memUsed != d.MemUsed())
    return std::string("[recalc] memory");
  return std::nullopt;
}

std::optional<std::string> Broken(Session& s) {
  if (auto broken = BrokenInvariant(s))
    return broken;
  return MissedRecalc(s);
}

// ---- Running, generating, cutting down ----------------------------------------------------------

struct Outcome {
  int step = -1; // the action after which an invariant broke, -1 when none did
  std::string what;
};

Outcome Replay(Start start, int visibleRows, const std::vector<Act>& acts) {
  Session s(start, visibleRows);
  if (auto broken = Broken(s))
    return {0, *broken};
  for (size_t i = 0; i < acts.size(); ++i) {
    s.Run(acts[i]);
    if (auto broken = Broken(s))
      return {static_cast<int>(i), *broken};
  }
  return {};
}

std::string Tag(const std::string& what) {
  return what.substr(0, what.find(']') + 1);
}

// Delta debugging: the smallest subsequence found that still breaks the same invariant.
std::vector<Act> CutDown(Start start, int visibleRows, std::vector<Act> acts,
                         const std::string& tag) {
  auto fails = [&](const std::vector<Act>& v) {
    const Outcome o = Replay(start, visibleRows, v);
    return o.step >= 0 && Tag(o.what) == tag;
  };
  size_t n = 2;
  while (acts.size() >= 2) {
    const size_t chunk = (acts.size() + n - 1) / n;
    bool reduced = false;
    for (size_t i = 0; i < acts.size(); i += chunk) {
      std::vector<Act> rest(acts.begin(), acts.begin() + i);
      rest.insert(rest.end(), acts.begin() + std::min(acts.size(), i + chunk), acts.end());
      if (fails(rest)) {
        acts = std::move(rest);
        n = std::max<size_t>(n - 1, 2);
        reduced = true;
        break;
      }
    }
    if (!reduced) {
      if (n >= acts.size())
        break;
      n = std::min(acts.size(), n * 2);
    }
  }
  return acts;
}

class Random {
public:
  // The seed is mixed first: seeds n and n + 1 would otherwise give the same
  // sequence one step apart.
  explicit Random(uint64_t seed) : FState(Mix(seed + 0x2545F4914F6CDD1Dull)) {}
  uint32_t Next() {
    // splitmix64: the same sequence on every platform.
    return static_cast<uint32_t>(Mix(FState += 0x9E3779B97F4A7C15ull) >> 16);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint64_t FState;
};

// One action, drawn with the tape's present size in mind.
Act NextAct(Random& rnd, Session& s) {
  const TapeDocument& d = s.Doc();
  const int rowLimit = d.LastUsedRow() + 3;
  const int row = rnd.Between(1, rowLimit);
  const int col = rnd.Between(1, 3);
  const bool editorOpen = s.Editors().Shown() != TEditorKind::None;
  if (editorOpen && rnd.Below(4) != 0) {
    switch (rnd.Below(10)) {
    case 0:
    case 1:
    case 2: return Leave(static_cast<TEditExit>(rnd.Below(3)));
    case 3: return F2Ed();
    case 4: return PickIdx(rnd.Between(-1, 12));
    case 5:
    case 6: return NedText(rnd.Below(4) == 0 ? 0 : rnd.Below(kNedCount));
    case 7: return NedCaret(rnd.Between(-1, 12));
    case 8: return Ch(" +-*/0123456789.%MRmrx\b\r"[rnd.Below(24)]);
    default: return rnd.Below(2) == 0 ? Mm(kTags[rnd.Below(10)]) : Soft(kSoftChars[rnd.Below(16)]);
    }
  }
  // Weights out of 1000, in this order.
  static const int weights[] = {250, 120, 50, 25, 20, 25, 5,  40, 60, 15, 10, 20, 10,
                                20,  30,  20, 20, 35, 20, 40, 50, 15, 10, 5,  50};
  int w = rnd.Below(1000);
  int k = 0;
  while (k < static_cast<int>(std::size(weights)) - 1 && w >= weights[k])
    w -= weights[k++];
  switch (k) {
  case 0: return Ch(kGridChars[rnd.Below(static_cast<int>(sizeof kGridChars) - 1)]);
  case 1: return Keys(rnd.Below(kKeyLineCount));
  case 2: return Mm(kTags[rnd.Below(10)]);
  case 3: return Soft(kSoftChars[rnd.Below(16)]);
  case 4: return Sign();
  case 5: return Del();
  case 6: return AC();
  case 7: return Go(col, row);
  case 8: {
    const int flags = rnd.Below(8) == 0
                          ? kRight
                          : (rnd.Below(3) == 0 ? kShift : 0) | (rnd.Below(3) == 0 ? kCtrl : 0);
    const int c0 = rnd.Below(8) == 0 ? 0 : col;
    const int r0 = rnd.Below(8) == 0 ? 0 : row;
    const bool drag = rnd.Below(2) == 0;
    return Mouse(c0, r0, flags, drag ? rnd.Between(0, 3) : c0,
                 drag ? rnd.Between(0, rowLimit) : r0);
  }
  case 9: return SelAll();
  case 10: return Key(TGridKey::Left, true);
  case 11: return Copy(rnd.Below(2) == 0);
  case 12: return Cut();
  case 13: return Clip(rnd.Below(12) == 0 ? -1 : rnd.Below(kClipCount));
  case 14: return Paste();
  case 15: return Ins();
  case 16: return DelRow();
  case 17:
    // Left of the calculator column, on its label, or on its number part.
    return Dbl(rnd.Below(6) == 0 ? col : 2, row,
               rnd.Below(2) == 0
                   ? rnd.Between(0, kCol0 + kCol1 + 26 * kCharWidth)
                   : rnd.Between(kCol0 + kCol1 + 2 * kCharWidth, kCol0 + kCol1 + 24 * kCharWidth));
  case 18: return Key(TGridKey::F2);
  case 19: {
    static const TGridKey keys[] = {TGridKey::Up,       TGridKey::Down,     TGridKey::Left,
                                    TGridKey::Right,    TGridKey::Tab,      TGridKey::Enter,
                                    TGridKey::End,      TGridKey::Home,     TGridKey::PageUp,
                                    TGridKey::PageDown, TGridKey::Backspace};
    return Key(keys[rnd.Below(11)]);
  }
  case 20: return Memo(rnd.Below(2) == 0 ? 1 : 3, row, rnd.Below(kMemoCount));
  case 21: return Yoko();
  case 22: return Top(rnd.Between(1, rowLimit));
  case 23: return Code(rnd.Below(kCodeCount));
  default:
    switch (rnd.Below(5)) {
    case 4: return Vis(rnd.Between(0, 15));
    case 0: return Leave(static_cast<TEditExit>(rnd.Below(3)));
    case 1: return F2Ed();
    case 2: return NedText(rnd.Below(4) == 0 ? 0 : rnd.Below(kNedCount));
    default: return PickIdx(rnd.Between(0, 11));
    }
  }
}

struct RunCase {
  Start start;
  int visibleRows;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << (c.start == Start::Fresh ? "fresh" : "opened") << " visible " << c.visibleRows;
}

class RandomKeys : public ::testing::TestWithParam<RunCase> {};

constexpr int kSeeds = 20;
constexpr int kActions = 2000;

TEST_P(RandomKeys, TapeModelHoldsTogetherAfterEveryAction) {
  const RunCase& c = GetParam();
  for (int seed = 1; seed <= kSeeds; ++seed) {
    Random rnd(seed);
    Session s(c.start, c.visibleRows);
    if (c.start == Start::Opened) {
      ASSERT_TRUE(s.Opened());
    }
    std::vector<Act> acts;
    acts.reserve(kActions);
    for (int i = 0; i < kActions; ++i) {
      acts.push_back(NextAct(rnd, s));
      s.Run(acts.back());
      if (auto broken = Broken(s)) {
        const std::vector<Act> cut = CutDown(c.start, c.visibleRows, acts, Tag(*broken));
        const Outcome o = Replay(c.start, c.visibleRows, cut);
        FAIL() << "seed " << seed << " action " << i << ": " << *broken << "\n  cut down to "
               << cut.size() << " actions: " << Describe(cut) << "\n  which breaks " << o.what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FromStart, RandomKeys,
                         ::testing::Values(RunCase{Start::Fresh, 0}, RunCase{Start::Fresh, 12},
                                           RunCase{Start::Opened, 0}, RunCase{Start::Opened, 7}),
                         [](const auto& info) {
                           return std::string(info.param.start == Start::Fresh ? "Fresh"
                                                                               : "Opened") +
                                  "Visible" + std::to_string(info.param.visibleRows);
                         });

// Sequences the random runs found, cut down; each broke the named invariant.
struct Regression {
  const char* name;
  Start start;
  std::vector<Act> acts;
};

void PrintTo(const Regression& r, std::ostream* os) {
  *os << r.name;
}

class RandomKeysRegression : public ::testing::TestWithParam<Regression> {};

TEST_P(RandomKeysRegression, TapeModelHoldsTogether) {
  const Regression& r = GetParam();
  const Outcome o = Replay(r.start, 0, r.acts);
  EXPECT_EQ(o.step, -1) << "after " << Describe(r.acts[std::max(o.step, 0)]) << ": " << o.what;
}

INSTANTIATE_TEST_SUITE_P(
    Found, RandomKeysRegression,
    ::testing::Values(
        // [editor] the picker stayed open on the cleared tape outside text entry.
        Regression{
            "new_calculation_leaves_the_open_picker", Start::Fresh, {Key(TGridKey::F2), AC()}},
        // [mode] the range outlived the cleared tape in calculator cell mode.
        Regression{"new_calculation_drops_the_range", Start::Opened, {Mouse(2, 20, 6, 3, 4), AC()}},
        Regression{"new_calculation_drops_the_range_of_a_typed_tape",
                   Start::Fresh,
                   {Ch('.'), Mouse(2, 24, 6, 3, 13), AC()}},
        // [recalc] the MR row went on showing what MW had stored.
        Regression{"operator_over_MW_recalculates",
                   Start::Fresh,
                   {Ch('7'), Mm(26), Mm(30), Go(2, 2), Ch('+')}},
        // [recalc] the answers below still counted the number taken away.
        Regression{"backspace_on_a_one_digit_number_recalculates",
                   Start::Fresh,
                   {Ch('8'), Ch('/'), Ch('5'), Mm(28), Go(2, 2), Ch('\b')}},
        Regression{"backspace_through_a_reopened_number_recalculates",
                   Start::Opened,
                   {Dbl(2, 7, 154), Leave(TEditExit::Other), Keys(12)}},
        // [lastrow] the emptied start value stayed the last calculator row.
        Regression{"number_editor_emptied_on_the_last_start_value",
                   Start::Fresh,
                   {Ch('9'), Dbl(2, 1, 206), NedText(0), F2Ed()}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvin::test
