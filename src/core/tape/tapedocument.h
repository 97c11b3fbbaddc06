#pragma once
// Holds one calculation: the rows of the tape (command label and TCalcRow record
// per row, the left and right memo cells), the upper memo pane, the typing state,
// the cell mode, the document state, memory M, the error state, the rounding rules
// and the file binding. Every change of calculator rows ends in Recalc, which
// walks the whole tape. Windows read it and forward user actions, nothing else.
//
// The document is the face the windows see and the one that signals; the
// tape's parts are values of their own that it holds: the cells (TapeCells),
// the number being typed (TTypedNumber), the answer marks (TAnswerMarks), and
// the engine is a function over the rows and rules (WalkTape) whose outcome
// the document reports.
//
// Grid coordinates as the view shows them: row 0 is the header, data rows count
// from 1; column 0 holds row numbers, 1 the left memo, 2 the calculator column,
// 3 the right memo. Calculator cell texts are not stored: they are worked out
// from the row's label and record when asked for, so the view formats only the
// rows it paints.

#include "core/decimal/roundrule.h"
#include "core/platform/docfile.h"
#include "core/platform/messages.h"
#include "core/tape/answermarks.h"
#include "core/tape/tapecells.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapeengine.h"
#include "core/tape/tapeselection.h"
#include "core/tape/typednumber.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <climits>
#include <functional>
#include <vector>

namespace quorvin {

class DecimalSettings;
class InstanceLauncher;

// The text of a memo cell (column 1 or 3) that an open editor holds and the
// tape does not have yet.
struct TPendingCell {
  int Col = 0;
  int Row = 0;
  QString Text;
};

// What the calculation file is written from, held by value: taking it costs a
// copy of the row list and the memo columns, while the formatting and the
// encoding (Bytes) may run on another thread as the tape goes on changing.
struct TCalcFileSource {
  TRowList Rows;
  TMemoColumn Left;
  TMemoColumn Right;
  QStringList MemoLines;
  int Last = 0;               // the last row written
  int TypedRow = 0;           // the row of the number being typed; 0 = none
  long double TypedValue = 0; // that number as finishing it gives it
  TPendingCell Pending;       // Col 0: no open memo editor
  QString PresetName;
  QString DecimalCode;

  QByteArray Bytes() const;
};

class TapeDocument : public QObject {
  Q_OBJECT

public:
  TapeDocument(MessageSink& messages, DecimalSettings& decimal, QObject* parent = nullptr);
  ~TapeDocument() override;

  // ---- Cells -------------------------------------------------------------
  int RowCount() const { return FRows.Count(); } // grid rows, header included
  QString CellText(int col, int row) const;
  // Appends the same text to out (nothing for the header row and rows
  // outside the grid): listing a long tape needs no string per cell.
  void AppendCellText(int col, int row, QString& out) const;
  // The calculator cell's text in the pieces it is made of, for a listing
  // that writes them in another encoding: Whole when the cell is that string
  // as it stands; otherwise Head, Blanks blanks, Typed, then the Ascii text.
  struct TCalcCellParts {
    const QString* Whole = nullptr;
    QStringView Head;
    int Blanks = 0;
    QStringView Typed;
    char Ascii[64];
    int AsciiLen = 0;
  };
  void CalcCellParts(int row, TCalcCellParts& parts) const;
  // Sets a memo cell's text (column 1 or 3) as the grid's own editor does.
  // Keeping FLastRow up to date is the caller's business (FindLastRow).
  void SetMemoCell(int col, int row, const QString& text);
  const QString& MemoCell(int col, int row) const;
  // Rows outside the grid read as empty.
  const QString& Label(int row) const;
  const TCalcRow& Rec(int row) const;

