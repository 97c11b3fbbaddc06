#pragma once
// Decimal-processing rules: one rule code (hex digit 0..F) for each of the nine
// commands that give an answer, written together as a nine-digit code such as
// "00001B000". A rule rounds at a decimal place in one of three modes. The tape
// keeps the rules as a TRoundRules table built from the code.

#include <QString>
#include <QStringList>

#include <array>

namespace quorvin {

// The rule indexes, one per command that gives an answer, in the code's
// digit order.
enum TRuleIndex : qint32 {
  riEqual = 1,    // ＝
  riMemAdd = 2,   // M+
  riMemSub = 3,   // M-
  riMemWrite = 4, // MW
  riAddPct = 5,   // ＋%
  riSubPct = 6,   // －%
  riPct = 7,      // %
  riEqualPct = 8, // =(%)
  riSqrt = 9,     // √
  riNone = 10,    // no rounding
};
inline constexpr int kRuleCount = riSqrt; // rule indexes 1..9
inline constexpr int kNoRule = riNone;    // rule index meaning "no rounding"
// Whether index names one of the nine rules (riNone does not).
constexpr bool IsRuleIndex(int index) {
  return index >= riEqual && index <= riSqrt;
}
inline const QString kNoRoundingCode = QStringLiteral("000000000");

enum TRoundMode : qint32 { rmTruncate = 0, rmHalfUp = 1, rmRoundUp = 2 };

struct TRoundRule {
  qint32 Scale = 0; // 10^(place-1); 0 = no rule
  qint32 Mode = 0;  // TRoundMode
};

// Index 0 is unused so that the rule index reads as in the design (1..9).
using TRoundRules = std::array<TRoundRule, kRuleCount + 1>;

// Rounds x by the rule: truncation toward zero, halves away from zero, round up
// toward +infinity. It rounds, exactly and in decimal, the number the tape shows
// for x (see ShownDecimal), so an exact half shown is a half and a shown digit is
// never overruled; the result is the long double nearest to the rounded decimal.
// A scaled value of magnitude 2^63 or more (no 64-bit whole number) comes back
// unrounded, as do rules whose Scale is not a power of ten and unknown modes.
long double RoundByRule(const TRoundRule& rule, long double x);

// True for exactly nine hexadecimal digits (either case).
bool IsValidDecimalCode(const QString& code);
// A usable code from any text: surrounding blanks dropped, upper case, every
// character that is not a hex digit becomes "0", cut or padded with "0" to nine
// characters.
QString RepairDecimalCode(const QString& code);

// Builds the table from a code (repaired first). A digit 0 sets Scale 0 and keeps
// that rule's old Mode, as the design does.
void RulesFromCode(const QString& code, TRoundRules& rules);

// The smallest place (1..5) among the set rules, or 6 when none is set.
int SmallestPlace(const TRoundRules& rules);
// Status panel summary: "(＝ *. )", "(＝ *.??)", "(＝ *.*)".
QString DecimalSummary(const TRoundRules& rules);
// The settings page's answer image: "＝ *. ", "＝ *.??", "＝ *.*".
QString AnswerImage(const TRoundRules& rules);

// The sixteen texts of the rule editor's pick list, index = rule code.
const QStringList& RulePickList();
// Names of the nine rounded commands, index 1..9 ("＝", "Ｍ＋", ... "√").
QString RuleName(int index);

} // namespace quorvin
