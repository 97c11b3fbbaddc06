/*
 * CellEditing carries out the tape grid's cell commands (delete, copy, cut, paste, insert cells
 * and delete rows) on a TapeDocument, with column 1 and column 3 as memo cells and column 2 as the
 * calculator row (label plus number). Each changing command first checks the selection, then hands
 * what it will overwrite or remove to TrashIntake, then changes the cells. After that it looks up
 * each touched column's last row again, runs Recalc when column 2 was touched, and marks the
 * document changed. A number still being typed on the current row counts as that cell's content:
 * it is read in place of the stored number, or committed or cleared before rows move. Rows below 1
 * never hold cells.
 */
#include "core/tape/cellediting.h"

#include "core/documents/halfwidth.h"
#include "core/platform/clipboard.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"

#include <QStringView>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvin {

namespace {

// Row arithmetic stays in int however long a pasted text is.
constexpr qint64 kMaxPasteRow = std::numeric_limits<int>::max() / 4;

// Walks a text line by line; a line ends at CR LF, CR or LF, and a final line
// break adds no line.
class LineCursor {
public:
  explicit LineCursor(QStringView text) : FText(text) {}
  // Returns the next line without its break and moves FPos past the break, a CR LF pair counting
  // as one; "a\r\nb\n" gives "a", then "b", then false because FPos has reached the size, and
  // "a\n\nb" gives "a", "", "b".
  bool Next(QStringView& line) {
    const qsizetype size = FText.size();
    if (FPos >= size)
      return false;
    qsizetype end = FPos;
    while (end < size && FText[end] != u'\r' && FText[end] != u'\n')
      ++end;
    line = FText.mid(FPos, end - FPos);
    FPos = end;
    if (FPos < size) {
      const bool crlf = FText[FPos] == u'\r' && FPos + 1 < size && FText[FPos + 1] == u'\n';
      FPos += crlf ? 2 : 1;
    }
    return true;
  }

private:
  QStringView FText;
  qsizetype FPos = 0;
};

// Field k of a tab-separated line; a field the line does not reach is empty.
QStringView Field(QStringView line, qsizetype k) {
  // Skips k tabs from the line's start; Field("a\tb\tc", 1) gives "b", Field("a", 2) gives an
  // empty view, and the last field runs to the line's end.
  qsizetype start = 0;
  for (; k > 0; --k) {
    const qsizetype tab = line.indexOf(u'\t', start);
    if (tab < 0)
      return {};
    start = tab + 1;
  }
  const qsizetype tab = line.indexOf(u'\t', start);
  return line.mid(start, tab < 0 ? line.size() - start : tab - start);
}

// The operator a row keeps when its number is deleted: a number row becomes its
// bare operator, MR and percent rows keep the operator in front; answers and
// memory commands keep nothing (0).
int OperatorAfterDelete(int cmd) {
  return OperatorOf(cmd);
}

} // namespace

CellEditing::CellEditing(TapeDocument& doc, ClipboardPort& clipboard, TrashIntake& trash)
    : FDoc(doc), FClipboard(clipboard), FTrash(trash) {}

// ---- Helpers ------------------------------------------------------------------

bool CellEditing::CellEmpty(int col, int row) const {
  // Rows outside 1..RowCount-1 are empty; the calculator column is judged by its label alone.
  if (row <= 0 || row >= FDoc.RowCount())
    return true;
  if (col == 2)
    return FDoc.Label(row).isEmpty();
  return FDoc.MemoCell(col, row).isEmpty();
}

void CellEditing::CalcTexts(int row, QString& label, QString& number) const {
  // On the current row a number being typed replaces the stored one, so the trash and the copy see
  // what the cell shows.
  FDoc.GetRowText(row, label, number);
  if (row == FDoc.CurRow() && FDoc.TypedLen() > 0)
    number = FDoc.Typed();
}

void CellEditing::SelectedSpan(int& top, int& bottom) const {
  // Starting from the current cell's row gives a one-row span even when the selection holds no
  // rectangle.
  top = bottom = FDoc.CurCellRow();
  for (const TGridRect& r : FDoc.Selection().SelRects()) {
    top = std::min(top, r.Top);
    bottom = std::max(bottom, r.Bottom);
  }
}

void CellEditing::ClearedCalcRow(int row) {
  if (row == FDoc.LastRow(2))
    FDoc.FindLastRow(2, 0);
}