  // ---- Tape model --------------------------------------------------------
  void SetRowFromText(const QString& label, const QString& number, int row);
  void GetRowText(int row, QString& label, QString& number) const;
  void ShowRowValue(int row);
  void SetLabelWidth();
  void EnsureRows(int row);
  void SetRowCount(int count);
  int LastUsedRow() const;
  int LastRow(int col) const { return FLastRow[col - 1]; }
  void FindLastRow(int col, int startRow);
  void ClearCalcRow(int row);
  void ClearAll();
  void CopyCalcRow(int from, int to);
  // Moves the cells of column col in rows from..last by `by` rows and empties
  // the rows they leave (see TapeCells::MoveCells); calculator rows take their
  // answer marks along. Keeping FLastRow up to date is the caller's business.
  void MoveCells(int col, int from, int last, int by);
  void ResetDocument();

  // ---- Current cell and view geometry -------------------------------------
  int CurCol() const { return FCurCol; }
  int CurCellRow() const { return FCurCellRow; }
  int CurRow() const { return FCurRow; }
  // Moves the grid's current cell. Without a range selection the cell is
  // entered (EnterCell): a calculator cell finishes the number typed on the
  // calculator row and becomes FCurRow.
  void SetCurrentCell(int col, int row);
  void EnterCell(int col, int row);
  // Makes row the calculator row without moving the grid's cursor, as a
  // restored calculation puts it back where it was; a number being typed is
  // finished first.
  void SetCurRow(int row);
  // Whether the grid's own text editor may open on the current cell.
  bool GridEditing() const { return FGridEditing; }
  void SetGridEditing(bool on) { FGridEditing = on; }
  TapeSelection& Selection() { return FSel; }
  const TapeSelection& Selection() const { return FSel; }
  // While an in-place editor covers a calculator cell, the cell shows this
  // text instead of its own (the label's sign, or nothing).
  void SetCalcCellOverride(int row, const QString& text);
  void ClearCalcCellOverride();
  // Every cell may look different (selection changes and the like).
  void RepaintAll() { emit cellsChanged(0, RowCount() - 1); }
  void GoToRow(int row);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int row);
  int VisibleRows() const { return FVisibleRows; }
  // The view reports how many data rows fit; the row count follows.
  void SetVisibleRows(int rows);
  // Width of column 0 in digit widths for the current row count.
  int RowNumberDigits() const;

  // ---- Document state -----------------------------------------------------
  TCellMode CellMode() const { return FCellMode; }
  void SetCellMode(TCellMode mode) { FCellMode = mode; }
  TDocState DocState() const { return FDocState; }
  void SetDocState(TDocState state);
  // The tape holds changes no file has: changed, or in text entry that
  // returns to changed.
  bool Unsaved() const {
    return FDocState == TDocState::dsChanged ||
           (FDocState == TDocState::dsTextEntry && FSavedDocState == TDocState::dsChanged);
  }
  // Ends text entry. The window's editors hold text the tape does not have
  // yet: the hook set here hands it over (and closes them) first, so that
  // whoever acts on the tape next sees what the user typed.
  void LeaveTextEntry();
  // Ends text entry after the editor has gone on its own (its text taken
  // over or given up): the state before it comes back.
  void EndTextEntry();
  void SetTextEntryTakeOver(std::function<void()> takeOver) { FTakeOver = std::move(takeOver); }
  // An open text editor's text differs from what it started with: the first
  // such change after a save marks the document changed, and text entry goes
  // on with "changed" as the state to return to.
  void TextEntryChanged();
  QString Title() const { return FTitle; }
  QString StatusText(int panel) const { return FStatus[panel]; }
  const QString& FileName() const { return FFileName; }
  // Binds the tape to a new name after it was written there (save as); the
  // title follows at once.
  void SetFileName(const QString& path);

  // ---- Number and command entry on the calculator row ----------------------
  // Keys and commands typed on the tape. Each acts on FCurRow and only in the
  // calculator cell mode; while an in-place editor is open the caller hands
  // digits and commands to the editor instead. Refusals are information
  // messages and change nothing.
  const QString& Typed() const { return FTyped; }
  int TypedLen() const { return FTypedLen; }
  bool TypedPoint() const { return FTypedPoint; }
  void EnterDigit(QChar c);
  void EnterZeros(const QString& zeros);
  void EnterPercent();
  bool PutCommand(int code, const QString& label);
  void PutCommandAndCalc(int code, const QString& label);
  void MemoryRecall();
  // Tags of the memory, percent and zero commands (ActMMKey).
  void MMKey(int tag);
  // A menu or keypad key named by the first character of its caption.
  void SoftKey(QChar c);
  void SignChange();
  // Backspace on the calculator row. True when the row has nothing left to
  // take back and the delete command should run on the cell instead.
  bool Bsp();
  bool BackspaceTyping();
  void ReopenNumber();
  void ClearTyping();
  void FinishTyping();
  void CommitTyping();
  void CommitAndRecalc();
  // End and Home in the grid.
  void KeyEnd();
  void KeyHome();

