/*
 * Runs the tape calculator over table-driven tapes and checks each row's shown number, the error
 * messages raised and the memory panel text, then covers single behaviours in fixture tests. Each
 * EngineCase sets a decimal-processing code, feeds its rows through Calc and compares the number
 * part of every row against its expected text, where "?" marks a failed row. Messages are compared
 * as one ordered list. So an error that carries through later rows must appear once, while a
 * different later error appears again. The fixture tests look past the shown text at stored row
 * values, the Failed flag, the 80-bit arithmetic and memory after a pending error.
 */
#include "support/tapefixture.h"

#include "core/tape/tapetexts.h"

namespace quorvin::test {
namespace {

// One parameter row of the suite. rows and shown must have the same length, which the test asserts
// before comparing.
struct EngineCase {
  const char* name;
  const char* code; // decimal-processing code in force
  std::vector<RowTexts> rows;
  // Expected number part of each row's cell ("" = label only, "?" = failed).
  std::vector<QString> shown;
  QStringList messages;
  // Expected text of status panel 3. It is empty when memory is never touched, otherwise "M："
  // followed by the memory value, or "?" once an error has reached memory.
  QString panel3;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const EngineCase& c, std::ostream* os) {
  *os << c.name;
}

class Engine : public TapeFixture, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(Engine, WorksOutTheTape) {
  const EngineCase& c = GetParam();
  // The code is set before Calc so that rounding of answer rows follows it.
  SetCode(QString::fromUtf8(c.code));
  Calc(c.rows);
  // ASSERT rather than EXPECT, so a length mismatch stops the test before the loop asks for rows
  // the tape does not have.
  ASSERT_EQ(c.shown.size(), c.rows.size());
  for (size_t i = 0; i < c.shown.size(); ++i)
    EXPECT_EQ(Shown(static_cast<int>(i) + 1), c.shown[i]) << "row " << i + 1;
  EXPECT_EQ(MessageTexts(), c.messages);
  // Whatever its text, every message the tape raises must be an error with help context 455 and OK
  // plus Help buttons.
  for (const auto& m : msgs.Messages()) {
    EXPECT_EQ(m.HelpContext, 455);
    EXPECT_EQ(m.Kind, TMsgKind::mkError);
    EXPECT_EQ(m.Buttons, mbOK | mbHelp);
  }
  // Panel 3 is compared even when the expected text is empty, so cases that never use memory also
  // prove the panel stays blank.
  EXPECT_EQ(doc.StatusText(3), c.panel3);
}

// Expected messages come from the tape's own text table, so the cases never repeat the strings.
const QString kDiv0 = texts::ErrDivByZero;
const QString kOver = texts::ErrOverflow;
const QString kWide = texts::ErrTooWide;
const QString kRoot = texts::ErrNegativeRoot;

// Worked examples of how the cases read: 100 followed by ＋5% shows the percentage amount 5 on that
// row and 105 on ＝. With －5% the answer is 95, and a label-only 5% row leaves the answer 5. In
// "rounding of the answer carries on", 2.5 shows as 3 on ＝, and the following × 2 starts from that
// 3, giving 6. In "equal percent", 3 ÷ 8 = 0.375, shown as 37.5.
INSTANTIATE_TEST_SUITE_P(
    Examples, Engine,
    ::testing::Values(
        EngineCase{"plus five percent",
                   "000000000",
                   {{"　", "100"}, {"＋5%", ""}, {"＝", ""}},
                   {"100", "5", "105"},
                   {},
                   ""},
        EngineCase{"minus five percent",
                   "000000000",
                   {{"　", "100"}, {"－5%", ""}, {"＝", ""}},
                   {"100", "5", "95"},
                   {},
                   ""},
        EngineCase{"plain five percent",
                   "000000000",
                   {{"　", "100"}, {"　5%", ""}, {"＝", ""}},
                   {"100", "5", "5"},
                   {},
                   ""},
        EngineCase{"division by zero reported once",
                   "000000000",
                   {{"　", "10"}, {"÷", "0"}, {"＝", ""}, {"＝", ""}},
                   {"10", "0", "?", "?"},
                   {kDiv0},
                   ""},
        EngineCase{"division by zero with memory shows M?",
                   "000000000",
                   {{"　", "10"}, {"M+", ""}, {"÷", "0"}, {"＝", ""}},
                   {"10", "10", "0", "?"},
                   {kDiv0},
                   "M：?"},
        EngineCase{"square root cut after nine decimals",
                   "000000000",
                   {{"　", "2"}, {"√", ""}},
                   {"2", "1.414213562"},
                   {},
                   ""},
        EngineCase{
            "negative root", "000000000", {{"　", "-4"}, {"√", ""}}, {"-4", "?"}, {kRoot}, ""},
        EngineCase{"running value beyond ten to the fifteenth",
                   "000000000",
                   {{"　", "99999999999"}, {"×", "99999999999"}, {"＝", ""}},
                   {"99,999,999,999", "99,999,999,999", "?"},
                   {kOver},
                   ""},
        EngineCase{"answer too wide to show",
                   "000000000",
                   {{"　", "60000000000"}, {"＋", "50000000000"}, {"＝", ""}},
                   {"60,000,000,000", "50,000,000,000", "?"},
                   {kWide},
                   ""},
        EngineCase{"memory plus and recall",
                   "000000000",
                   {{"　", "5"},
                    {"M+", ""},
                    {"　", "3"},
                    {"M+", ""},
                    {"　MR", ""},
                    {"＋MR", ""},
                    {"＝", ""}},
                   {"5", "5", "3", "3", "8", "8", "16"},
                   {},
                   "M：8"},
        EngineCase{"memory write takes the row above",
                   "000000000",
                   {{"　", "7"}, {"MW", ""}, {"　MR", ""}},
                   {"7", "", "7"},
                   {},
                   "M：7"},
        EngineCase{"memory write after an answer takes the rounded answer",
                   "100000000",
                   {{"　", "7"}, {"÷", "2"}, {"＝", ""}, {"MW", ""}, {"　MR", ""}},
                   {"7", "2", "3", "", "3"},
                   {},
                   "M：3"},
        EngineCase{"memory clear between two M+",
                   "000000000",
                   {{"　", "5"}, {"M+", ""}, {"MC", ""}, {"　", "2"}, {"M+", ""}},
                   {"5", "5", "", "2", "2"},
                   {},
                   "M：2"},
        EngineCase{"second error: a later division by zero reports again",
                   "000000000",
                   {{"　", "-4"}, {"√", ""}, {"　", "1"}, {"＝", ""}, {"÷", "0"}, {"＝", ""}},
                   {"-4", "?", "1", "?", "0", "?"},
                   {kRoot, kDiv0},
                   ""},
        EngineCase{"empty tape", "000000000", {}, {}, {}, ""},
        EngineCase{"last row a number: no answer",
                   "000000000",
                   {{"　", "1"}, {"＋", "2"}},
                   {"1", "2"},
                   {},
                   ""},
        EngineCase{"equal percent multiplies by a hundred",
                   "000000000",
                   {{"　", "3"}, {"÷", "8"}, {"=(%)", ""}},
                   {"3", "8", "37.5"},
                   {},
                   ""},
        EngineCase{"rounding of the answer carries on",
                   "600000000",
                   {{"　", "2.5"}, {"＝", ""}, {"×", "2"}, {"＝", ""}},
                   {"2.5", "3", "2", "6"},
                   {},
                   ""},
        EngineCase{"accounting preset truncates plus percent and rounds up minus percent",
                   "00001B000",
                   {{"　", "999"}, {"＋8%", ""}, {"＝", ""}, {"－8%", ""}, {"＝", ""}},
                   {"999", "79", "1,078", "87", "991"},
                   {},
                   ""},
        EngineCase{"division by M zero",
                   "000000000",
                   {{"　", "4"}, {"÷MR", ""}, {"＝", ""}},
                   {"4", "?", "?"},
                   {kDiv0},
                   "M：?"},
        EngineCase{"unreadable percentage counts as zero",
                   "000000000",
                   {{"　", "100"}, {"＋x%", ""}, {"＝", ""}},
                   {"100", "0", "100"},
                   {},
                   ""},
        // Rounding acts on the decimal the tape shows, not on the binary value.
        EngineCase{"a shown half at the third place rounds away from zero",
                   "800000000",
                   {{"　", "0.265"},
                    {"＝", ""},
                    {"　", "1.045"},
                    {"＝", ""},
                    {"　", "1.175"},
                    {"＝", ""},
                    {"　", "-1.045"},
                    {"＝", ""}},
                   {"0.265", "0.27", "1.045", "1.05", "1.175", "1.18", "-1.045", "-1.05"},
                   {},
                   ""},
        EngineCase{"a product shown as a half rounds up",
                   "600000000",
                   {{"　", "0.265"}, {"×", "100"}, {"＝", ""}},
                   {"0.265", "100", "27"},
                   {},
                   ""},
        EngineCase{"round-up does not overrule a shown ninth decimal",
                   "B00000000",
                   {{"　", "12.000000004"}, {"＝", ""}},
                   {"12.000000004", "13"},
                   {},
                   ""},
        EngineCase{"truncation does not overrule a shown ninth decimal",
                   "100000000",
                   {{"　", "-12.999999996"}, {"＝", ""}},
                   {"-12.999999996", "-12"},
                   {},
                   ""},
        EngineCase{"noise below the ninth decimal moves nothing",
                   "B00000000",
                   {{"　", "0.1"}, {"＋", "0.2"}, {"－", "0.3"}, {"＝", ""}},
                   {"0.1", "0.2", "0.3", "0"},
                   {},
                   ""},
        EngineCase{"exact answers stay exact at large values",
                   "4DEE073E6",
                   {{"　", "8853246.6"}, {"M+", ""}, {"　MR", ""}, {"=(%)", ""}, {"M+", ""}},
                   {"8,853,246.6", "8,853,246.6", "8,853,246.6", "885,324,660", "885,324,660"},
                   {},
                   "M：894,177,906.6"},
        // Ten to the eleventh is a number like any other, one too large to show.
        EngineCase{"a number of ten to the eleventh is too wide",
                   "000000000",
                   {{"　", "100000000000"}, {"－", "1"}, {"＝", ""}},
                   {"100,000,000,000", "1", "?"},
                   {kWide},
                   ""},
        EngineCase{"a number shown as ten to the eleventh is too wide",
                   "000000000",
                   {{"　", "99999999999.99999999"}, {"＝", ""}},
                   {"100,000,000,000", "?"},
                   {kWide},
                   ""},
        EngineCase{"a number just below shows and calculates",
                   "000000000",
                   {{"　", "99999999999.9999"}, {"＝", ""}},
                   {"99,999,999,999.9999", "99,999,999,999.9999"},
                   {},
                   ""},
        EngineCase{"an overflowing number is too wide, not zero",
                   "000000000",
                   {{"　", "5"}, {"＋", "1e5000"}, {"＝", ""}},
                   {"5", "1.18973149535723e+4932", "?"},
                   {kWide},
                   ""},
        EngineCase{"a negative too wide number after an error is marked too",
                   "000000000",
                   {{"　", "1"}, {"÷", "0"}, {"＝", ""}, {"－", "-1e5000"}, {"＝", ""}},
                   {"1", "0", "?", "-1.18973149535723e+4932", "?"},
                   {kDiv0},
                   ""},
        EngineCase{"memory may reach ten to the eleventh and shows it",
                   "000000000",
                   {{"　", "60000000000"}, {"M+", ""}, {"　", "40000000000"}, {"M+", ""}},
                   {"60,000,000,000", "60,000,000,000", "40,000,000,000", "40,000,000,000"},
                   {},
                   "M：100,000,000,000"},
        EngineCase{"an overflowing percentage is too wide, not zero",
                   "000000000",
                   {{"　", "100"}, {"＋1e5000%", ""}, {"＝", ""}},
                   {"100", "?", "?"},
                   {kWide},
                   ""}),
    [](const auto& info) {
      // gtest test names may hold only letters, digits and underscores, so every other byte
      // becomes '_'; for example "plus five percent" becomes plus_five_percent. The cast keeps
      // isalnum defined for bytes above 127. Names must also stay unique after this mapping.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
          ch = '_';
      return n;
    });

// A failure marks only the answer rows: number rows keep the value typed, even after an earlier
// division by zero.
TEST_F(TapeFixture, NumberRowsAreNeverRewritten) {
  Calc({{"　", "10"}, {"÷", "0"}, {"＋", "3"}, {"＝", ""}});
  // Row 3 is ＋ 3, typed after the failed division, and still holds 3.
  EXPECT_EQ(doc.Rec(3).Value, 3);
  EXPECT_EQ(doc.Rec(4).Value, kErrorSentinel);
  EXPECT_TRUE(doc.Rec(4).Failed);
  // The answer cell reads the ＝ label, 17 spaces, then "?".
  EXPECT_EQ(doc.CellText(2, 4), "＝" + QString(17, u' ') + "?");
  // Correcting the tape clears the failure on the next walk.
  msgs.Clear();
  // Row 2 becomes ÷ 5, so the next walk gives 10 ÷ 5 + 3 = 5 on row 4.
  doc.SetRowFromText("÷", "5", 2);
  doc.Recalc();
  EXPECT_EQ(Shown(4), "5");
  // msgs was cleared above, so an empty list proves the new walk raised nothing and the old error
  // did not linger.
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_EQ(doc.CalcError(), ceNone);
}

// A 5000-digit number must parse to a huge value rather than overflow to zero. 1e4000 still fits
// in long double, and the answer is then too wide to show.
TEST_F(TapeFixture, ThousandsOfDigitsAreTooLargeNotZero) {
  const QString digits = "1" + QString(4999, u'0');
  Calc({{"　", digits}, {"＝", ""}});
  EXPECT_GT(doc.Rec(1).Value, 1e4000L);
  EXPECT_EQ(Shown(2), "?");
  EXPECT_EQ(MessageTexts(), QStringList{texts::ErrTooWide});
  // Thousands of decimals of a small number are that small number.
  Calc({{"　", "0." + QString(4000, u'0') + "1"}, {"＋", "2"}, {"＝", ""}});
  EXPECT_EQ(Shown(3), "2");
}

TEST_F(TapeFixture, ArithmeticIsEightyBit) {
  // The row value is the 80-bit result, not a double's.
  Calc({{"　", "10"}, {"÷", "3"}, {"×", "3"}, {"＝", ""}});
  EXPECT_EQ(Shown(4), "10");
  // This is computed in the same order and precision as the tape, so exact equality is meaningful,
  // while the shown text rounds to 10.
  long double v = 10.0L / 3.0L * 3.0L;
  EXPECT_EQ(doc.Rec(4).Value, v);
}

TEST_F(TapeFixture, MemoryAfterAnErrorStillUpdates) {
  Calc({{"　", "10"}, {"÷", "0"}, {"M+", ""}, {"　", "2"}, {"M+", ""}});
  // Once an error is pending, M is updated from the unrounded running value.
  EXPECT_EQ(doc.Mem(), 10 + 2);
  // The panel still shows "?" while the error is pending, although memory holds 12.
  EXPECT_EQ(doc.StatusText(3), "M：?");
}

} // namespace
} // namespace quorvin::test
