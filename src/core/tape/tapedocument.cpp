#include "core/tape/tapedocument.h"

#include "core/decimal/decimalsettings.h"
#include "core/decimal/showndecimal.h"
#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace quorvin {

namespace {

// out += text, sharing text when out is still null: a cell that shows only
// its label or memo copies nothing.
void AppendShared(QString& out, const QString& text) {
  if (out.isNull())
    out = text;
  else
    out.append(text);
}

const QString& EmptyString() {
  static const QString empty;
  return empty;
}

} // namespace

const QString& OperatorLabel(int op) {
  static const QString* const kOps[] = {&labels::Open, &labels::Add, &labels::Sub, &labels::Mul,
                                        &labels::Div};
  return *kOps[std::clamp(op, 0, 4)];
}

// ---- TapeDocument -----------------------------------------------------------

TapeDocument::TapeDocument(MessageSink& messages, DecimalSettings& decimal, QObject* parent)
    : QObject(parent), FMessages(messages), FDecimal(decimal), FFileName(texts::Untitled) {
  SetRowCount(2);
  FTitle = QFileInfo(FFileName).fileName() + texts::TitleSuffix;
}

TapeDocument::~TapeDocument() = default;

QString TapeDocument::CellText(int col, int row) const {
  if (row < 0 || row >= RowCount())
    return {};
  switch (col) {
  case 0: return row == 0 ? QString() : QString::number(row);
  case 1:
  case 3: return MemoCell(col, row);
  case 2: return row == 0 ? QString() : CalcCellText(row);
  default: return {};
  }
}

QString TapeDocument::CalcCellText(int row) const {
  QString text;
  AppendCalcCellText(row, text);
  return text;
}

void TapeDocument::AppendCellText(int col, int row, QString& out) const {
  if (row <= 0 || row >= RowCount())
    return;
  switch (col) {
  case 0: {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, row).ptr;
    out.append(QLatin1String(digits, end - digits));
    break;
  }
  case 1:
  case 3: AppendShared(out, MemoCell(col, row)); break;
  case 2: AppendCalcCellText(row, out); break;
  default: break;
  }
}

void TapeDocument::AppendCalcCellText(int row, QString& out) const {
  TCalcCellParts parts;
  CalcCellParts(row, parts);
  if (parts.Whole) {
    AppendShared(out, *parts.Whole);
    return;
  }
  out.reserve(out.size() + parts.Head.size() + parts.Blanks + parts.Typed.size() + parts.AsciiLen);
  out.append(parts.Head);
  out.resize(out.size() + parts.Blanks, u' ');
  out.append(parts.Typed);
  out.append(QLatin1String(parts.Ascii, parts.AsciiLen));
}

void TapeDocument::CalcCellParts(int row, TCalcCellParts& parts) const {
  static_assert(sizeof parts.Ascii >= kNumberBufSize);
  parts.Whole = nullptr;
  parts.Head = {};
  parts.Blanks = 0;
  parts.Typed = {};
  parts.AsciiLen = 0;
  if (row == FOverrideRow) {
    parts.Whole = &FOverrideText;
    return;
  }
  const QString& label = FRows.Label(row);
  if (row == FCurRow && FTypedLen > 0) {
    // The typed text ends in display column 20 under a two-column label.
    parts.Head = label;
    parts.Blanks = std::max(0, 18 - FTypedLen);
    parts.Typed = FTyped;
    return;
  }
  const TCalcRow& rec = FRows.Rec(row);
  if (rec.Failed) {
    parts.Head = label;
    parts.Blanks = 17;
    parts.Ascii[0] = '?';
    parts.AsciiLen = 1;
    return;
  }
  if (rec.TextLen <= 0) {
    parts.Whole = &label;
    return;
  }
  char* const s = parts.Ascii;
  const int len =
      FormatTapeNumber(s, TNumberStyle::WithSeparators, rec.Value, rec.TextLen, rec.IntLen);
  parts.AsciiLen = len;
  const char* point = static_cast<const char*>(std::memchr(s, '.', len));
  const int pad =
      !point ? 20 - rec.LabelWidth - len : 21 - rec.LabelWidth - static_cast<int>(point - s + 1);
  if (pad > 0) {
    parts.Head = label;
    parts.Blanks = pad;
  } else {
    // Too wide: the label gives way to the number.
    const int keep = std::max(0, rec.LabelWidth + pad - 1);
    parts.Head = QStringView(label).left(keep);
    parts.Blanks = 1;
  }
}