  // ---- Engine -------------------------------------------------------------
  // Walks the tape (WalkTape), then shows the errors it met, memory in status
  // panel 3, and marks the answers it changed.
  void Recalc();
  void ShowMemory();
  long double Mem() const { return FMem; }
  bool MemUsed() const { return FMemUsed; }
  int CalcError() const { return FCalcError; }

  // ---- Answers an edit changed ---------------------------------------------
  // A recalculation after an edit marks the rows whose answer now shows
  // otherwise (another number, failed, or no longer failed), so that the window
  // can point at effects further down the tape. Not marked: rows that showed no
  // answer before (rows just typed), rows the edit itself gave an answer
  // command, and whatever a loaded or replaced calculation brings. Marks gather
  // over the recalculations of one user action, each row compared with what it
  // showed before the first of them, and stay until ClearAnswerMarks.
  bool AnswerChanged(int row) const;
  int ChangedAnswerCount() const { return FAnswerMarks.Count(); }
  // The first marked row below `row`, or the first of all after the last one;
  // 0 when nothing is marked.
  int NextChangedAnswer(int row) const;
  // The user's next key or click: marks and notice go (the marked rows are
  // announced through cellsChanged).
  void ClearAnswerMarks();
  // Status panel 1's short notice of how many answers changed; empty when
  // there is none. The window shows it in place of StatusText(1) for a moment.
  const QString& AnswerNotice() const { return FAnswerNotice; }
  void EndAnswerNotice();
  // Calculator rows from `from` down were moved by `by` rows (cells inserted or
  // deleted): their marks follow them, the marks of rows written over go.
  void MoveAnswerMarks(int from, int by);

  // ---- Decimal processing -------------------------------------------------
  // Rebuilds the rule table from the setting in force and writes status panel 4.
  void ApplyDecimalCode();
  const TRoundRules& Rules() const { return FRules; }
  DecimalSettings& Decimal() { return FDecimal; }

  // ---- Memo pane ----------------------------------------------------------
  const QStringList& MemoLines() const { return FMemoLines; }
  // An empty pane has no lines, though a text editor reports one empty line
  // for it (and files written by older versions hold that line).
  void SetMemoLines(const QStringList& lines);
  static QStringList PaneLines(const QStringList& lines) {
    return lines.size() == 1 && lines.front().isEmpty() ? QStringList() : lines;
  }

