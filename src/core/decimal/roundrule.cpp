#include "core/decimal/roundrule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvin {

namespace {

// Answers are long doubles computed from decimal text, so x × scale lands a few
// units in the last place beside the whole number it stands for (1.15 × 100 gives
// 114.999…). Half a hundred-millionth of a unit is far above that noise and far
// below anything a user types, so a value that close to a whole number counts as it.
constexpr long double kNudge = 5e-9L;

// 2^63: the first magnitude a signed 64-bit whole number cannot hold.
constexpr long double kInt64Limit = 9223372036854775808.0L;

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

int PlaceOfScale(qint32 scale) {
  int place = 1;
  for (qint32 s = 1; s < scale && place < 5; s *= 10)
    ++place;
  return place;
}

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
  if (rule.Scale <= 0)
    return x;
  const long double s = rule.Scale;
  const long double scaled = x * s;
  long double y;
  switch (rule.Mode) {
  case rmTruncate:
    // The nudge goes away from zero on both sides: added to a negative value it
    // would turn an exact -12 into -11.999999995 and truncation would give -11.
    y = x >= 0 ? scaled + kNudge : scaled - kNudge;
    break;
  case rmHalfUp:
    y = x >= 0 ? scaled + 0.5L : scaled - 0.5L;
    break;
  case rmRoundUp:
    // The same tolerance from the other side: 0.15 × 100 comes out a hair above
    // 15, and 0.15 rounded up at the third place must stay 0.15, not become 0.16.
    y = std::ceil(scaled - kNudge);
    break;
  default:
    return x;
  }
  // Not below 2^63 in magnitude (or NaN): no 64-bit whole number, leave x as it is.
  if (!(std::fabs(y) < kInt64Limit))
    return x;
  return static_cast<long double>(static_cast<std::int64_t>(y)) / s;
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

QString AnswerImage(const TRoundRules& rules) { return Wildcards(rules); }

const QStringList& RulePickList() {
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
  if (index < 1 || index > kRuleCount)
    return QString();
  return QString::fromUtf16(kNames[index]);
}

} // namespace quorvin
