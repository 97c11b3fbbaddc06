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
  ceOverflow = 2,   // the running value went beyond 10^15
  ceTooWide = 4,    // a value to show is 10^11 or more
  ceNegativeRoot = 5,
  ceReported = 9,   // an error has been shown in this recalculation
};

// The exact label texts.
namespace labels {
inline const QString Open = QStringLiteral("\u3000");   // full-width space
inline const QString Add = QStringLiteral("\uFF0B");    // ＋
inline const QString Sub = QStringLiteral("\uFF0D");    // －
inline const QString Mul = QStringLiteral("\u00D7");    // ×
inline const QString Div = QStringLiteral("\u00F7");    // ÷
inline const QString Equal = QStringLiteral("\uFF1D");  // ＝
inline const QString EqualPct = QStringLiteral("=(%)");
inline const QString Sqrt = QStringLiteral("\u221A");   // √
inline const QString MemWrite = QStringLiteral("MW");
inline const QString MemClear = QStringLiteral("MC");
inline const QString MemAdd = QStringLiteral("M+");
inline const QString MemSub = QStringLiteral("M-");
inline const QString MemRecall = QStringLiteral("\u3000MR");
} // namespace labels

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
inline constexpr long double kTapeNumberLimit = 100000000000.0L; // 10^11
inline constexpr long double kRunningLimit = 1000000000000000.0L; // 10^15

inline constexpr int kHelpCalcError = 455;

} // namespace quorvin