void TapeDocument::SetCalcCellOverride(int row, const QString& text) {
  const int old = FOverrideRow;
  FOverrideRow = row;
  FOverrideText = text;
  if (old > 0 && old != row)
    emit cellsChanged(old, old);
  emit cellsChanged(row, row);
}

void TapeDocument::ClearCalcCellOverride() {
  const int old = FOverrideRow;
  FOverrideRow = 0;
  FOverrideText.clear();
  if (old > 0)
    emit cellsChanged(old, old);
}

void TapeDocument::SetMemoCell(int col, int row, const QString& text) {
  if (row <= 0)
    return;
  if (row >= RowCount())
    EnsureRows(row);
  (col == 1 ? FLeft : FRight).Set(row, text);
  emit cellsChanged(row, row);
}

const QString& TapeDocument::Label(int row) const {
  return row >= 0 && row < RowCount() ? FRows.Label(row) : EmptyString();
}

const TCalcRow& TapeDocument::Rec(int row) const {
  static const TCalcRow empty;
  return row >= 0 && row < RowCount() ? FRows.Rec(row) : empty;
}

const QString& TapeDocument::MemoCell(int col, int row) const {
  if (row < 0 || row >= RowCount() || (col != 1 && col != 3))
    return EmptyString();
  return (col == 1 ? FLeft : FRight)[row];
}

// ---- Rows -----------------------------------------------------------------

void TapeDocument::SetRowFromText(const QString& label, const QString& number, int row) {
  SetRowFromView(label, number, row);
}

void TapeDocument::SetRowFromView(QStringView label, QStringView number, int row) {
  if (row <= 0)
    return;
  if (row >= RowCount())
    EnsureRows(row);
  if (label.isEmpty() || (number.isEmpty() && label == labels::Open)) {
    ClearCalcRow(row);
    return;
  }
  FRows.SetLabel(row, label);
  TCalcRow& rec = FRows.Rec(row);
  const TRowLabel read = ReadRowLabel(label, !number.isEmpty(), rec.Cmd);
  rec.Cmd = read.Cmd;
  rec.LabelWidth = read.LabelWidth;
  rec.Failed = false;

  // A number given to a command that carries none (an operator still waiting,
  // MW, MC, a label the codes do not know) is not kept: the file would drop it
  // on saving while the engine passed it on to an MW below, so the answers
  // would change with the next save.
  if (!number.isEmpty() && CarriesNumber(rec.Cmd)) {
    // The row holds the number it shows, the one a save writes: digits past
    // the ninth decimal or the fifteenth significant one would otherwise count
    // in the answers until the first save and no more after it.
    // One shown decimal gives both the value and the text's lengths; a plain
    // number text (nearly every one in a file) gives it from its digits.
    TShownDecimal shown;
    long double v = 0;
    bool known = ReadShownNumber(number, shown);
    if (!known) {
      const bool read = number.contains(u',') ? ReadNumberText(number.toString().remove(u','), v)
                                              : ReadNumberText(number, v);
      if (!read)
        v = 0; // unreadable numbers count as 0
      known = ShownDecimal(v, shown);
    }
    if (known) {
      rec.Value = ValueOfShown(shown);
      const TNumberLengths lengths = TapeNumberLengths(shown);
      rec.TextLen = static_cast<qint8>(lengths.Text);
      rec.IntLen = static_cast<qint8>(lengths.Int);
    } else {
      rec.Value = v;
      ShowRowValue(row);
    }
  } else {
    rec.Value = 0;
    rec.TextLen = 0;
    rec.IntLen = 0;
  }
  if (row > FLastRow[1]) {
    FLastRow[1] = row;
    // The rows a file being filled in prepared are all there already.
    if (!FFilling || row > FPreparedRows)
      EnsureRows(0);
  }
  // A whole calculation being filled in is announced once when it is done.
  if (!FFilling) {
    // The next walk does not count this row's answer as changed. (EnsureRows
    // may have moved the rows: rec is not used past it.)
    if (IsCommandFromEqual(FRows.Rec(row).Cmd)) {
      FWrittenFirst = std::min(FWrittenFirst, row);
      FWrittenLast = std::max(FWrittenLast, row);
    }
    emit cellsChanged(row, row);
  }
}

