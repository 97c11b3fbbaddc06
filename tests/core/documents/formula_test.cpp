/*
 * Table-driven tests for two steps that go together: CleanFormula turns memo text into plain ASCII
 * arithmetic, and EvaluateFormula computes that arithmetic in long double. CleanFormula maps
 * full-width digits and signs, ×, ÷ and U+2212 to ASCII, and drops units, separators, blanks and
 * equals signs. EvaluateFormula returns whether it succeeded and writes 0 on failure. It gives ×
 * and ÷ precedence over + and −, allows one sign directly before a number, limits only the final
 * answer to a range, and rejects nesting deeper than kMaxFormulaNesting.
 */
#include "core/documents/formula.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvin {
using namespace Qt::StringLiterals;
namespace {

// Name doubles as the gtest test name through the lambda at the end of the instantiation, so it
// may hold only letters, digits and underscores.
struct CleanCase {
  const char* Name;
  QString Source;
  QString Cleaned;
};

// Found by gtest through argument-dependent lookup; printing only the name keeps failure messages
// readable instead of dumping the QString fields.
void PrintTo(const CleanCase& c, std::ostream* os) {
  *os << c.Name;
}

class CleanFormulaTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanFormulaTest, KeepsOnlyArithmetic) {
  EXPECT_EQ(CleanFormula(GetParam().Source), GetParam().Cleaned);
}

// Blanks are dropped, not kept as separators: in the tab case "1.5 ￥ x 2" loses the yen sign, the
// x and both blanks, so the digits join into "1.52".
INSTANTIATE_TEST_SUITE_P(
    Table, CleanFormulaTest,
    ::testing::Values(CleanCase{"UnitsDroppedAndTimesMapped", u"12円×3個＋500"_s, u"12*3+500"_s},
                      CleanCase{"SeparatorsAndEqualsDropped", u"1,000+250="_s, u"1000+250"_s},
                      CleanCase{"DivideSignMapped", u"10÷4"_s, u"10/4"_s},
                      CleanCase{"FullWidthDigitsSignsAndBlanks",
                                u"（１２．５　＋　３）＊２／４－１"_s, u"(12.5+3)*2/4-1"_s},
                      CleanCase{"FullWidthCommaAndEqualsDropped", u"１，２００＋３００＝"_s,
                                u"1200+300"_s},
                      CleanCase{"KatakanaUnitsDropped", u"5ダース×12本"_s, u"5*12"_s},
                      CleanCase{"MinusSignOfOtherSystemsMapped", u"100\u221230"_s, u"100-30"_s},
                      CleanCase{"TabsLettersAndYenDropped", u"\tabc 1.5 ￥ x 2\n"_s, u"1.52"_s},
                      CleanCase{"NothingLeft", u"合計です"_s, QString()}),
    [](const auto& info) { return std::string(info.param.Name); });

// Value is compared only when Ok is true; every failing case expects exactly 0 instead.
struct EvalCase {
  const char* Name;
  QString Text;
  bool Ok;
  long double Value;
};

void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.Name;
}

class EvaluateFormulaTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluateFormulaTest, GivesValueOrFails) {
  const EvalCase& c = GetParam();
  // The -999 starting value proves EvaluateFormula writes its result on both outcomes, since a
  // failure must overwrite it with 0.
  long double value = -999.0L;
  EXPECT_EQ(EvaluateFormula(c.Text, value), c.Ok);
  // Exact comparison: the answer is formatted to nine decimals later, and a
  // failure must leave exactly 0.
  EXPECT_EQ(value, c.Ok ? c.Value : 0.0L);
}

// Five thousand digits exceed the largest finite long double, so reading this number gives
// infinity.
const std::wstring kNines(5000, L'9');