bool CellEditing::TakeBlockRow(int row, bool left, bool calc, bool right, TTrashRow& out) const {
  // out is reset so that no text of an earlier row stays in the reused record; true only when a
  // requested cell held something, so rows with nothing taken are not pushed.
  out = TTrashRow{};
  out.Row = row;
  bool taken = false;
  if (left && !CellEmpty(1, row)) {
    out.Left = FDoc.MemoCell(1, row);
    taken = true;
  }
  if (calc && !CellEmpty(2, row)) {
    CalcTexts(row, out.Label, out.Number);
    taken = true;
  }
  if (right && !CellEmpty(3, row)) {
    out.Right = FDoc.MemoCell(3, row);
    taken = true;
  }
  return taken;
}

// ---- Trash ----------------------------------------------------------------------

void CellEditing::PushCellAt(TTrashState state, int col, int row) {
  if (CellEmpty(col, row))
    return;
  TTrashRow t;
  t.Row = row;
  if (col == 1) {
    t.Left = FDoc.MemoCell(1, row);
  } else if (col == 3) {
    t.Right = FDoc.MemoCell(3, row);
  } else {
    // A single calculator cell keeps its number only: the command stays behind.
    QString label;
    CalcTexts(row, label, t.Number);
    if (t.Number.isEmpty())
      return;
    t.Label.clear(); // taken, and empty
  }
  FTrash.PushCell(state, t);
}

void CellEditing::PushCurrentCell() {
  PushCellAt(nsTrashC, FDoc.CurCol(), FDoc.CurCellRow());
}

void CellEditing::PushSelectedCells() {
  const TapeSelection& sel = FDoc.Selection();
  int top = 0;
  int bottom = 0;
  SelectedSpan(top, bottom);
  // Clamped to row 1 and the last used row so that neither row 0 nor the empty rows below the tape
  // are visited.
  top = std::max(top, 1);
  bottom = std::min(bottom, FDoc.LastUsedRow());
  std::vector<TTrashRow> rows;
  TTrashRow t;
  for (int r = top; r <= bottom; ++r) {
    if (TakeBlockRow(r, sel.IsCellSelected(1, r), sel.IsCellSelected(2, r),
                     sel.IsCellSelected(3, r), t))
      rows.push_back(std::move(t));
  }
  if (!rows.empty())
    FTrash.PushGroup(nsTrashC, rows);
}

void CellEditing::PushPasteTarget(const TGridRect& target) {
  if (target.Left == target.Right && target.Top == target.Bottom) {
    PushCellAt(nsTrashPaste, target.Left, target.Top);
    return;
  }
  // The target is a rectangle, so the columns read from its top row hold for every row.
  const bool left = target.Contains(1, target.Top);
  const bool calc = target.Contains(2, target.Top);
  const bool right = target.Contains(3, target.Top);
  const int bottom = std::min(target.Bottom, FDoc.LastUsedRow());
  std::vector<TTrashRow> rows;
  TTrashRow t;
  for (int r = std::max(target.Top, 1); r <= bottom; ++r) {
    if (TakeBlockRow(r, left, calc, right, t))
      rows.push_back(std::move(t));
  }
  if (!rows.empty())
    FTrash.PushGroup(nsTrashPaste, rows);
}

void CellEditing::PushAC() {
  TTrashCalc calc;
  calc.MemoLines = FDoc.MemoLines();
  const int n = FDoc.LastUsedRow();
  const bool memoEmpty = std::all_of(calc.MemoLines.cbegin(), calc.MemoLines.cend(),
                                     [](const QString& line) { return line.isEmpty(); });
  if (n == 0 && memoEmpty)
    return; // nothing to lose
  // Unlike the file format, the trash has no row limit: a long tape is kept whole.
  calc.RowCount = n;
  calc.Rows.reserve(n);
  for (int r = 1; r <= n; ++r) {
    TTrashRow t;
    t.Row = r;
    t.Left = FDoc.MemoCell(1, r);
    CalcTexts(r, t.Label, t.Number);
    t.Right = FDoc.MemoCell(3, r);
    calc.Rows.push_back(std::move(t));
  }
  TakePosition(FDoc, calc);
  FTrash.PushAC(calc);
}

void CellEditing::TakePosition(const TapeDocument& doc, TTrashCalc& calc) {
  // Where the calculator row stood on screen, so that putting the calculation
  // back can show it in the same place.
  const int c = doc.CurRow();
  const int top = doc.TopRow();
  const int visible = doc.VisibleRows();
  calc.TopRow = top;
  // PosCode is 50 plus the offset from the top row while a number is typed, 150 plus it otherwise,
  // and 250 when the row is out of view, past the saved rows, the top row is 256 or more, or 100
  // or more rows are visible; for example top 10, current 13, nothing typed gives 153, and since
  // the offset stays below 100 the two ranges never overlap.
  if (c > calc.RowCount || top >= 256 || c < top || c > top + visible - 1 || visible >= 100)
    calc.PosCode = 250;
  else
    calc.PosCode = (doc.TypedLen() > 0 ? 50 : 150) + (c - top);
}

