#pragma once
// Find and replace over the upper memo pane and the tape, without the window:
// the two histories, the forward search (memo pane first, then the tape cell
// by cell from row 1), the run-out state, and replacing in the memo pane, in
// memo cells and in the calculator column, where a replaced number or
// percentage goes through the tape-write bracket so the tape is worked out
// again. The find window shows this and forwards its buttons.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorvin {

class TapeDocument;

// The upper memo pane as the search sees it. Positions are 0-based in the
// pane's own text (lines joined by "\n").
class MemoPaneAccess {
public:
  virtual ~MemoPaneAccess() = default;
  virtual QString Text() const = 0;
  virtual int SelectionStart() const = 0;
  virtual int SelectionLength() const = 0;
  // Selects length characters from start, scrolls them into view and gives
  // the pane the focus (length 0: the caret only).
  virtual void Select(int start, int length) = 0;
  // Replaces the selection as typing would (the document follows the pane).
  virtual void ReplaceSelection(const QString& text) = 0;
  // The pane was the main window's control last, before the find window.
  virtual bool HadFocusLast() const = 0;
};

// Substring search ignoring the case of ASCII letters only; -1 when none.
int FindText(QStringView text, QStringView what, int from = 0);
// Equal ignoring the case of ASCII letters only.
bool SameText(QStringView a, QStringView b);
// A box's history: a text not yet in it (ASCII case ignored) goes to the top,
// one further down moves to the top; empty text changes nothing.
void AddHistory(QStringList& history, const QString& text);

enum class TFindResult {
  Nothing, // empty search text, or a replace that stopped without searching on
  InMemo,  // a match is selected in the memo pane
  InCell,  // a match is the grid's current cell (the window scrolls to it and focuses the grid)
  RanOut,  // no further match: the search area is off until Restart
};

class FindReplace {
public:
  FindReplace(TapeDocument& doc, MemoPaneAccess& memo);

  // "先頭から検索" (fromStart) and "次を検索" / Enter in the search box.
  TFindResult Search(bool fromStart);
  // "置換して次へ".
  TFindResult Replace();
  // "末尾まで検索文字なし。やり直し" and opening the window: the search area is on again.
  void Restart();
  bool RanOut() const { return FRanOut; }

  // The search box's text when the window opens: the memo pane's selection
  // when the pane has the focus, else the current row's plain number when the
  // current cell is in the calculator column, else the current cell's text.
  QString OpeningSearchText(bool memoHasFocus) const;

  // The steps, for the window and for tests.
  int FindInMemo(int from);
  bool FindInGrid(int col, int row);
  bool ReplaceNumber(int row);

  QString FSearchText;
  QString FReplaceText;
  QStringList FSearchHistory;
  QStringList FReplaceHistory;

private:
  TapeDocument& FDoc;
  MemoPaneAccess& FMemo;
  bool FRanOut = false;
};

} // namespace quorvin
