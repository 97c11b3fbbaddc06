/*
 * Carries out search and replace over the memo pane and the tape's three columns, comparing with
 * ASCII-only case folding. Search tries the memo pane first when it starts from the top or when
 * the pane had the focus, then walks the grid cell by cell. A miss sets FRanOut, and Search and
 * Replace then stop at once until Restart clears it. Replace acts only on a match that is already
 * selected or current. In column 2 it goes through ReplaceNumber, which rewrites the row inside
 * the selection's tape-write bracket, and each success moves the texts to the top of their
 * histories.
 */
#include "core/tools/findreplace.h"

#include "core/tape/tapecommands.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"

#include <algorithm>

namespace quorvin {

namespace {

// Only a..z fold: full-width letters and other scripts keep their case, as the
// search compares both texts in ASCII upper case.
char16_t AsciiUpper(QChar c) {
  const char16_t u = c.unicode();
  // 'a' minus ('a' - 'A') gives 'A', so 'q' becomes 'Q' and any other character comes back
  // unchanged.
  return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - (u'a' - u'A')) : u;
}

// The caller must keep pos + what.size() within text: FindText's last and SameText's length check
// both see to this.
bool SameAt(QStringView text, qsizetype pos, QStringView what) {
  for (qsizetype i = 0; i < what.size(); ++i) {
    if (AsciiUpper(text[pos + i]) != AsciiUpper(what[i]))
      return false;
  }
  return true;
}

// Replaces the first occurrence of what (ASCII case ignored); false when none.
bool ReplaceFirst(QString& text, const QString& what, const QString& with) {
  // FindText searches from 0, so only the first match is replaced, and it takes out exactly
  // what.size() characters.
  const int pos = FindText(text, what);
  if (pos < 0)
    return false;
  text.replace(pos, what.size(), with);
  return true;
}

// A percentage label must start with the first character of the Open, Add or Sub label, so an edit
// that loses it is refused.
bool IsPercentSign(QChar c) {
  return c == labels::Open.at(0) || c == labels::Add.at(0) || c == labels::Sub.at(0);
}

} // namespace

// A negative from starts at 0, and when what is longer than text, last is negative and the result
// is -1. Example: in "abc", looking for "B" gives last 2, and the match at pos 1 returns 1.
int FindText(QStringView text, QStringView what, int from) {
  from = std::max(from, 0);
  const qsizetype last = text.size() - what.size();
  for (qsizetype pos = from; pos <= last; ++pos) {
    if (SameAt(text, pos, what))
      return static_cast<int>(pos);
  }
  return -1;
}

bool SameText(QStringView a, QStringView b) {
  // The length check comes first, so SameAt never reads past the end of a.
  return a.size() == b.size() && SameAt(a, 0, b);
}

void AddHistory(QStringList& history, const QString& text) {
  if (text.isEmpty())
    return;
  for (qsizetype i = 0; i < history.size(); ++i) {
    if (SameText(history[i], text)) {
      // The entry keeps its own letter case; it only comes first again.
      if (i > 0)
        history.move(i, 0);
      return;
    }
  }
  // A text not found goes on top, and nothing here limits the list's size.
  history.prepend(text);
}

FindReplace::FindReplace(TapeDocument& doc, MemoPaneAccess& memo) : FDoc(doc), FMemo(memo) {}

int FindReplace::FindInMemo(int from) {
  // An old selection collapses to its start first, so a miss leaves only the caret there.
  if (FMemo.SelectionLength() != 0)
    FMemo.Select(FMemo.SelectionStart(), 0);
  const QString text = FMemo.Text();
  // The pane's length counts its line breaks as two characters each.
  const qsizetype length = text.size() + text.count(u'\n');
  if (length < FSearchText.size())
    return -1;
  const int pos = FindText(text, FSearchText, from);
  // Only a hit is selected, which scrolls it into view and gives the pane the focus.
  if (pos >= 0)
    FMemo.Select(pos, static_cast<int>(FSearchText.size()));
  return pos;
}

// A row below 1 starts the search at cell (1,1). The starting row begins at col (at least 1) and
// later rows at column 1, up to LastUsedRow. For example, (3,5) checks column 3 of row 5, then row
// 6 from column 1.
bool FindReplace::FindInGrid(int col, int row) {
  if (row < 1) {
    row = 1;
    col = 1;
  }
  const int last = FDoc.LastUsedRow();
  for (int r = row; r <= last; ++r) {
    for (int c = r == row ? std::max(col, 1) : 1; c <= 3; ++c) {
      const QString text = FDoc.CellText(c, r);
      if (!text.isEmpty() && FindText(text, FSearchText) >= 0) {
        FDoc.SetCurrentCell(c, r);
        AddHistory(FSearchHistory, FSearchText);
        return true;
      }
    }
  }
  // From here on, Search and Replace answer RanOut until Restart.
  FRanOut = true;
  return false;
}

