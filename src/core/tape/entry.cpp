// Typing numbers and commands on the calculator row, as on an adding machine:
// digits build the typed number, a command finishes it and goes onto the next
// row, and every command that gives an answer recalculates the tape.
#include "core/tape/tapedocument.h"

#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

namespace quorvin {

void TapeDocument::ClearTyping() {
  FTyping.Clear();
}

long double TapeDocument::TypedValue() const {
  return FTyping.Value();
}

// Turns the row into its number-row form, stores the typed value and clears the typing; the
// callers decide whether to recalculate afterwards.
void TapeDocument::FinishTyping() {
  TCalcRow& rec = FRows.Rec(FCurRow);
  rec.Cmd = NumberRowOf(rec.Cmd);
  rec.Value = TypedValue();
  ClearTyping();
  ShowRowValue(FCurRow);
  emit cellsChanged(FCurRow, FCurRow);
}

// Nothing typed means nothing to finish. Recalculation follows only when rows below the current
// one exist, since those rows depend on this number.
void TapeDocument::CommitTyping() {
  if (FTypedLen <= 0)
    return;
  FinishTyping();
  if (FCurRow < FLastRow[1])
    Recalc();
}

// Unlike CommitTyping, this recalculates and marks the document changed even with nothing typed,
// as long as the tape holds at least one row.
void TapeDocument::CommitAndRecalc() {
  if (FTypedLen > 0)
    FinishTyping();
  if (FLastRow[1] > 0) {
    Recalc();
    SetDocState(TDocState::dsChanged);
  }
}

// Moves the stored value back into the typing and returns the row to its operator form. Zeroing
// TextLen and IntLen makes the row count as having no text while the number is retyped.
void TapeDocument::ReopenNumber() {
  TCalcRow& rec = FRows.Rec(FCurRow);
  FTyping.Reopen(rec.Value);
  rec.Cmd = OperatorOfNumberRow(rec.Cmd);
  rec.TextLen = 0;
  rec.IntLen = 0;
  SetDocState(TDocState::dsChanged);
  emit cellsChanged(FCurRow, FCurRow);
}

// Refused outside the calculator cell, and with a message on rows already past the number stage. A
// second decimal point is dropped.
void TapeDocument::EnterDigit(QChar c) {
  if (FCellMode != TCellMode::cmCalcCell)
    return;
  TCalcRow& rec = FRows.Rec(FCurRow);
  if (IsPastNumberRow(rec.Cmd)) {
    FMessages.ShowMsg(
        {TMsgKind::mkInformation, texts::DigitNotTyped, texts::kHelpDigitNotTyped, mbOK | mbHelp});
    return;
  }
  const bool point = c == u'.';
  if (point && FTypedPoint)
    return;
  // The first character on an empty row: an open row first gets the open label through PutCommand,
  // then typing starts.
  if (FTypedLen == 0 && rec.TextLen == 0) {
    if (rec.Cmd == cmdOpen)
      PutCommand(cmdOpen, labels::Open);
    FTyping.Start(c);
    emit cellsChanged(FCurRow, FCurRow);
    SetDocState(TDocState::dsChanged);
    return;
  }
  // A finished number row is reopened so that the digit is appended. The reopened number may
  // already hold a point, so the test is made again.
  if (IsNumberRow(rec.Cmd)) {
    ReopenNumber();
    if (point && FTypedPoint)
      return;
  }
  FTyping.Add(c);
  emit cellsChanged(FCurRow, FCurRow);
}

// A typed lone "0" takes no more zeros. With nothing typed, "00" or "000" enters a single zero
// through EnterDigit, so the row starts as it would with any first digit.
void TapeDocument::EnterZeros(const QString& zeros) {
  if (FCellMode != TCellMode::cmCalcCell || IsPastNumberRow(FRows.Rec(FCurRow).Cmd) ||
      FTyped == u"0")
    return;
  const int cmd = FRows.Rec(FCurRow).Cmd;
  if (IsNumberRow(cmd))
    ReopenNumber();
  if (FTypedLen == 0) {
    EnterDigit(u'0');
    return;
  }
  if (FTyping.AddZeros(zeros))
    emit cellsChanged(FCurRow, FCurRow);
}

// Refused on × and ÷ rows, since there is no percent command for them. A start, add or subtract
// number row is reopened so its number becomes the percentage.
void TapeDocument::EnterPercent() {
  if (FCellMode != TCellMode::cmCalcCell)
    return;
  const QString label = FRows.Label(FCurRow);
  if (label == labels::Mul || label == labels::Div) {
    FMessages.ShowMsg({TMsgKind::mkInformation, texts::PercentOnMulDiv, texts::kHelpPercentOnMulDiv,
                       mbOK | mbHelp});
    return;
  }
  const int cmd = FRows.Rec(FCurRow).Cmd;
  if (cmd == cmdStartNum || cmd == cmdAddNum || cmd == cmdSubNum)
    ReopenNumber();
  if (FTypedLen == 0)
    return;
  // The new label is the old label followed by the typed text and "%".
  const QString t = FTyping.PercentText();
  const int code = PercentRowOf(FRows.Rec(FCurRow).Cmd);
  ClearTyping();
  PutCommandAndCalc(code, FRows.Label(FCurRow) + t + u'%');
}

// Returns false outside the calculator cell. It also returns false when, after moving past a row
// that has text, the next row has text as well.
bool TapeDocument::PutCommand(int code, const QString& label) {
  if (FCellMode != TCellMode::cmCalcCell)
    return false;
  if (FTypedLen > 0) {
    FinishTyping();
    if (FCurRow < FLastRow[1])
      Recalc();
  }
  if (FRows.Rec(FCurRow).TextLen > 0)
    GoToRow(FCurRow + 1);
  TCalcRow& rec = FRows.Rec(FCurRow);
  if (rec.TextLen > 0)
    return false;
  // MW and MC set M for the rows below: an operator put in their place changes
  // those rows at once (a command that gives an answer recalculates anyway).
  const bool memoryReplaced =
      (rec.Cmd == cmdMemWrite || rec.Cmd == cmdMemClear) && IsWaitingOperator(code);
  FRows.SetLabel(FCurRow, label);
  rec.Cmd = code;
  rec.Failed = false;
  SetLabelWidth();
  // A command below the last row extends the tape and makes sure rows exist after it.
  if (FCurRow > FLastRow[1]) {
    FLastRow[1] = FCurRow;
    EnsureRows(0);
  }
  emit cellsChanged(FCurRow, FCurRow);
  if (memoryReplaced)
    Recalc();
  SetDocState(TDocState::dsChanged);
  return true;
}

// Recalculates and moves to the next row only when the command was placed.
void TapeDocument::PutCommandAndCalc(int code, const QString& label) {
  if (PutCommand(code, label)) {
    Recalc();
    GoToRow(FCurRow + 1);
  }
}

// Needs nothing typed and a row not past the waiting-operator stage. On an open row plain MR is
// placed; otherwise "MR" is appended to the operator's label, so "＋" becomes "＋MR".
void TapeDocument::MemoryRecall() {
  if (FCellMode != TCellMode::cmCalcCell)
    return;
  const int cmd = FRows.Rec(FCurRow).Cmd;
  if (FTypedLen > 0 || IsPastWaitingOperator(cmd)) {
    FMessages.ShowMsg(
        {TMsgKind::mkInformation, texts::RecallNeedsEmpty, texts::kHelpRecall, mbOK | mbHelp});
    return;
  }
  if (cmd == cmdOpen)
    PutCommandAndCalc(cmdMemRecall, labels::MemRecall);
  else
    PutCommandAndCalc(MemoryRecallOf(cmd), FRows.Label(FCurRow) + QStringLiteral("MR"));
}

// Tags are command codes, plus 100 and 1000 for the "00" and "000" keys; unknown tags do nothing.
void TapeDocument::MMKey(int tag) {
  switch (tag) {
  case cmdEqualPct: PutCommandAndCalc(cmdEqualPct, labels::EqualPct); break;
  case cmdSqrt: PutCommandAndCalc(cmdSqrt, labels::Sqrt); break;
  case cmdMemWrite: PutCommandAndCalc(cmdMemWrite, labels::MemWrite); break;
  case cmdMemClear: PutCommandAndCalc(cmdMemClear, labels::MemClear); break;
  case cmdMemAdd: PutCommandAndCalc(cmdMemAdd, labels::MemAdd); break;
  case cmdMemSub: PutCommandAndCalc(cmdMemSub, labels::MemSub); break;
  case cmdMemRecall: MemoryRecall(); break;
  case cmdPct: EnterPercent(); break;
  case 100: EnterZeros(QStringLiteral("00")); break;
  case 1000: EnterZeros(QStringLiteral("000")); break;
  default: break;
  }
}

void TapeDocument::SoftKey(QChar c) {
  if (c == u'.' || (c >= u'0' && c <= u'9')) {
    EnterDigit(c);
  } else if (c == labels::Equal.at(0)) {
    PutCommandAndCalc(cmdEqual, labels::Equal);
  } else {
    // An operator's code is its position in this string plus one, so ＋ gives 1 and ÷ gives 4.
    // Operators wait for a number, so no recalculation is done.
    const qsizetype op = QStringLiteral("＋－×÷").indexOf(c);
    if (op >= 0)
      PutCommand(static_cast<int>(op) + 1, QString(c));
  }
}

// Nothing happens on a row with nothing typed and no text. Rows from the equal command onward
// refuse with a message.
void TapeDocument::SignChange() {
  if (FCellMode != TCellMode::cmCalcCell)
    return;
  const TCalcRow& rec = FRows.Rec(FCurRow);
  if (FTypedLen == 0 && rec.TextLen == 0)
    return;
  if (IsCommandFromEqual(rec.Cmd)) {
    FMessages.ShowMsg(
        {TMsgKind::mkInformation, texts::SignNotTyped, texts::kHelpSignNotTyped, mbOK | mbHelp});
    return;
  }
  if (IsNumberRow(rec.Cmd))
    ReopenNumber();
  switch (FTyping.ChangeSign()) {
  case TTypedNumber::TSignResult::Changed: emit cellsChanged(FCurRow, FCurRow); break;
  case TTypedNumber::TSignResult::TooLong:
    FMessages.ShowMsg(
        {TMsgKind::mkInformation, texts::SignTooLong, texts::kHelpSignTooLong, mbOK | mbHelp});
    break;
  case TTypedNumber::TSignResult::Unchanged: break;
  }
}

// Number rows are reopened and lose their last character, giving false. True means typing took no
// character here and the row is a waiting operator with nothing typed, an answer, an MR or a
// percent row.
bool TapeDocument::Bsp() {
  const int cmd = FRows.Rec(FCurRow).Cmd;
  if (IsNumberRow(cmd)) {
    ReopenNumber();
    BackspaceTyping();
    SetDocState(TDocState::dsChanged);
    return false;
  }
  if (IsWaitingOperator(cmd))
    return !BackspaceTyping();
  return IsAnswerRow(cmd) || IsMemoryRecall(cmd) || IsPercentRow(cmd);
}

// Removing the last typed character empties the typing. An open row left empty is cleared, and if
// it was the last row the last row is sought again.
bool TapeDocument::BackspaceTyping() {
  if (FTypedLen == 0)
    return false;
  if (FTypedLen == 1) {
    ClearTyping();
    if (FRows.Rec(FCurRow).Cmd == cmdOpen) {
      ClearCalcRow(FCurRow);
      if (FCurRow == FLastRow[1])
        FindLastRow(2, 0);
    }
    // The row has no number now; one reopened for typing still counted below.
    if (FCurRow < FLastRow[1])
      Recalc();
    emit cellsChanged(FCurRow, FCurRow);
    SetDocState(TDocState::dsChanged);
    return true;
  }
  FTyping.Chop();
  emit cellsChanged(FCurRow, FCurRow);
  return true;
}

// Puts the last row near the bottom of the view. With last row 30 and 20 visible rows, row 12 goes
// on top and the cursor goes to row 31.
void TapeDocument::KeyEnd() {
  CommitTyping();
  const int last = FLastRow[1];
  SetTopRow(std::max(last - FVisibleRows + 2, 1));
  GoToRow(last + 1);
}

// The typed number is committed first so that it is not lost on leaving the row.
void TapeDocument::KeyHome() {
  CommitTyping();
  SetTopRow(1);
  GoToRow(1);
}

} // namespace quorvin