// ---- Delete ------------------------------------------------------------------------

void CellEditing::ActC() {
  switch (FDoc.CellMode()) {
  case TCellMode::cmMemoCell: {
    const int col = FDoc.CurCol();
    const int row = FDoc.CurCellRow();
    if ((col != 1 && col != 3) || CellEmpty(col, row))
      return;
    // The push comes before the clearing so that the trash holds the old text; the column's last
    // row is then searched for again.
    PushCurrentCell();
    FDoc.SetMemoCell(col, row, QString());
    FDoc.FindLastRow(col, 0);
    FDoc.SetDocState(TDocState::dsChanged);
    break;
  }
  case TCellMode::cmRange: DeleteRange(); break;
  case TCellMode::cmCalcCell: DeleteCalcCell(); break;
  case TCellMode::cmTextEntry: break;
  }
}

void CellEditing::DeleteCalcCell() {
  const int row = FDoc.CurRow();
  const TCalcRow& rec = FDoc.Rec(row);
  // Three cases in this order: a number being typed, a stored number or failed answer, a label
  // alone; an empty row returns without touching the document state.
  if (FDoc.TypedLen() > 0) {
    PushCurrentCell();
    const int op = rec.Cmd;
    FDoc.ClearTyping();
    // A reopened number still holds its old value: SetRowFromText zeroes it.
    if (op >= cmdAdd && op <= cmdDiv)
      FDoc.SetRowFromText(OperatorLabel(op), QString(), row);
    else
      FDoc.ClearCalcRow(row);
  } else if (rec.TextLen > 0 || rec.Failed) {
    // A failed answer has no number worth keeping.
    if (!rec.Failed)
      PushCurrentCell();
    const int op = OperatorAfterDelete(rec.Cmd);
    if (op > 0)
      FDoc.SetRowFromText(OperatorLabel(op), QString(), row);
    else
      FDoc.ClearCalcRow(row);
  } else if (!FDoc.Label(row).isEmpty()) {
    FDoc.ClearCalcRow(row);
  } else {
    return;
  }
  // Reached only when something was cleared; answers below depend on this row, hence the Recalc.
  ClearedCalcRow(row);
  FDoc.Recalc();
  FDoc.SetDocState(TDocState::dsChanged);
}

void CellEditing::DeleteRange() {
  const TapeSelection& sel = FDoc.Selection();
  // A number being typed in the range is finished first: it would outlive its
  // cleared row otherwise, and the trash keeps it with the row.
  if (FDoc.TypedLen() > 0 && sel.IsCellSelected(2, FDoc.CurRow()))
    FDoc.CommitTyping();
  int top = 0;
  int bottom = 0;
  SelectedSpan(top, bottom);
  top = std::max(top, 1);
  bottom = std::min(bottom, FDoc.LastUsedRow());
  // Nothing is pushed or changed unless some selected cell holds content, so an empty selection
  // leaves the document state as it was.
  bool any = false;
  for (int r = top; r <= bottom && !any; ++r)
    for (int c = 1; c <= 3 && !any; ++c)
      any = sel.IsCellSelected(c, r) && !CellEmpty(c, r);
  if (!any)
    return;
  PushSelectedCells();
  for (int c = 1; c <= 3; ++c) {
    // Each column stops at its own last row, below which every cell is empty.
    const int last = std::min(bottom, FDoc.LastRow(c));
    for (int r = top; r <= last; ++r) {
      if (!sel.IsCellSelected(c, r) || CellEmpty(c, r))
        continue;
      if (c == 2)
        FDoc.ClearCalcRow(r);
      else
        FDoc.SetMemoCell(c, r, QString());
    }
  }
  for (int c = 1; c <= 3; ++c)
    FDoc.FindLastRow(c, 0);
  FDoc.Recalc();
  FDoc.SetDocState(TDocState::dsChanged);
}

// ---- Copy and cut ----------------------------------------------------------------