TFindResult FindReplace::Search(bool fromStart) {
  // The window keeps the search area off after a run-out; the model agrees.
  if (FRanOut)
    return TFindResult::RanOut;
  if (FSearchText.isEmpty())
    return TFindResult::Nothing;
  FDoc.LeaveTextEntry();
  const bool memoLast = FMemo.HadFocusLast();
  if (fromStart || memoLast) {
    // Otherwise the search starts after the current selection, so a match that is already selected
    // is not found again.
    const int from = fromStart ? 0 : FMemo.SelectionStart() + FMemo.SelectionLength();
    if (FindInMemo(from) >= 0) {
      AddHistory(FSearchHistory, FSearchText);
      return TFindResult::InMemo;
    }
  }
  int col = 1;
  int row = 1;
  // After a memo miss, or from the start, the grid search begins at (1,1). Otherwise it begins at
  // the cell right of the current one, wrapping past column 3: current (3,7) gives (1,8).
  if (!fromStart && !memoLast) {
    col = FDoc.CurCol() + 1;
    row = FDoc.CurCellRow();
    if (col > 3) {
      col = 1;
      ++row;
    }
  }
  return FindInGrid(col, row) ? TFindResult::InCell : TFindResult::RanOut;
}

TFindResult FindReplace::Replace() {
  if (FRanOut)
    return TFindResult::RanOut;
  if (FSearchText.isEmpty())
    return TFindResult::Nothing;
  FDoc.LeaveTextEntry();
  if (FMemo.HadFocusLast()) {
    // Only a selection equal to the search text (ASCII case ignored) is replaced, and either way
    // the search then goes on after the selection.
    const QString selected = FMemo.Text().mid(FMemo.SelectionStart(), FMemo.SelectionLength());
    if (SameText(selected, FSearchText)) {
      FMemo.ReplaceSelection(FReplaceText);
      AddHistory(FSearchHistory, FSearchText);
      AddHistory(FReplaceHistory, FReplaceText);
    }
    return Search(false);
  }

  const int col = FDoc.CurCol();
  const int row = FDoc.CurCellRow();
  // The search starts at the current cell itself, so a current cell that matches stays put.
  if (!FindInGrid(col, row))
    return TFindResult::RanOut;
  // A match further on only becomes current: the next replace acts on it.
  if (FDoc.CurCol() != col || FDoc.CurCellRow() != row)
    return TFindResult::InCell;

  if (col == 2) {
    // When the number can't be replaced, the search moves on from column 3 of the same row, so the
    // same match is not found again.
    if (!ReplaceNumber(row))
      return FindInGrid(3, row) ? TFindResult::InCell : TFindResult::RanOut;
  } else {
    QString text = FDoc.MemoCell(col, row);
    ReplaceFirst(text, FSearchText, FReplaceText);
    FDoc.SetMemoCell(col, row, text);
    // Replaced by nothing, the column's last used row may move up.
    if (row >= FDoc.LastRow(col))
      FDoc.FindLastRow(col, row);
    FDoc.SetDocState(TDocState::dsChanged);
  }
  AddHistory(FSearchHistory, FSearchText);
  AddHistory(FReplaceHistory, FReplaceText);
  // A cell still holding the search text stays current.
  return FindInGrid(col, row) ? TFindResult::InCell : TFindResult::RanOut;
}

// For a number row, the value with separators is edited, its commas are removed and it is read
// back. For example, 1234 shows as "1,234", and replacing "2" with "9" gives 1934.
bool FindReplace::ReplaceNumber(int row) {
  const TCalcRow& rec = FDoc.Rec(row);
  QString label;
  QString number;
  if (IsNumberRow(rec.Cmd)) {
    QString text = FormatTapeNumber(TNumberStyle::WithSeparators, rec.Value);
    if (!ReplaceFirst(text, FSearchText, FReplaceText))
      return false;
    text.remove(u',');
    long double value = 0;
    if (!ReadDecimal(text, value))
      return false; // unreadable: the old value, so nothing changes
    // The comparison is made as double, so a difference below double precision counts as no
    // change.
    if (static_cast<double>(value) == static_cast<double>(rec.Value))
      return false;
    label = FDoc.Label(row);
    number = text;
  } else if (IsPercentRow(rec.Cmd)) {
    const QString old = FDoc.Label(row);
    QString edited = old;
    if (!ReplaceFirst(edited, FSearchText, FReplaceText))
      return false;
    // An edit that moves the sign or the trailing % is refused. For example, "+5%" with "5"→"8"
    // gives text "8".
    if (edited.size() < 2 || !IsPercentSign(edited.at(0)) || !edited.endsWith(u'%'))
      return false;
    QString text = edited.mid(1, edited.size() - 2);
    if (!CheckNumberText(text, QStringLiteral("+")))
      return false;
    // The sign is the row's command: a replacement never changes it.
    label = old.left(1) + text + u'%';
    number = text;
  } else {
    return false;
  }
  TapeSelection& sel = FDoc.Selection();
  // The row is rewritten inside the tape-write bracket and ends in column 2.
  sel.BeginTapeWrite(row);
  FDoc.SetRowFromText(label, number, row);
  sel.EndTapeWrite(2);
  return true;
}

void FindReplace::Restart() {
  FRanOut = false;
}

QString FindReplace::OpeningSearchText(bool memoHasFocus) const {
  if (memoHasFocus)
    return FMemo.Text().mid(FMemo.SelectionStart(), FMemo.SelectionLength());
  const int col = FDoc.CurCol();
  const int row = FDoc.CurCellRow();
  if (col == 2) {
    QString label;
    QString number;
    // Column 2 offers only the row's number part, not its label.
    FDoc.GetRowText(row, label, number);
    return number;
  }
  return FDoc.CellText(col, row);
}

} // namespace quorvin