// The limits are not symmetric: 1e11 is the highest answer accepted and -1e10 the lowest. 1e14
// appears as an intermediate value and still passes, because only the answer is checked.
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluateFormulaTest,
    ::testing::Values(EvalCase{"PlainSum", u"12*3+500"_s, true, 536.0L},
                      EvalCase{"ParenthesesFirst", u"(1+2)*(3+4)"_s, true, 21.0L},
                      EvalCase{"TimesBeforePlus", u"2+3*4"_s, true, 14.0L},
                      EvalCase{"MinusIsLeftToRight", u"8-3-2"_s, true, 3.0L},
                      EvalCase{"DivideIsLeftToRight", u"64/4/2"_s, true, 8.0L},
                      EvalCase{"DivisionGivesFraction", u"10/4"_s, true, 2.5L},
                      EvalCase{"OneThirdInExtendedPrecision", u"1/3"_s, true, 1.0L / 3.0L},
                      EvalCase{"DivisionByZeroFails", u"7/0"_s, false, 0},
                      EvalCase{"DivisionByComputedZeroFails", u"7/(2-2)"_s, false, 0},
                      EvalCase{"DivisionByZeroInsideALargerSumFails", u"1+7/0+1"_s, false, 0},
                      EvalCase{"MissingCloseParenthesisFails", u"((2)"_s, false, 0},
                      EvalCase{"EmptyParenthesesFail", u"()"_s, false, 0},
                      EvalCase{"LeadingMinusNegatesNumber", u"-5+2"_s, true, -3.0L},
                      EvalCase{"LeadingPlusAccepted", u"+5"_s, true, 5.0L},
                      EvalCase{"SignBeforeParenthesisFails", u"-(5)"_s, false, 0},
                      EvalCase{"NumberStartingWithPointFails", u".5"_s, false, 0},
                      EvalCase{"TrailingPointIsWholeNumber", u"5."_s, true, 5.0L},
                      EvalCase{"SignedNumberAfterTimes", u"2*-3"_s, true, -6.0L},
                      EvalCase{"SignedNumberAfterMinus", u"2--3"_s, true, 5.0L},
                      EvalCase{"DoubleSignFails", u"2+--3"_s, false, 0},
                      EvalCase{"NumberAfterParenthesisFails", u"(1+2)3"_s, false, 0},
                      EvalCase{"UnopenedParenthesisFails", u"1+2)"_s, false, 0},
                      EvalCase{"DanglingOperatorFails", u"1+"_s, false, 0},
                      EvalCase{"EmptyTextFails", QString(), false, 0},
                      EvalCase{"TrailingBlanksIgnored", u"1+2  "_s, true, 3.0L},
                      EvalCase{"LeadingBlankFails", u" 1+2"_s, false, 0},
                      EvalCase{"UpperLimitIncluded", u"100000000000"_s, true, 1e11L},
                      EvalCase{"AboveUpperLimitFails", u"100000000000.5"_s, false, 0},
                      EvalCase{"LowerLimitIncluded", u"-10000000000"_s, true, -1e10L},
                      EvalCase{"BelowLowerLimitFails", u"0-10000000001"_s, false, 0},
                      EvalCase{"OnlyTheAnswerIsLimited", u"100000000000000/1000"_s, true, 1e11L},
                      // Numbers of thousands of digits overflow to infinity; inf - inf and
                      // inf * 0 are NaN, which must not slip through the range check.
                      EvalCase{"InfinityMinusInfinityFails",
                               QString::fromStdWString(kNines + L"-" + kNines), false, 0},
                      EvalCase{"InfinityTimesZeroFails", QString::fromStdWString(kNines + L"*0"),
                               false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FormulaEvaluation, ReadsDigitsOneByOneInExtendedPrecision) {
  // Fractions are accumulated digit by digit with a factor of 0.1, not read with
  // a library conversion; the last bits of the answer depend on it.
  long double value = 0;
  // The expected value below repeats the same steps: start from 12, then factor 0.1 times digit 3,
  // then factor 0.01 (0.1 × 0.1) times digit 4. Comparing with == holds only if EvaluateFormula
  // accumulates in this order.
  ASSERT_TRUE(EvaluateFormula(u"12.34"_s, value));
  long double expected = 12.0L;
  long double f = 1.0L;
  f *= 0.1L;
  expected += f * 3;
  f *= 0.1L;
  expected += f * 4;
  EXPECT_EQ(value, expected);
  // This fails where long double is no wider than double, and the message names the format the
  // results depend on.
  EXPECT_NE(sizeof(long double), sizeof(double)) << "the tape needs the 80-bit format";
}

TEST(FormulaEvaluation, NestingIsLimitedWithoutExhaustingTheStack) {
  const auto nested = [](int depth) {
    // nested(2) gives "((1+1))"; depth counts the pairs of parentheses.
    return QString(depth, u'(') + u"1+1"_s + QString(depth, u')');
  };
  long double value = -1;
  EXPECT_TRUE(EvaluateFormula(nested(kMaxFormulaNesting), value));
  EXPECT_EQ(value, 2.0L);
  // One level past the limit already fails and resets the value. 100000 levels, balanced or only
  // opening, must fail as well, without running out of stack.
  EXPECT_FALSE(EvaluateFormula(nested(kMaxFormulaNesting + 1), value));
  EXPECT_EQ(value, 0.0L);
  EXPECT_FALSE(EvaluateFormula(nested(100000), value));
  EXPECT_FALSE(EvaluateFormula(QString(100000, u'('), value));
  EXPECT_EQ(value, 0.0L);
}

// The full path from memo text to answer: e.g. （２＋３）×４÷５ cleans to (2+3)*4/5, which gives 20/5 =
// 4.
TEST(FormulaEvaluation, CleanedMemoTextsGiveTheirAnswers) {
  long double value = 0;
  ASSERT_TRUE(EvaluateFormula(CleanFormula(u"12円×3個＋500"_s), value));
  EXPECT_EQ(value, 536.0L);
  ASSERT_TRUE(EvaluateFormula(CleanFormula(u"1,000+250="_s), value));
  EXPECT_EQ(value, 1250.0L);
  ASSERT_TRUE(EvaluateFormula(CleanFormula(u"（２＋３）×４÷５"_s), value));
  EXPECT_EQ(value, 4.0L);
}

} // namespace
} // namespace quorvin
