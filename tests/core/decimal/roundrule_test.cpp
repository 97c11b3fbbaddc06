/*
 * Tests how nine-character rounding codes become rules and how RoundByRule applies one rule to a
 * long double. RulesFromCode fills rules indexed from 1, each with a Scale and a Mode, where Scale
 * 0 means no rounding. RuleOfDigit builds a rule through RulesFromCode, so every rounding case
 * also exercises the code reader. The parametrised tables compare results exactly against values
 * read from decimal text. They cover binary near-misses, noise past the ninth decimal and the
 * 64-bit limit. Further tests check odd rules and non-finite input, code validity and repair, the
 * summary and answer image, the pick list texts and the rule names.
 */
#include "core/decimal/roundrule.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvin {
namespace {

// Both inputs and expected values go through this one reader, so each expected value is the same
// long double a file's text would give. That is what lets the tests compare with EXPECT_EQ instead
// of a tolerance.
long double Num(const char* text) {
  return std::strtold(text, nullptr);
}

// The rule a single code digit gives, as the tape builds it from a nine-digit code.
TRoundRule RuleOfDigit(char digit) {
  // Starts from a value-initialised array, because RulesFromCode overwrites a mode only where a
  // digit is not '0'. Example: '7' gives "700000000", and rules[1] then has Scale 10 in half-up
  // mode.
  TRoundRules rules{};
  RulesFromCode(QString(QLatin1Char(digit)) + QStringLiteral("00000000"), rules);
  // Rules are indexed 1..kRuleCount, so index 1 is the first code character.
  return rules[1];
}

// name becomes the gtest test name through the generator lambda, so it must be a unique identifier
// made of letters, digits and underscores.
struct RoundCase {
  const char* name;
  char digit;
  const char* x;
  const char* expected;
};

// gtest prints the parameter with this on failure; printing only the name keeps the output to the
// case that failed.
void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << c.name;
}

class RoundByRuleTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundByRuleTest, GivesTheRoundedValue) {
  const RoundCase& c = GetParam();
  const long double got = RoundByRule(RuleOfDigit(c.digit), Num(c.x));
  // Exact: the result is a 64-bit whole number divided by a power of ten, the
  // nearest long double to the decimal, exactly what strtold reads.
  EXPECT_EQ(got, Num(c.expected)) << "digit " << c.digit << " x " << c.x << " got "
                                  << static_cast<double>(got);
}

const RoundCase kRoundCases[] = {
    {"TruncateWholePositive", '1', "12.99", "12"},
    {"TruncateWholeNegative", '1', "-12.99", "-12"},
    {"HalfUpWholePositive", '6', "12.99", "13"},
    {"HalfUpWholeNegative", '6', "-12.99", "-13"},
    {"RoundUpWholePositive", 'B', "12.99", "13"},
    {"RoundUpWholeNegativeGoesTowardPlusInfinity", 'B', "-12.99", "-12"},
    {"TruncateOneDecimal115", '2', "1.15", "1.1"},
    {"TruncateOneDecimal119", '2', "1.19", "1.1"},
    {"HalfUpOneDecimal", '7', "1.25", "1.3"},
    {"HalfUpOneDecimalNegativeAwayFromZero", '7', "-1.25", "-1.3"},
    {"HalfUpHalfGoesUp", '6', "2.5", "3"},
    {"HalfUpNegativeHalfGoesDown", '6', "-2.5", "-3"},
    {"HalfUpBelowHalf", '6', "2.4999", "2"},
    {"RoundUpOneDecimal", 'C', "1.21", "1.3"},
    {"RoundUpOneDecimalNegative", 'C', "-1.25", "-1.2"},
    {"TruncateKeepsFourDecimals", '5', "0.123456", "0.1234"},
    {"RoundUpLargeWhole", 'B', "3000000000.5", "3000000001"},
    {"LowerCaseDigitReadsAsUpper", 'c', "1.21", "1.3"},
    // x × scale misses the whole number by a hair; the value must stay as it is.
    {"TruncateTwoDecimalsKeeps115", '3', "1.15", "1.15"},
    {"TruncateTwoDecimalsKeepsNegative115", '3', "-1.15", "-1.15"},
    {"TruncateKeepsNegativeWhole", '1', "-12", "-12"},
    {"TruncateKeepsPositiveWhole", '1', "12", "12"},
    {"RoundUpTwoDecimalsKeeps015", 'D', "0.15", "0.15"},
    {"RoundUpTwoDecimalsKeeps060", 'D', "0.6", "0.6"},
    {"RoundUpTwoDecimalsNegativeKeeps", 'D', "-0.15", "-0.15"},
    {"RoundUpJustAboveWholeStillRoundsUp", 'B', "12.000001", "13"},
    {"TruncateJustBelowWholeStillTruncates", '1', "12.999999", "12"},
    {"ZeroStaysZero", '8', "0", "0"},
    // 2^62 + 0.5 still fits 64-bit whole numbers; the tape shows it with 15
    // significant digits, and that is the number rounded.
    {"TruncateBelowTheLimit", '1', "4611686018427387904.5", "4611686018427390000"},
    {"RoundUpBelowTheLimit", 'B', "4611686018427387904.5", "4611686018427390000"},
    {"HalfUpBelowTheLimitNegative", '6', "-4611686018427387904.5", "-4611686018427390000"},
    // From 2^63 on there is no 64-bit whole number: the value comes back as it was.
    {"TruncateAtTheLimitUnrounded", '1', "9223372036854775808", "9223372036854775808"},
    {"HalfUpNegativeAtTheLimitUnrounded", '6', "-9223372036854775808", "-9223372036854775808"},
    {"ScaledPastTheLimitUnrounded", '5', "1000000000000000.5", "1000000000000000.5"},
    {"RoundUpScaledPastTheLimitUnrounded", 'F', "-1000000000000000.5", "-1000000000000000.5"},
    {"NoRuleLeavesValue", '0', "1.23456789", "1.23456789"},
};