QString CellEditing::CopyText(const TGridRect& box, bool withSeparators) const {
  // One line per row ending in CR LF, fields tab-separated; with separators each number is padded
  // to the widest integer part, so "1,234.5" (integer part 5) and "12" (2) give "12" three leading
  // spaces.
  const TNumberStyle style = withSeparators ? TNumberStyle::WithSeparators : TNumberStyle::Plain;
  const bool calc = box.Contains(2, box.Top);
  // The numbers first: with separators their integer parts are lined up.
  std::vector<QString> numbers;
  std::vector<int> intLens;
  int maxIntLen = 0;
  if (calc) {
    numbers.resize(box.Bottom - box.Top + 1);
    intLens.resize(numbers.size());
    for (int r = box.Top; r <= box.Bottom; ++r) {
      if (r >= FDoc.RowCount())
        break;
      const TCalcRow& rec = FDoc.Rec(r);
      long double value = rec.Value;
      // A stored number is copied only when it has an integer part and is not a failed answer.
      bool has = rec.IntLen > 0 && !rec.Failed;
      // What the cell shows while a number is typed is what the user copies.
      if (r == FDoc.CurRow() && FDoc.TypedLen() > 0)
        has = ReadDecimal(FDoc.Typed(), value);
      if (!has)
        continue;
      QString& s = numbers[r - box.Top];
      s = FormatTapeNumber(style, value);
      const qsizetype point = s.indexOf(u'.');
      const int intLen = static_cast<int>(point < 0 ? s.size() : point);
      intLens[r - box.Top] = intLen;
      maxIntLen = std::max(maxIntLen, intLen);
    }
  }
  QString out;
  for (int r = box.Top; r <= box.Bottom; ++r) {
    for (int c = box.Left; c <= box.Right; ++c) {
      if (c > box.Left)
        out += u'\t';
      if (c == 2) {
        // numbers was filled only when the box covers column 2, and c reaches 2 only then.
        const QString& s = numbers[r - box.Top];
        if (withSeparators && !s.isEmpty())
          out += QString(maxIntLen - intLens[r - box.Top], u' ');
        out += s;
      } else if (c == 1 || c == 3) {
        out += FDoc.MemoCell(c, r);
      }
    }
    out += u"\r\n";
  }
  return out;
}

void CellEditing::ActCopy(bool withSeparators) {
  TapeSelection& sel = FDoc.Selection();
  if (!sel.CheckRectSelection())
    return;
  FClipboard.SetText(CopyText(sel.SelBox(), withSeparators));
}

void CellEditing::ActCut() {
  TapeSelection& sel = FDoc.Selection();
  if (!sel.CheckRectSelection())
    return;
  // A cut copies plain numbers, then deletes through ActC, which puts the cells in the trash.
  FClipboard.SetText(CopyText(sel.SelBox(), false));
  ActC();
}

// ---- Paste ------------------------------------------------------------------------

QString CellEditing::PastedNumber(const QString& field) {
  // Commas are dropped, a minus is kept only as the first character, and reading stops at the
  // first other character; "-1,234.5 yen" gives "-1234.5".
  const QString half = ToHalfWidth(field).trimmed();
  QString text;
  for (const QChar ch : half) {
    if (ch == u',')
      continue;
    if (ch == u'-' && text.isEmpty()) {
      text += ch;
      continue;
    }
    if (ch != u'.' && (ch < u'0' || ch > u'9'))
      break;
    text += ch;
    // CheckNumberText keeps eleven characters; a huge run of digits needs no copy.
    if (text.size() > 12)
      break;
  }
  CheckNumberText(text, QString());
  return text;
}

void CellEditing::SetRowNumber(int row, const QString& numberText) {
  // The new number replaces one being typed on the row.
  if (row == FDoc.CurRow() && FDoc.TypedLen() > 0)
    FDoc.ClearTyping();
  const int cmd = row < FDoc.RowCount() ? FDoc.Rec(row).Cmd : 0;
  // The row keeps its own label when it waits for a number or holds one and has a label, never for
  // an open row; otherwise it becomes an open row.
  const bool keep =
      cmd != cmdOpen && (IsWaitingOperator(cmd) || IsNumberRow(cmd)) && !FDoc.Label(row).isEmpty();
  FDoc.SetRowFromText(keep ? FDoc.Label(row) : labels::Open, numberText, row);
}

