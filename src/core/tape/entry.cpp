// Typing numbers and commands on the calculator row, as on an adding machine:
// digits build the typed number, a command finishes it and goes onto the next
// row, and every command that gives an answer recalculates the tape.
#include "core/tape/tapedocument.h"

#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <cstdio>

namespace quorvin {

namespace {

inline constexpr int kMaxTyped = 11;

// A value written with at most `decimals` decimals, rounded, no trailing zeros
// and no separators (the patterns "0.####" and "0.#########").
QString ShortNumber(long double value, int decimals) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
  QString s = QString::fromLatin1(buf);
  if (s.contains(u'.')) {
    while (s.endsWith(u'0'))
      s.chop(1);
    if (s.endsWith(u'.'))
      s.chop(1);
  }
  if (s == u"-0")
    s = QStringLiteral("0");
  return s;
}

// A typed number text rounded half away from zero at `decimals` places, in
// decimal so that 2.55555 gives 2.5556 as typed (its binary value lies below).
QString RoundTyped(const QString& typed, int decimals) {
  QString s = typed;
  const bool negative = s.startsWith(u'-');
  if (negative)
    s.remove(0, 1);
  if (s.startsWith(u'.'))
    s.prepend(u'0');
  qsizetype point = s.indexOf(u'.');
  if (point < 0) {
    s += u'.';
    point = s.size() - 1;
  }
  const qsizetype keep = point + 1 + decimals;
  bool carry = s.size() > keep && s.at(keep) >= u'5';
  s.truncate(std::min(s.size(), keep));
  for (qsizetype i = s.size() - 1; carry && i >= 0; --i) {
    if (s.at(i) == u'.')
      continue;
    if (s.at(i) == u'9') {
      s[i] = u'0';
    } else {
      s[i] = QChar(s.at(i).unicode() + 1);
      carry = false;
    }
  }
  if (carry)
    s.prepend(u'1');
  while (s.endsWith(u'0') && s.contains(u'.'))
    s.chop(1);
  if (s.endsWith(u'.'))
    s.chop(1);
  if (s.isEmpty())
    s = QStringLiteral("0");
  return negative && s != u"0" ? u'-' + s : s;
}

} // namespace

void TapeDocument::ClearTyping() {
  FTyped.clear();
  FTypedLen = 0;
  FTypedPoint = false;
}

long double TapeDocument::TypedValue() const {
  long double v = 0;
  if (!ReadDecimal(FTyped, v))
    v = 0;
  return v;
}

void TapeDocument::FinishTyping() {
  TCalcRow& rec = FRows.Rec(FCurRow);
  rec.Cmd = NumberRowOf(rec.Cmd);
  rec.Value = TypedValue();
  ClearTyping();
  ShowRowValue(FCurRow);
  emit cellsChanged(FCurRow, FCurRow);
}

void TapeDocument::CommitTyping() {
  if (FTypedLen <= 0)
    return;
  FinishTyping();
  if (FCurRow < FLastRow[1])
    Recalc();
}

void TapeDocument::CommitAndRecalc() {
  if (FTypedLen > 0)
    FinishTyping();
  if (FLastRow[1] > 0) {
    Recalc();
    SetDocState(TDocState::dsChanged);
  }
}

void TapeDocument::ReopenNumber() {
  TCalcRow& rec = FRows.Rec(FCurRow);
  FTyped = ShortNumber(rec.Value, 9);
  FTypedPoint = FTyped.contains(u'.');
  FTypedLen = static_cast<int>(FTyped.size());
  rec.Cmd = OperatorOfNumberRow(rec.Cmd);
  rec.TextLen = 0;
  rec.IntLen = 0;
  SetDocState(TDocState::dsChanged);
  emit cellsChanged(FCurRow, FCurRow);
}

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
  if (FTypedLen == 0 && rec.TextLen == 0) {
    if (rec.Cmd == cmdOpen)
      PutCommand(cmdOpen, labels::Open);
    FTyped = point ? QStringLiteral("0.") : QString(c);
    FTypedLen = static_cast<int>(FTyped.size());
    FTypedPoint = point;
    emit cellsChanged(FCurRow, FCurRow);
    SetDocState(TDocState::dsChanged);
    return;
  }
  if (IsNumberRow(rec.Cmd)) {
    ReopenNumber();
    if (point && FTypedPoint)
      return;
  }
  if (FTyped == u"0") {
    if (point)
      FTyped = QStringLiteral("0.");
    else if (c != u'0')
      FTyped = QString(c);
  } else if (FTypedLen < kMaxTyped) {
    FTyped += c; // a twelfth character is ignored without a message
  }
  FTypedLen = static_cast<int>(FTyped.size());
  // The point counts only once it is really in the text.
  FTypedPoint = FTyped.contains(u'.');
  emit cellsChanged(FCurRow, FCurRow);
}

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
  if (FTypedLen < kMaxTyped) {
    FTyped += zeros;
    if (FTyped.size() > kMaxTyped)
      FTyped.truncate(kMaxTyped);
    FTypedLen = static_cast<int>(FTyped.size());
    emit cellsChanged(FCurRow, FCurRow);
  }
}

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
  const QString t = RoundTyped(FTyped, 4);
  const int code = PercentRowOf(FRows.Rec(FCurRow).Cmd);
  ClearTyping();
  PutCommandAndCalc(code, FRows.Label(FCurRow) + t + u'%');
}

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

void TapeDocument::PutCommandAndCalc(int code, const QString& label) {
  if (PutCommand(code, label)) {
    Recalc();
    GoToRow(FCurRow + 1);
  }
}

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
    const qsizetype op = QStringLiteral("＋－×÷").indexOf(c);
    if (op >= 0)
      PutCommand(static_cast<int>(op) + 1, QString(c));
  }
}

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
  if (FTyped == u"0")
    return;
  if (FTypedLen > 1 && FTyped.startsWith(u'-')) {
    FTyped.remove(0, 1);
  } else if (FTypedLen >= 1 && FTypedLen < kMaxTyped) {
    FTyped.prepend(u'-');
  } else if (FTypedLen == kMaxTyped) {
    FMessages.ShowMsg(
        {TMsgKind::mkInformation, texts::SignTooLong, texts::kHelpSignTooLong, mbOK | mbHelp});
    return;
  } else {
    return; // a reopened number longer than eleven characters stays as it is
  }
  FTypedLen = static_cast<int>(FTyped.size());
  emit cellsChanged(FCurRow, FCurRow);
}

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
  FTyped.chop(1);
  FTypedLen = static_cast<int>(FTyped.size());
  FTypedPoint = FTyped.contains(u'.');
  emit cellsChanged(FCurRow, FCurRow);
  return true;
}

void TapeDocument::KeyEnd() {
  CommitTyping();
  const int last = FLastRow[1];
  SetTopRow(std::max(last - FVisibleRows + 2, 1));
  GoToRow(last + 1);
}

void TapeDocument::KeyHome() {
  CommitTyping();
  SetTopRow(1);
  GoToRow(1);
}

} // namespace quorvin