void TapeDocument::GetRowText(int row, QString& label, QString& number) const {
  label = FRows.Label(row);
  const TCalcRow& rec = FRows.Rec(row);
  if (!CarriesNumber(rec.Cmd))
    number.clear();
  else if (rec.Failed)
    number = QStringLiteral("0"); // a failed answer is worked out again on reading
  else
    number = FormatTapeNumber(TNumberStyle::Plain, rec.Value);
}

void TapeDocument::ShowRowValue(int row) {
  TCalcRow& rec = FRows.Rec(row);
  const TNumberLengths lengths = TapeNumberLengths(rec.Value);
  rec.TextLen = static_cast<qint8>(lengths.Text);
  rec.IntLen = static_cast<qint8>(lengths.Int);
  rec.Failed = false;
}

void TapeDocument::SetLabelWidth() {
  TCalcRow& rec = FRows.Rec(FCurRow);
  rec.LabelWidth = ReadRowLabel(FRows.Label(FCurRow), false, rec.Cmd).LabelWidth;
}

void TapeDocument::EnsureRows(int row) {
  // While a whole calculation is being filled in, the rows it needs stay.
  const int need =
      std::max({row, LastUsedRow(), FTopRow, FCurRow, FCurCellRow, FFilling ? FPreparedRows : 0});
  // However few rows fit on screen, the rows asked for, the last used row and
  // the current cell's row exist (the header row counts too).
  const int count = std::max(need + 2 * FVisibleRows, need + 1);
  if (count != RowCount())
    SetRowCount(count);
}

void TapeDocument::SetRowCount(int count) {
  const int old = RowCount();
  if (count == old)
    return;
  // Rows added at the end are empty; removed rows are released.
  FRows.Resize(count);
  FLeft.Resize(count);
  FRight.Resize(count);
  emit rowCountChanged(count);
}

int TapeDocument::RowNumberDigits() const {
  const int n = RowCount();
  int digits = 1;
  for (int v = n - 1; v >= 10; v /= 10)
    ++digits;
  return digits + 1;
}

int TapeDocument::LastUsedRow() const {
  return std::max({FLastRow[0], FLastRow[1], FLastRow[2]});
}

void TapeDocument::FindLastRow(int col, int startRow) {
  int row = startRow == 0 ? FLastRow[col - 1] : startRow;
  row = std::min(row, RowCount() - 1);
  for (; row >= 1; --row) {
    const bool used = col == 2 ? !FRows.Label(row).isEmpty() : !MemoCell(col, row).isEmpty();
    if (used)
      break;
  }
  FLastRow[col - 1] = std::max(row, 0);
}

void TapeDocument::ClearCalcRow(int row) {
  FRows.Rec(row) = TCalcRow{};
  FRows.SetLabel(row, QString());
  emit cellsChanged(row, row);
}

void TapeDocument::ClearAll() {
  for (int col = 1; col <= 3; ++col) {
    for (int row = std::min(FLastRow[col - 1], RowCount() - 1); row >= 1; --row) {
      if (col == 2) {
        FRows.Rec(row) = TCalcRow{};
        FRows.SetLabel(row, QString());
      } else {
        (col == 1 ? FLeft : FRight).Set(row, QString());
      }
    }
  }
  const int last = LastUsedRow();
  FLastRow = {0, 0, 0};
  if (last > 0)
    emit cellsChanged(1, last);
}

void TapeDocument::CopyCalcRow(int from, int to) {
  FRows.Rec(to) = FRows.Rec(from);
  FRows.SetLabel(to, FRows.Label(from));
  emit cellsChanged(to, to);
}

void TapeDocument::MoveCells(int col, int from, int last, int by) {
  if (by == 0)
    return;
  FCells.MoveCells(col, from, last, by);
  if (col == 2 && from <= last)
    MoveAnswerMarks(from, by);
  const int first = by > 0 ? from : from + by;
  const int lastChanged = by > 0 ? std::max(last + by, from + by - 1) : last;
  emit cellsChanged(std::max(first, 1), lastChanged);
}

void TapeDocument::ResetDocument() {
  FLastRow = {0, 0, 0};
  FFileName = texts::Untitled;
  SetDocState(TDocState::dsSaved);
  FCellMode = TCellMode::cmCalcCell;
  FTyping.Clear();
  FCalcError = ceNone;
  FMem = 0;
  FMemUsed = false;
  ShowMemory();
  ClearAnswerMarks();
}

