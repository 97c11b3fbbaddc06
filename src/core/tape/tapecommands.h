#pragma once
// The vocabulary of the tape: command codes of a calculator row and their
// labels, the cell mode, the document state and the engine's error codes.
// The numeric relations between codes carry meaning: a finished number adds 10
// to its operator, an MR row is its operator + 30, a percent row + 40.

#include <QString>

namespace quorvin {

enum TCalcCmd : qint32 {
  cmdOpen = 0,
  cmdAdd = 1,
  cmdSub = 2,
  cmdMul = 3,
  cmdDiv = 4,
  cmdStartNum = 10,
  cmdAddNum = 11,
  cmdSubNum = 12,
  cmdMulNum = 13,
  cmdDivNum = 14,
  cmdEqual = 20,
  cmdEqualPct = 21,
  cmdSqrt = 22,
  cmdMemWrite = 26,
  cmdMemClear = 27,
  cmdMemAdd = 28,
  cmdMemSub = 29,
  cmdMemRecall = 30,
  cmdAddMem = 31,
  cmdSubMem = 32,
  cmdMulMem = 33,
  cmdDivMem = 34,
  cmdPct = 40,
  cmdAddPct = 41,
  cmdSubPct = 42,
};

enum class TCellMode : quint8 { cmCalcCell = 0, cmMemoCell = 1, cmRange = 2, cmTextEntry = 3 };
enum class TDocState : quint8 { dsSaved = 0, dsChanged = 1, dsTextEntry = 2 };

enum TCalcError : qint32 {
  ceNone = 0,
  ceDivByZero = 1,
  ceOverflow = 2, // the running value went beyond 10^15
  ceTooWide = 4,  // a value to show is 10^11 or more
  ceNegativeRoot = 5,
  ceReported = 9, // an error has been shown in this recalculation
};

// The exact label texts.
namespace labels {
inline const QString Open = QStringLiteral("\u3000");  // full-width space
inline const QString Add = QStringLiteral("\uFF0B");   // ＋
inline const QString Sub = QStringLiteral("\uFF0D");   // －
inline const QString Mul = QStringLiteral("\u00D7");   // ×
inline const QString Div = QStringLiteral("\u00F7");   // ÷
inline const QString Equal = QStringLiteral("\uFF1D"); // ＝
inline const QString EqualPct = QStringLiteral("=(%)");
inline const QString Sqrt = QStringLiteral("\u221A"); // √
inline const QString MemWrite = QStringLiteral("MW");
inline const QString MemClear = QStringLiteral("MC");
inline const QString MemAdd = QStringLiteral("M+");
inline const QString MemSub = QStringLiteral("M-");
inline const QString MemRecall = QStringLiteral("\u3000MR");
} // namespace labels

// The code ranges. Every range check on a command code goes through these.
// ＋ － × ÷ or the blank start label waiting for their number (0..4).
constexpr bool IsWaitingOperator(int cmd) {
  return cmd >= cmdOpen && cmd <= cmdDiv;
}
// A finished number under its operator (10..14).
constexpr bool IsNumberRow(int cmd) {
  return cmd >= cmdStartNum && cmd <= cmdDivNum;
}
// A command of its own that needs no operator: ＝ =(%) √ MW MC M+ M- (20..29).
constexpr bool IsAnswerRow(int cmd) {
  return cmd >= cmdEqual && cmd <= cmdMemSub;
}
// MR, alone or after an operator (30..34).
constexpr bool IsMemoryRecall(int cmd) {
  return cmd >= cmdMemRecall && cmd <= cmdDivMem;
}
// A percentage row: "5%", "＋5%", "－5%" (40..42).
constexpr bool IsPercentRow(int cmd) {
  return cmd >= cmdPct && cmd <= cmdSubPct;
}
// Any code from ＝ on: the row shows what the engine works out, not a number typed.
constexpr bool IsCommandFromEqual(int cmd) {
  return cmd >= cmdEqual;
}
// The rows that read or set memory M: MW MC M+ M- and the MR rows (26..34).
constexpr bool UsesMemory(int cmd) {
  return cmd >= cmdMemWrite && cmd <= cmdDivMem;
}
// Codes that already hold more than their operator: anything past a number row.
constexpr bool IsPastNumberRow(int cmd) {
  return cmd > cmdDivNum;
}
// Any code but a waiting operator: something more than an operator is in the row.
constexpr bool IsPastWaitingOperator(int cmd) {
  return cmd > cmdDiv;
}
// A row that holds a value of its own, typed or worked out (10 and up).
constexpr bool HoldsValue(int cmd) {
  return cmd >= cmdStartNum;
}
// Every code a row can have that names a command (0..4, 10..14, 20..29, 30..34, 40..42).
constexpr bool IsKnownCode(int cmd) {
  return IsWaitingOperator(cmd) || IsNumberRow(cmd) || IsAnswerRow(cmd) || IsMemoryRecall(cmd) ||
         IsPercentRow(cmd);
}

// The operator 0..4 in front of a number, MR or percent row; 0 for any other code.
constexpr int OperatorOf(int cmd) {
  if (IsNumberRow(cmd))
    return cmd - cmdStartNum;
  if (IsMemoryRecall(cmd) || IsPercentRow(cmd))
    return cmd % 10;
  return cmdOpen;
}
// The code of a waiting operator's row once its number is finished, and back.
constexpr int NumberRowOf(int op) {
  return op + (cmdStartNum - cmdOpen);
}
constexpr int OperatorOfNumberRow(int cmd) {
  return cmd - (cmdStartNum - cmdOpen);
}
// The code of an operator's row once MR follows it ("＋MR").
constexpr int MemoryRecallOf(int op) {
  return op + (cmdMemRecall - cmdOpen);
}
// The code of an operator's row once a percentage follows it ("＋5%").
constexpr int PercentRowOf(int op) {
  return op + (cmdPct - cmdOpen);
}

// A row label read: the code it stands for and the display columns it takes
// before the number ("＋" 2, "　MR" and "=(%)" 4, "＋5%" its length + 1).
struct TRowLabel {
  qint32 Cmd = cmdOpen;
  qint32 LabelWidth = 2;
};
// hasNumber: the row's number is given, so a lone operator is a number row.
// A label whose first character names no command keeps `unknownCmd` as its
// operator (only a hand-edited file has one).
TRowLabel ReadRowLabel(QStringView label, bool hasNumber, int unknownCmd);

// Whether a row of this code has a number in its file line (and keeps one
// given with its label): not codes 0..4 (nothing typed yet), MW and MC.
constexpr bool CarriesNumber(int cmd) {
  return cmd >= 5 && cmd != cmdMemWrite && cmd != cmdMemClear;
}

// The sign label of operator code 0..4 ("　", "＋", "－", "×", "÷").
const QString& OperatorLabel(int op);

// The value a failed answer row holds and the running value goes on with after
// it went beyond 10^15. It is no mark: a failed row is told by its Failed flag,
// and 10^11 read from a file or computed is a number like any other (one too
// large to show).
inline constexpr long double kErrorSentinel = 100000000000.0L; // 10^11
// The least magnitude the tape cannot show (error ceTooWide).
inline constexpr long double kTapeNumberLimit = 100000000000.0L;  // 10^11
inline constexpr long double kRunningLimit = 1000000000000000.0L; // 10^15

inline constexpr int kHelpCalcError = 455;

} // namespace quorvin
