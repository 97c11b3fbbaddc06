/*
 * Reads a row label into its command code and the display width before its number: the first
 * character picks the command, then a "%", the label's length and its second character refine it.
 */
#include "core/tape/tapecommands.h"

namespace quorvin {

TRowLabel ReadRowLabel(QStringView label, bool hasNumber, int unknownCmd) {
  TRowLabel out;
  // The empty label and one whose first character names no command keep unknownCmd, with width 2.
  out.Cmd = unknownCmd;
  if (label.isEmpty())
    return out;
  const QChar first = label.at(0);
  if (first == labels::Open.at(0))
    out.Cmd = cmdOpen;
  else if (first == labels::Add.at(0))
    out.Cmd = cmdAdd;
  else if (first == labels::Sub.at(0))
    out.Cmd = cmdSub;
  else if (first == labels::Mul.at(0))
    out.Cmd = cmdMul;
  else if (first == labels::Div.at(0))
    out.Cmd = cmdDiv;
  else if (first == labels::Equal.at(0))
    out.Cmd = cmdEqual;
  else if (first == labels::Sqrt.at(0))
    out.Cmd = cmdSqrt;

  qsizetype pct = -1; // labels are a few characters: no search function
  for (qsizetype i = 0; i < label.size() && pct < 0; ++i)
    if (label[i] == u'%')
      pct = i;
  if (pct >= 0) {
    // "=(%)" is the only label with "%" at index 2 after "="; "＋5%" becomes PercentRowOf(cmdAdd) =
    // 41, width 3 + 1 = 4.
    if (pct == 2 && label.startsWith(u'=')) {
      out.Cmd = cmdEqualPct;
      out.LabelWidth = 4;
    } else {
      out.Cmd = PercentRowOf(out.Cmd);
      out.LabelWidth = static_cast<int>(label.size()) + 1;
    }
  } else if (label.size() == 1) {
    // A lone operator given a number is a number row (＋ gives 11); without one it stays waiting.
    if (hasNumber && IsWaitingOperator(out.Cmd))
      out.Cmd = NumberRowOf(out.Cmd);
  } else if (label.size() == 2) {
    switch (label.at(1).unicode()) {
    case u'+': out.Cmd = cmdMemAdd; break;
    case u'-': out.Cmd = cmdMemSub; break;
    case u'C': out.Cmd = cmdMemClear; break;
    case u'W': out.Cmd = cmdMemWrite; break;
    default: break;
    }
  } else if (label.size() == 3) {
    out.Cmd = MemoryRecallOf(out.Cmd);
    out.LabelWidth = 4;
  }
  return out;
}

} // namespace quorvin