// ---- Current cell -------------------------------------------------------------

void TapeDocument::SetCurrentCell(int col, int row) {
  col = std::clamp(col, 1, 3);
  row = std::max(row, 1);
  if (row >= RowCount())
    EnsureRows(row);
  FSel.CursorMoving(col, row);
  FCurCol = col;
  FCurCellRow = row;
  EnsureRows(0);
  emit currentCellChanged(col, row);
}

void TapeDocument::EnterCell(int col, int row) {
  if (col == 2) {
    // The typed number must be finished first: the engine reads only records.
    CommitTyping();
    FCurRow = row;
    FGridEditing = false;
    FCellMode = TCellMode::cmCalcCell;
  } else {
    FGridEditing = true;
    FCellMode = TCellMode::cmMemoCell;
  }
}

void TapeDocument::SetCurRow(int row) {
  CommitTyping();
  FCurRow = std::max(row, 1);
  EnsureRows(0);
}

void TapeDocument::GoToRow(int row) {
  SetCurrentCell(FCurCol, row);
}

void TapeDocument::SetTopRow(int row) {
  row = std::max(row, 1);
  if (row == FTopRow)
    return;
  FTopRow = row;
  EnsureRows(0);
  emit topRowChanged(row);
}

void TapeDocument::SetVisibleRows(int rows) {
  FVisibleRows = std::max(rows, 0);
  EnsureRows(0);
}

// ---- Document state -------------------------------------------------------------

void TapeDocument::SetStatus(int panel, const QString& text) {
  if (FStatus[panel] == text)
    return;
  FStatus[panel] = text;
  emit statusTextChanged(panel, text);
}

void TapeDocument::SetDocState(TDocState state) {
  QString mark;
  switch (state) {
  case TDocState::dsSaved: SetStatus(1, QString()); break;
  case TDocState::dsChanged:
    if (FDocState == TDocState::dsChanged)
      return;
    SetStatus(1, texts::PanelChanged);
    mark = texts::ChangedMark;
    break;
  case TDocState::dsTextEntry:
    // A second editor taking over keeps the state the first one returns to.
    if (FDocState == TDocState::dsTextEntry)
      return;
    SetStatus(1, texts::PanelTextEntry);
    FSavedDocState = FDocState;
    FDocState = TDocState::dsTextEntry;
    FSavedCellMode = FCellMode;
    FCellMode = TCellMode::cmTextEntry;
    return;
  }
  if (FDocState == TDocState::dsTextEntry)
    FCellMode = FSavedCellMode;
  FDocState = state;
  FTitle = QFileInfo(FFileName).fileName() + mark + texts::TitleSuffix;
  emit titleChanged(FTitle);
}

void TapeDocument::SetFileName(const QString& path) {
  FFileName = path;
  // While text is typed the title keeps the mark of the state before it.
  const TDocState shown = FDocState == TDocState::dsTextEntry ? FSavedDocState : FDocState;
  const QString mark = shown == TDocState::dsChanged ? texts::ChangedMark : QString();
  FTitle = QFileInfo(FFileName).fileName() + mark + texts::TitleSuffix;
  emit titleChanged(FTitle);
}

void TapeDocument::LeaveTextEntry() {
  if (FDocState != TDocState::dsTextEntry)
    return;
  if (FTakeOver && !FTakingOver) {
    FTakingOver = true;
    FTakeOver();
    FTakingOver = false;
  }
  // Taking the text over may already have ended the entry.
  EndTextEntry();
}

void TapeDocument::EndTextEntry() {
  if (FDocState == TDocState::dsTextEntry)
    SetDocState(FSavedDocState);
}

void TapeDocument::TextEntryChanged() {
  if (FDocState == TDocState::dsTextEntry && FSavedDocState == TDocState::dsSaved) {
    SetDocState(TDocState::dsChanged);
    SetDocState(TDocState::dsTextEntry);
  }
}

void TapeDocument::SetMemoLines(const QStringList& lines) {
  FMemoLines = PaneLines(lines);
  emit memoPaneChanged();
}

// ---- Decimal processing ------------------------------------------------------

void TapeDocument::ApplyDecimalCode() {
  RulesFromCode(FDecimal.FDecimalCode, FRules);
  SetStatus(4, FDecimal.FPresetName + DecimalSummary(FRules));
}

} // namespace quorvin