// The lambda turns each case's name into the test name, so a failure points at the table row by
// name.
INSTANTIATE_TEST_SUITE_P(Cases, RoundByRuleTest, testing::ValuesIn(kRoundCases),
                         [](const testing::TestParamInfo<RoundCase>& info) {
                           return std::string(info.param.name);
                         });

// One value rounded by all fifteen rule digits: 1..5 truncate, 6..A round half
// away from zero, B..F round up, each keeping 0..4 decimals.
struct ShownRoundRow {
  // Shown in test output through PrintTo and used as the test name.
  const char* name;
  // Held as a long double already, so a row can carry the result of arithmetic as well as a value
  // read from text.
  long double x;
  // One expected text per entry of kDigits, in the same order: digits 1..5, then 6..A, then B..F.
  std::array<const char*, 15> expected;
};

void PrintTo(const ShownRoundRow& r, std::ostream* os) {
  *os << r.name;
}

class RoundsTheShownDecimal : public testing::TestWithParam<ShownRoundRow> {};

TEST_P(RoundsTheShownDecimal, InEveryModeAndPlace) {
  const ShownRoundRow& r = GetParam();
  // Fifteen rule digits plus the terminating NUL; the loop reads only the first fifteen.
  static const char kDigits[] = "123456789ABCDEF";
  for (int i = 0; i < 15; ++i) {
    const long double got = RoundByRule(RuleOfDigit(kDigits[i]), r.x);
    EXPECT_EQ(got, Num(r.expected[size_t(i)]))
        << "digit " << kDigits[i] << " gives " << static_cast<double>(got) << ", not "
        << r.expected[size_t(i)];
    // EXPECT_EQ counts -0 as equal to 0, so this separate check is what rejects a negative zero.
    // Such a zero could come from a small negative value like -0.15 truncated to zero decimals.
    EXPECT_FALSE(std::signbit(got) && got == 0) << "digit " << kDigits[i] << " gives -0";
  }
}