  // ---- Files --------------------------------------------------------------
  void SetLauncher(InstanceLauncher* launcher) { FLauncher = launcher; }
  enum class TOpenResult {
    Opened,     // the file is now the document
    Unchanged,  // it already was the document
    Refused,    // in use, not a calculation file or unreadable: reported
    HandedOver, // the tape is named or changed: a second copy opens it
  };
  TOpenResult OpenCalcFile(const QString& path);
  // Reads a calculation file into the tape without holding it, as the batch
  // tool looks at a file: a file a window holds may be read, a read-only one
  // too. Never hands over to a second copy on an untitled, unchanged tape.
  TOpenResult ReadCalcFile(const QString& path);
  // The whole calculation as the file's bytes (the typed number is finished
  // first).
  QByteArray BuildCalcFile();
  // The same bytes without touching the tape: the number being typed is
  // written as finishing it would write it, but stays typed. Answers below it
  // are the ones last worked out; reading the file works them out again.
  // pending: a memo cell's text an open editor holds, written in its place.
  QByteArray CalcFileSnapshot(const TPendingCell* pending = nullptr) const;
  // What CalcFileSnapshot writes, taken now; its Bytes() are the same bytes.
  TCalcFileSource CalcFileSource(const TPendingCell* pending = nullptr) const;
  // Writes the calculation to path, replacing it atomically, and holds the new
  // file open as the document file. Refused when another copy holds the file at
  // path (the document's own hold does not count). False after a failure
  // already reported.
  bool WriteCalcFile(const QString& path);
  // Whether the document's name still leads to the file it holds; another
  // program may have replaced or removed it since it was opened or saved.
  DocFile::TPathCheck CheckDocFile() const;
  void PrepareTape(int rowCount);
  void FinishTapeLoad(const QString& source);
  bool HasDocFile() const { return FDocFile.IsOpen(); }
  void CloseDocFile() { FDocFile.Close(); }
  // Where the file commands ask their questions.
  MessageSink& Messages() const { return FMessages; }

signals:
  void titleChanged(const QString& title);
  void statusTextChanged(int panel, const QString& text);
  // Cell texts of the rows first..last may have changed (all columns).
  void cellsChanged(int firstRow, int lastRow);
  void rowCountChanged(int count);
  void currentCellChanged(int col, int row);
  void topRowChanged(int row);
  void memoPaneChanged();
  void answerNoticeChanged(const QString& notice);
  // A file was opened into the tape: put it at the head of the recent files.
  void fileOpened(const QString& path);

private:
  // Fills the tape from a file's bytes; file becomes the document file.
  TOpenResult LoadCalcFile(const QString& path, QByteArray bytes, DocFile file);
  // SetRowFromText for a number the file's text holds.
  void SetRowFromView(QStringView label, QStringView number, int row);
  QString CalcCellText(int row) const;
  // The typed number's value as finishing it gives it (unreadable: 0).
  long double TypedValue() const;
  void AppendCalcCellText(int row, QString& out) const;
  void SetStatus(int panel, const QString& text);
  void ShowCalcError(int error);
  void RecalcTape(bool markAnswers);
  void FinishAnswerMarks(int lastWalked, std::size_t carried);
  void SetAnswerNotice(const QString& notice);

  MessageSink& FMessages;
  DecimalSettings& FDecimal;
  InstanceLauncher* FLauncher = nullptr;

  TapeSelection FSel{*this, FMessages};
  TapeCells FCells;
  TRowList& FRows = FCells.Rows;
  TMemoColumn& FLeft = FCells.Left;   // memo cells of column 1
  TMemoColumn& FRight = FCells.Right; // memo cells of column 3
  QStringList FMemoLines;

  std::array<int, 3> FLastRow{0, 0, 0};
  int FCurRow = 1;
  int FCurCol = 2;
  int FCurCellRow = 1;
  int FTopRow = 1;
  int FVisibleRows = 0;
  int FPreparedRows = 0;
  bool FGridEditing = false;
  int FOverrideRow = 0; // 0 = no calculator cell is covered
  QString FOverrideText;
  bool FFilling = false; // between PrepareTape and FinishTapeLoad

  TTypedNumber FTyping;
  // Its fields under the names the rest of the document reads them by.
  const QString& FTyped = FTyping.Text;
  const int& FTypedLen = FTyping.Len;
  const bool& FTypedPoint = FTyping.Point;

  TCellMode FCellMode = TCellMode::cmCalcCell;
  TCellMode FSavedCellMode = TCellMode::cmCalcCell;
  TDocState FDocState = TDocState::dsSaved;
  TDocState FSavedDocState = TDocState::dsSaved;
  std::function<void()> FTakeOver;
  bool FTakingOver = false;

  long double FMem = 0;
  bool FMemUsed = false;
  int FCalcError = ceNone;
  TRoundRules FRules{};

  TAnswerMarks FAnswerMarks;
  // Rows given an answer command by SetRowFromText since the last walk.
  int FWrittenFirst = INT_MAX;
  int FWrittenLast = 0;
  QString FAnswerNotice;

  QString FFileName;
  DocFile FDocFile;
  QString FTitle;
  std::array<QString, 5> FStatus; // panels 1..4 (index 0 unused)
};

} // namespace quorvin
