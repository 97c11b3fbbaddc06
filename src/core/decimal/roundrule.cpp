/*
 * Turns the nine-digit decimal code into a table of rounding rules, applies a rule to a value, and
 * gives the texts that describe the rules. Each code digit d from 1 to F becomes Scale 10^((d-1)
 * mod 5) with Mode (d-1)/5, and a 0 digit means no rule. RoundByRule rounds the decimal that
 * ShownDecimal gives for the value, not its binary form, and returns unchanged any value it cannot
 * handle.
 */
#include "core/decimal/roundrule.h"

#include "core/decimal/showndecimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvin {

namespace {

int HexValue(QChar ch) {
  const char16_t c = ch.unicode();
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  return -1;
}

// Scale 100 gives place 3; scale 0 or 1 gives place 1, and the place never passes 5.
int PlaceOfScale(qint32 scale) {
  int place = 1;
  for (qint32 s = 1; s < scale && place < 5; s *= 10)
    ++place;
  return place;
}

// Place 3 gives two question marks, place 1 shows no decimals, and place 6 means no rule is set.
QString Wildcards(const TRoundRules& rules) {
  const int m = SmallestPlace(rules);
  if (m == 1)
    return QStringLiteral("＝ *. ");
  if (m >= 6)
    return QStringLiteral("＝ *.*");
  return QStringLiteral("＝ *.") + QString(m - 1, QLatin1Char('?'));
}

} // namespace

long double RoundByRule(const TRoundRule& rule, long double x) {
  // The decimals the rule keeps: its scale is 10^keep.
  int keep = 0;
  while (keep < 9 && kPow10U[keep] < std::uint64_t(std::max(rule.Scale, 0)))
    ++keep;
  // Scale 100 gives keep 2; scale 50 also stops at keep 2, but 100 differs from 50, so x comes
  // back unrounded.
  if (rule.Scale <= 0 || kPow10U[keep] != std::uint64_t(rule.Scale))
    return x;
  if (rule.Mode != rmTruncate && rule.Mode != rmHalfUp && rule.Mode != rmRoundUp)
    return x;
  // The rule acts on the decimal the tape shows, never on the binary value
  // behind it: 0.265 is held a hair below 0.265 and must still round to 0.27,
  // 12.000000004 is shown so and must round up to 13, and noise below the
  // ninth decimal (0.1 + 0.2 - 0.3) is not shown and moves nothing.
  TShownDecimal shown;
  if (!ShownDecimal(x, shown))
    return x; // 2^63 or more: no 64-bit whole number
  std::uint64_t whole;
  if (shown.Decimals <= keep) {
    whole = shown.Digits; // nothing to round: the shown number itself
    // 1.5 with keep 2 becomes 150; a product past the signed 64-bit range leaves x unrounded.
    if (whole > std::uint64_t(INT64_MAX) / kPow10U[keep - shown.Decimals])
      return x;
    whole *= kPow10U[keep - shown.Decimals];
  } else {
    // For 0.265 with keep 2: Digits 265, Decimals 3, unit 10, whole 26, dropped 5; half-up makes
    // 27, giving 0.27. Rounding acts on the magnitude, so -0.265 gives -0.27.
    const std::uint64_t unit = kPow10U[shown.Decimals - keep];
    whole = shown.Digits / unit;
    const std::uint64_t dropped = shown.Digits % unit;
    switch (rule.Mode) {
    case rmHalfUp: whole += dropped >= unit / 2 ? 1 : 0; break;             // halves away from zero
    case rmRoundUp: whole += dropped > 0 && !shown.Negative ? 1 : 0; break; // toward +infinity
    default: break; // truncation toward zero
    }
  }
  if (whole > std::uint64_t(INT64_MAX))
    return x;
  const long double magnitude = static_cast<long double>(whole) / kPow10[keep];
  // A result rounded to zero is +0, never -0.
  return shown.Negative && whole != 0 ? -magnitude : magnitude;
}

bool IsValidDecimalCode(const QString& code) {
  if (code.size() != kRuleCount)
    return false;
  for (const QChar ch : code)
    if (HexValue(ch) < 0)
      return false;
  return true;
}

QString RepairDecimalCode(const QString& code) {
  if (IsValidDecimalCode(code))
    return code.toUpper();
  // " 1g2 " becomes "1g2", then "102", then "102000000"; a code that is already valid is only
  // upper-cased.
  QString result = code.trimmed().left(kRuleCount);
  for (QChar& ch : result)
    ch = HexValue(ch) < 0 ? QLatin1Char('0') : ch.toUpper();
  return result.leftJustified(kRuleCount, QLatin1Char('0'));
}

void RulesFromCode(const QString& code, TRoundRules& rules) {
  static constexpr qint32 kScales[5] = {1, 10, 100, 1000, 10000};
  const QString c = RepairDecimalCode(code);
  for (int i = 1; i <= kRuleCount; ++i) {
    const int digit = HexValue(c.at(i - 1));
    if (digit < 1) {
      rules[i].Scale = 0;
      continue;
    }
    // For digit C (12), (12-1) mod 5 = 1 gives Scale 10, and (12-1)/5 = 2 gives rmRoundUp.
    rules[i].Scale = kScales[(digit - 1) % 5];
    rules[i].Mode = (digit - 1) / 5;
  }
}

int SmallestPlace(const TRoundRules& rules) {
  int m = 6;
  for (int i = 1; i <= kRuleCount; ++i)
    if (rules[i].Scale > 0)
      m = std::min(m, PlaceOfScale(rules[i].Scale));
  return m;
}

QString DecimalSummary(const TRoundRules& rules) {
  return QLatin1Char('(') + Wildcards(rules) + QLatin1Char(')');
}

QString AnswerImage(const TRoundRules& rules) {
  return Wildcards(rules);
}

const QStringList& RulePickList() {
  // The list is built once, on the first call. Entry 0 stands for code 0; the loops put mode
  // outside and place inside, so entry d has the mode and place that RulesFromCode gives digit d.
  static const QStringList list = [] {
    QStringList texts{QStringLiteral(" ----------------")};
    const QString modes[3] = {QStringLiteral("切り捨て"), QStringLiteral("四捨五入"),
                              QStringLiteral("切り上げ")};
    for (const QString& mode : modes)
      for (int p = 1; p <= 5; ++p)
        texts << QStringLiteral(" 小数第") + QChar(u'０' + p) + QStringLiteral("位を、") + mode;
    return texts;
  }();
  return list;
}

QString RuleName(int index) {
  static const char16_t* const kNames[kRuleCount + 1] = {
      u"", u"＝", u"Ｍ＋", u"Ｍ－", u"ＭＷ", u"＋n%", u"－n%", u"　n%", u"＝(%)", u"√"};
  // Index 0 and riNone give an empty text.
  if (!IsRuleIndex(index))
    return QString();
  return QString::fromUtf16(kNames[index]);
}

} // namespace quorvin