// Values as the tape holds them: read from decimal text (a hair off the
// decimal in binary) or left by arithmetic.
const ShownRoundRow kShownRoundRows[] = {
    {"ExactHalfAtTheThirdPlace",
     Num("0.265"),
     {"0", "0.2", "0.26", "0.265", "0.265", "0", "0.3", "0.27", "0.265", "0.265", "1", "0.3",
      "0.27", "0.265", "0.265"}},
    {"NegativeExactHalfAtTheThirdPlace",
     Num("-0.265"),
     {"0", "-0.2", "-0.26", "-0.265", "-0.265", "0", "-0.3", "-0.27", "-0.265", "-0.265", "0",
      "-0.2", "-0.26", "-0.265", "-0.265"}},
    {"ExactHalfAtTheFifthPlace",
     Num("1.0035"),
     {"1", "1", "1", "1.003", "1.0035", "1", "1", "1", "1.004", "1.0035", "2", "1.1", "1.01",
      "1.004", "1.0035"}},
    {"NegativeExactHalfAtTheFifthPlace",
     Num("-1.0035"),
     {"-1", "-1", "-1", "-1.003", "-1.0035", "-1", "-1", "-1", "-1.004", "-1.0035", "-1", "-1",
      "-1", "-1.003", "-1.0035"}},
    {"HalfAtTheFirstPlace",
     Num("2.5"),
     {"2", "2.5", "2.5", "2.5", "2.5", "3", "2.5", "2.5", "2.5", "2.5", "3", "2.5", "2.5", "2.5",
      "2.5"}},
    {"NegativeHalfAtTheFirstPlace",
     Num("-2.5"),
     {"-2", "-2.5", "-2.5", "-2.5", "-2.5", "-3", "-2.5", "-2.5", "-2.5", "-2.5", "-2", "-2.5",
      "-2.5", "-2.5", "-2.5"}},
    {"HeldBelowItsDecimal",
     Num("1.15"),
     {"1", "1.1", "1.15", "1.15", "1.15", "1", "1.2", "1.15", "1.15", "1.15", "2", "1.2", "1.15",
      "1.15", "1.15"}},
    {"NegativeHeldBelowItsDecimal",
     Num("-1.15"),
     {"-1", "-1.1", "-1.15", "-1.15", "-1.15", "-1", "-1.2", "-1.15", "-1.15", "-1.15", "-1",
      "-1.1", "-1.15", "-1.15", "-1.15"}},
    {"HeldAboveItsDecimal",
     Num("0.15"),
     {"0", "0.1", "0.15", "0.15", "0.15", "0", "0.2", "0.15", "0.15", "0.15", "1", "0.2", "0.15",
      "0.15", "0.15"}},
    {"NegativeHeldAboveItsDecimal",
     Num("-0.15"),
     {"0", "-0.1", "-0.15", "-0.15", "-0.15", "0", "-0.2", "-0.15", "-0.15", "-0.15", "0", "-0.1",
      "-0.15", "-0.15", "-0.15"}},
    {"WholeNumberStaysItself",
     Num("12"),
     {"12", "12", "12", "12", "12", "12", "12", "12", "12", "12", "12", "12", "12", "12", "12"}},
    {"NegativeWholeNumberStaysItself",
     Num("-12"),
     {"-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12",
      "-12", "-12"}},
    {"ShownNinthDecimalAboveAWholeNumber",
     Num("12.000000004"),
     {"12", "12", "12", "12", "12", "12", "12", "12", "12", "12", "13", "12.1", "12.01", "12.001",
      "12.0001"}},
    {"NegativeShownNinthDecimalAboveAWholeNumber",
     Num("-12.000000004"),
     {"-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12", "-12",
      "-12", "-12"}},
    {"ShownNinthDecimalBelowAWholeNumber",
     Num("12.999999996"),
     {"12", "12.9", "12.99", "12.999", "12.9999", "13", "13", "13", "13", "13", "13", "13", "13",
      "13", "13"}},
    {"NegativeShownNinthDecimalBelowAWholeNumber",
     Num("-12.999999996"),
     {"-12", "-12.9", "-12.99", "-12.999", "-12.9999", "-13", "-13", "-13", "-13", "-13", "-12",
      "-12.9", "-12.99", "-12.999", "-12.9999"}},
    {"NoiseBelowTheNinthDecimal",
     0.1L + 0.2L - 0.3L,
     {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"NegativeNoiseBelowTheNinthDecimal",
     0.3L - 0.2L - 0.1L,
     {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    {"ProductShownAsAHalf",
     Num("0.265") * 100,
     {"26", "26.5", "26.5", "26.5", "26.5", "27", "26.5", "26.5", "26.5", "26.5", "27", "26.5",
      "26.5", "26.5", "26.5"}},
    {"ProductShownAsAWholeNumber",
     Num("8853246.6") * 100,
     {"885324660", "885324660", "885324660", "885324660", "885324660", "885324660", "885324660",
      "885324660", "885324660", "885324660", "885324660", "885324660", "885324660", "885324660",
      "885324660"}},
    {"QuotientCutAfterTheNinthDecimal",
     2.0L / 3.0L,
     {"0", "0.6", "0.66", "0.666", "0.6666", "1", "0.7", "0.67", "0.667", "0.6667", "1", "0.7",
      "0.67", "0.667", "0.6667"}},
};

// Same naming scheme as the first suite: each row's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Table, RoundsTheShownDecimal, testing::ValuesIn(kShownRoundRows),
                         [](const testing::TestParamInfo<ShownRoundRow>& info) {
                           return std::string(info.param.name);
                         });

// Covers a thousand halves at the third place, both signs, under one rule.
TEST(RoundByRule, HalvesAtTheThirdPlaceGoAwayFromZero) {
  // Every x.xx5 from 0.005 to 9.995, read from its text as a file gives it.
  const TRoundRule halfUp = RuleOfDigit('8');
  // k counts thousandths and steps by ten from 5, so its last digit is always 5.
  for (int k = 5; k < 10000; k += 10) {
    // Adding 1000 and dropping the leading '1' pads the fraction to three digits. Example: k =
    // 1005 gives "1" + "." + "005" = "1.005".
    const std::string text =
        std::to_string(k / 1000) + "." + std::to_string(1000 + k % 1000).substr(1);
    // Same padding on k + 5, keeping two digits. For k = 1005 this gives 1010, so up is "1.01".
    const std::string up =
        std::to_string((k + 5) / 1000) + "." + std::to_string(1000 + (k + 5) % 1000).substr(1, 2);
    EXPECT_EQ(RoundByRule(halfUp, Num(text.c_str())), Num(up.c_str())) << text;
    EXPECT_EQ(RoundByRule(halfUp, -Num(text.c_str())), -Num(up.c_str())) << "-" << text;
  }
}

// Rules the code reader never produces, plus NaN and infinities, must leave the value untouched.
TEST(RoundByRule, OddRulesAndNonFiniteValuesComeBackUnchanged) {
  const long double x = Num("1.23456");
  // Scale 0 is the "no rule" value that digit '0' gives.
  EXPECT_EQ(RoundByRule(TRoundRule{0, rmHalfUp}, x), x);
  EXPECT_EQ(RoundByRule(TRoundRule{-10, rmHalfUp}, x), x);
  // Modes 3 and -1 lie outside the three modes; the pick list test indexes a three-entry array by
  // Mode.
  EXPECT_EQ(RoundByRule(TRoundRule{10, 3}, x), x);
  EXPECT_EQ(RoundByRule(TRoundRule{10, -1}, x), x);
  EXPECT_EQ(RoundByRule(TRoundRule{20, rmHalfUp}, x), x); // no power of ten

  const long double inf = std::numeric_limits<long double>::infinity();
  // Scale 100 is a valid scale, so only the non-finite input can be what leaves these values
  // alone.
  for (const qint32 mode : {rmTruncate, rmHalfUp, rmRoundUp}) {
    const TRoundRule rule{100, mode};
    // NaN never compares equal, even to itself, so isnan checks it instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(RoundByRule(rule, std::numeric_limits<long double>::quiet_NaN())));
    EXPECT_EQ(RoundByRule(rule, inf), inf);
    EXPECT_EQ(RoundByRule(rule, -inf), -inf);
  }
}

// Places every digit, lower-case 'a' and 'f' included, at each of the nine positions and checks
// the other rules stay empty.
TEST(RulesFromCode, EveryDigitGivesItsPlaceAndMode) {
  struct Expect {
    QChar digit;
    qint32 scale;
    qint32 mode;
  };
  const Expect table[] = {
      {u'1', 1, rmTruncate},    {u'2', 10, rmTruncate},    {u'3', 100, rmTruncate},
      {u'4', 1000, rmTruncate}, {u'5', 10000, rmTruncate}, {u'6', 1, rmHalfUp},
      {u'7', 10, rmHalfUp},     {u'8', 100, rmHalfUp},     {u'9', 1000, rmHalfUp},
      {u'A', 10000, rmHalfUp},  {u'B', 1, rmRoundUp},      {u'C', 10, rmRoundUp},
      {u'D', 100, rmRoundUp},   {u'E', 1000, rmRoundUp},   {u'F', 10000, rmRoundUp},
      {u'a', 10000, rmHalfUp},  {u'f', 10000, rmRoundUp},
  };
  for (const Expect& e : table) {
    for (int position = 1; position <= kRuleCount; ++position) {
      // The test relies on every character of kNoRoundingCode giving Scale 0, which the loop below
      // asserts.
      QString code = kNoRoundingCode;
      // Code characters are indexed from 0 while rules are indexed from 1, hence position - 1.
      code[position - 1] = e.digit;
      TRoundRules rules{};
      RulesFromCode(code, rules);
      for (int i = 1; i <= kRuleCount; ++i) {
        SCOPED_TRACE(code.toStdString() + " rule " + std::to_string(i));
        EXPECT_EQ(rules[i].Scale, i == position ? e.scale : 0);
        // The mode is checked only at the placed digit, because a '0' digit leaves the mode as it
        // was.
        if (i == position) {
          EXPECT_EQ(rules[i].Mode, e.mode);
        }
      }
    }
  }
}

// RulesFromCode writes into the caller's array: '0' sets Scale 0 but does not reset Mode. A caller
// that needs clean modes must pass a fresh array.
TEST(RulesFromCode, DigitZeroClearsTheScaleButKeepsTheOldMode) {
  TRoundRules rules{};
  RulesFromCode(QStringLiteral("BBBBBBBBB"), rules);
  RulesFromCode(QStringLiteral("0B0000000"), rules);
  EXPECT_EQ(rules[1].Scale, 0);
  EXPECT_EQ(rules[1].Mode, rmRoundUp);
  // 'B' keeps zero decimals, which is Scale 1.
  EXPECT_EQ(rules[2].Scale, 1);
  EXPECT_EQ(rules[9].Scale, 0);
}

// Short or empty codes still set every one of the nine rules, with missing characters read as "no
// rule".
TEST(RulesFromCode, BadCodesAreRepairedNotTrusted) {
  TRoundRules rules{};
  RulesFromCode(QStringLiteral("7"), rules); // too short: the rest is "no rule"
  EXPECT_EQ(rules[1].Scale, 10);
  for (int i = 2; i <= kRuleCount; ++i)
    EXPECT_EQ(rules[i].Scale, 0);
  RulesFromCode(QString(), rules);
  for (int i = 1; i <= kRuleCount; ++i)
    EXPECT_EQ(rules[i].Scale, 0);
}

// Lower-case hex digits count as valid, and repair turns them to upper case. Repair pads to nine
// characters with '0' and cuts longer codes to nine. It turns other characters into '0', and that
// includes full-width digits and '-'. The outer blanks of " 00001b000 " do not become '0': the
// result is "00001B000".
TEST(DecimalCode, ValidityAndRepair) {
  struct Case {
    QString input;
    bool valid;
    QString repaired;
  };
  const Case table[] = {
      {QStringLiteral("00001B000"), true, QStringLiteral("00001B000")},
      {QStringLiteral("00001b000"), true, QStringLiteral("00001B000")},
      {QStringLiteral("FEDCBA987"), true, QStringLiteral("FEDCBA987")},
      {QString(), false, QStringLiteral("000000000")},
      {QStringLiteral("123"), false, QStringLiteral("123000000")},
      {QStringLiteral("1234567890AB"), false, QStringLiteral("123456789")},
      {QStringLiteral("00001G00x"), false, QStringLiteral("000010000")},
      {QStringLiteral(" 00001b000 "), false, QStringLiteral("00001B000")},
      {QStringLiteral("0000１0000"), false, QStringLiteral("000000000")}, // full-width 1
      {QStringLiteral("あいうえおかきくけ"), false, QStringLiteral("000000000")},
      {QStringLiteral("-1"), false, QStringLiteral("010000000")},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.input.toStdString());
    EXPECT_EQ(IsValidDecimalCode(c.input), c.valid);
    EXPECT_EQ(RepairDecimalCode(c.input), c.repaired);
    // Whatever the input, the repaired code must pass the validity check.
    EXPECT_TRUE(IsValidDecimalCode(RepairDecimalCode(c.input)));
  }
}

TEST(DecimalSummary, ShowsTheFewestDecimalsOfAnyRule) {
  struct Case {
    const char* code;
    int place;
    QString summary;
    QString image;
  };
  const Case table[] = {
      {"000000000", 6, QStringLiteral("(＝ *.*)"), QStringLiteral("＝ *.*")},
      {"00001B000", 1, QStringLiteral("(＝ *. )"), QStringLiteral("＝ *. ")},
      {"0000002A0", 2, QStringLiteral("(＝ *.?)"), QStringLiteral("＝ *.?")},
      {"300000000", 3, QStringLiteral("(＝ *.?\?)"), QStringLiteral("＝ *.??")},
      {"0000000E0", 4, QStringLiteral("(＝ *.??\?)"), QStringLiteral("＝ *.???")},
      {"00000000F", 5, QStringLiteral("(＝ *.???\?)"), QStringLiteral("＝ *.????")},
      {"5A5A5A5A5", 5, QStringLiteral("(＝ *.???\?)"), QStringLiteral("＝ *.????")},
      {"F0000000B", 1, QStringLiteral("(＝ *. )"), QStringLiteral("＝ *. ")},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.code);
    TRoundRules rules{};
    // QLatin1String is enough here because every code in this table is ASCII.
    RulesFromCode(QLatin1String(c.code), rules);
    EXPECT_EQ(SmallestPlace(rules), c.place);
    EXPECT_EQ(DecimalSummary(rules), c.summary);
    EXPECT_EQ(AnswerImage(rules), c.image);
  }
}