void CellEditing::ActPaste() {
  // Files go to the FFilesPasted callback when one is set; their text is not pasted.
  if (FClipboard.HasFiles()) {
    if (FFilesPasted)
      FFilesPasted(FClipboard.Files());
    return;
  }
  if (!FClipboard.HasText())
    return;
  TapeSelection& sel = FDoc.Selection();
  if (!sel.CheckRectSelection())
    return;
  const QString text = FClipboard.Text();

  // A first pass counts lines in 64 bits and keeps the first line, whose tabs alone fix the column
  // count.
  qint64 lineCount = 0;
  QStringView first;
  {
    LineCursor lines(text);
    QStringView line;
    while (lines.Next(line)) {
      if (lineCount == 0)
        first = line;
      ++lineCount;
    }
  }
  if (lineCount == 0)
    return;
  const qint64 columns = 1 + first.count(u'\t');

  const TGridRect box = sel.SelBox();
  TGridRect target = box;
  // With a range the paste is clipped to it; from a single cell it spreads right up to column 3
  // and down up to kMaxPasteRow, so row 5 of column 2 with three two-field lines fills columns 2
  // to 3, rows 5 to 7.
  if (sel.HasRange()) {
    target.Right = static_cast<int>(std::min<qint64>(box.Right, box.Left + columns - 1));
    target.Bottom = static_cast<int>(std::min<qint64>(box.Bottom, box.Top + lineCount - 1));
  } else {
    target.Right = static_cast<int>(std::min<qint64>(3, box.Left + columns - 1));
    target.Bottom = static_cast<int>(std::min<qint64>(kMaxPasteRow, box.Top + lineCount - 1));
  }
  const int L = target.Left;
  const int T = target.Top;
  const int R = target.Right;
  const int B = target.Bottom;

  // The old contents go to the trash before rows are added and written.
  PushPasteTarget(target);
  FDoc.EnsureRows(B);

  for (int c = L; c <= R; ++c) {
    // Each column reads the text again from its start, line i filling row T plus i; a line without
    // that field writes an empty cell.
    LineCursor lines(text);
    QStringView line;
    for (int r = T; r <= B && lines.Next(line); ++r) {
      const QStringView field = Field(line, c - L);
      if (c != 2) {
        FDoc.SetMemoCell(c, r, field.toString());
      } else if (r == T) {
        // A number being typed is committed before the first row takes the pasted number.
        FDoc.CommitTyping();
        SetRowNumber(T, PastedNumber(field.toString()));
      } else {
        // Each further figure is added, or waits for a number when it had none.
        FDoc.SetRowFromText(labels::Add, PastedNumber(field.toString()), r);
      }
    }
    // The column's last row becomes at least B; the calculator column is recalculated once it is
    // filled.
    FDoc.FindLastRow(c, std::max(FDoc.LastRow(c), B));
    if (c == 2)
      FDoc.Recalc();
  }
  FDoc.SetDocState(TDocState::dsChanged);
}

// ---- Insert and delete cells -------------------------------------------------------

void CellEditing::ActIns() {
  TapeSelection& sel = FDoc.Selection();
  if (!sel.CheckRectSelection())
    return;
  const TGridRect box = sel.SelBox();
  // h is the box height; rows are ensured below the lowest last row plus h, so every moved cell
  // fits.
  const int h = box.Bottom - box.Top + 1;
  int lowest = 0;
  for (int c = box.Left; c <= box.Right; ++c)
    lowest = std::max(lowest, FDoc.LastRow(c));
  FDoc.EnsureRows(lowest + h);
  const bool calc = box.Contains(2, box.Top);
  if (calc)
    FDoc.CommitTyping();

  bool calcMoved = false;
  for (int c = box.Left; c <= box.Right; ++c) {
    const int last = FDoc.LastRow(c);
    // A column with nothing at or below the box's top has nothing to move.
    if (last < box.Top)
      continue;
    FDoc.MoveCells(c, box.Top, last, h);
    calcMoved = calcMoved || c == 2;
    FDoc.FindLastRow(c, last + h);
  }
  if (calcMoved)
    FDoc.Recalc();
  FDoc.SetDocState(TDocState::dsChanged);
}

void CellEditing::ActDelRow() {
  if (FDoc.CellMode() == TCellMode::cmTextEntry)
    return;
  TapeSelection& sel = FDoc.Selection();
  if (!sel.CheckRectSelection())
    return;
  const TGridRect box = sel.SelBox();
  // The box is read before ActC clears its cells into the trash; the rows below then move up by
  // the box's height.
  ActC();
  const int h = box.Bottom - box.Top + 1;
  for (int c = box.Left; c <= box.Right; ++c) {
    const int last = FDoc.LastRow(c);
    if (last < box.Top)
      continue;
    if (c == 2)
      FDoc.CommitTyping();
    // The rows below the box move up over it (answers the cleared cells
    // changed move up with their rows); with nothing below, the box empties.
    FDoc.MoveCells(c, box.Top + h, last, -h);
    FDoc.FindLastRow(c, last);
    if (c == 2)
      FDoc.Recalc();
  }
  FDoc.EnsureRows(0);
  FDoc.SetDocState(TDocState::dsChanged);
}

} // namespace quorvin