// Entry 0 is the "no rule" line and entries 1..15 follow the hex digit of each code.
TEST(RulePickList, NamesEveryCodeByPlaceAndMode) {
  const QStringList& list = RulePickList();
  ASSERT_EQ(list.size(), 16);
  EXPECT_EQ(list[0], QStringLiteral(" ----------------"));
  EXPECT_EQ(list[1], QStringLiteral(" 小数第１位を、切り捨て"));
  EXPECT_EQ(list[5], QStringLiteral(" 小数第５位を、切り捨て"));
  EXPECT_EQ(list[8], QStringLiteral(" 小数第３位を、四捨五入"));
  EXPECT_EQ(list[11], QStringLiteral(" 小数第１位を、切り上げ"));
  EXPECT_EQ(list[15], QStringLiteral(" 小数第５位を、切り上げ"));
  // Every text names the place and mode the code actually gets.
  const QString modes[3] = {QStringLiteral("切り捨て"), QStringLiteral("四捨五入"),
                            QStringLiteral("切り上げ")};
  for (int code = 1; code <= 15; ++code) {
    TRoundRules rules{};
    // QString::number(code, 16) writes 10..15 as lower-case 'a'..'f', which RulesFromCode reads as
    // upper case.
    RulesFromCode(QString::number(code, 16) + QStringLiteral("00000000"), rules);
    // Full-width digits are consecutive from U+FF10, so adding the place gives its full-width
    // digit. Example: code 8 keeps two decimals, so the place is 3 and the digit is '３', matching
    // list[8].
    const QString place = QString(QChar(u'０' + SmallestPlace(rules)));
    EXPECT_EQ(list[code],
              QStringLiteral(" 小数第") + place + QStringLiteral("位を、") + modes[rules[1].Mode])
        << code;
  }
}

// Rule 1 is '＝', and the names follow the order of rules 1..kRuleCount.
TEST(RuleName, NamesTheNineRoundedCommands) {
  const QString names[] = {QStringLiteral("＝"),   QStringLiteral("Ｍ＋"),  QStringLiteral("Ｍ－"),
                           QStringLiteral("ＭＷ"), QStringLiteral("＋n%"),  QStringLiteral("－n%"),
                           QStringLiteral("　n%"), QStringLiteral("＝(%)"), QStringLiteral("√")};
  for (int i = 1; i <= kRuleCount; ++i)
    EXPECT_EQ(RuleName(i), names[i - 1]) << i;
  // Index 0 and kNoRule both lie outside 1..kRuleCount, so both give an empty name.
  EXPECT_TRUE(RuleName(0).isEmpty());
  EXPECT_TRUE(RuleName(kNoRule).isEmpty());
}

} // namespace
} // namespace quorvin
