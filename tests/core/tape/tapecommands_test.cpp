/*
 * Tests the free functions that classify tape command codes and read row labels. Each code in the
 * table is checked against every range predicate and the operator mappings, rule indexes against
 * their display names, and label text against the code and column width it reads as. The last test
 * builds rows through the TapeFixture document's own key handling and checks that each stored
 * record agrees with what ReadRowLabel makes of the label it ended up with.
 */
#include "support/tapefixture.h"

#include "core/decimal/roundrule.h"
#include "core/tape/tapecommands.h"

namespace quorvin::test {
namespace {

// Each code a row can have, with the one range it belongs to.
TEST(TapeCommands, EveryCodeBelongsToOneRange) {
  // The ranges are declared in the order the table lists them, so a comparison with Answer picks
  // out Answer, Recall and Percent together.
  enum Range { Waiting, Number, Answer, Recall, Percent };
  const struct {
    int cmd;
    Range range;
    // op is what OperatorOf must return: 1 to 4 for the number and recall rows and the two signed
    // percent rows, 0 for everything else.
    int op;
  } cases[] = {
      {cmdOpen, Waiting, 0},     {cmdAdd, Waiting, 0},    {cmdDiv, Waiting, 0},
      {cmdStartNum, Number, 0},  {cmdAddNum, Number, 1},  {cmdSubNum, Number, 2},
      {cmdMulNum, Number, 3},    {cmdDivNum, Number, 4},  {cmdEqual, Answer, 0},
      {cmdEqualPct, Answer, 0},  {cmdSqrt, Answer, 0},    {cmdMemWrite, Answer, 0},
      {cmdMemClear, Answer, 0},  {cmdMemAdd, Answer, 0},  {cmdMemSub, Answer, 0},
      {cmdMemRecall, Recall, 0}, {cmdAddMem, Recall, 1},  {cmdSubMem, Recall, 2},
      {cmdMulMem, Recall, 3},    {cmdDivMem, Recall, 4},  {cmdPct, Percent, 0},
      {cmdAddPct, Percent, 1},   {cmdSubPct, Percent, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWaitingOperator(c.cmd), c.range == Waiting) << c.cmd;
    EXPECT_EQ(IsNumberRow(c.cmd), c.range == Number) << c.cmd;
    EXPECT_EQ(IsAnswerRow(c.cmd), c.range == Answer) << c.cmd;
    EXPECT_EQ(IsMemoryRecall(c.cmd), c.range == Recall) << c.cmd;
    EXPECT_EQ(IsPercentRow(c.cmd), c.range == Percent) << c.cmd;
    EXPECT_TRUE(IsKnownCode(c.cmd)) << c.cmd;
    EXPECT_EQ(OperatorOf(c.cmd), c.op) << c.cmd;
    EXPECT_EQ(IsCommandFromEqual(c.cmd), c.range >= Answer) << c.cmd;
    // A code uses memory when it is a recall, or an answer-range code at or above cmdMemWrite in
    // numeric order.
    EXPECT_EQ(UsesMemory(c.cmd), c.range == Recall || (c.cmd >= cmdMemWrite && c.range == Answer))
        << c.cmd;
  }
  // Round trip over each operator code from cmdOpen to cmdDiv: the number-row and recall codes
  // built from it must map back to it.
  for (int op = cmdOpen; op <= cmdDiv; ++op) {
    EXPECT_TRUE(IsNumberRow(NumberRowOf(op)));
    EXPECT_EQ(OperatorOfNumberRow(NumberRowOf(op)), op);
    EXPECT_EQ(OperatorOf(MemoryRecallOf(op)), op);
    EXPECT_TRUE(IsMemoryRecall(MemoryRecallOf(op)));
  }
  EXPECT_EQ(PercentRowOf(cmdSub), cmdSubPct);
  // Values between the ranges must be reported as unknown.
  for (int gap : {5, 9, 15, 19, 35, 39, 43})
    EXPECT_FALSE(IsKnownCode(gap)) << gap;
}

TEST(TapeCommands, RuleIndexesFollowTheCodesDigits) {
  EXPECT_EQ(RuleName(riEqual), QStringLiteral("＝"));
  EXPECT_EQ(RuleName(riMemWrite), QStringLiteral("ＭＷ"));
  EXPECT_EQ(RuleName(riEqualPct), QStringLiteral("＝(%)"));
  EXPECT_EQ(RuleName(riSqrt), QStringLiteral("√"));
  EXPECT_TRUE(IsRuleIndex(riEqual));
  EXPECT_TRUE(IsRuleIndex(riSqrt));
  EXPECT_FALSE(IsRuleIndex(riNone));
  EXPECT_FALSE(IsRuleIndex(0));
}

TEST(TapeCommands, ReadRowLabelGivesCodeAndWidth) {
  const struct {
    const char* label;
    bool hasNumber;
    int cmd;
    int width;
  } cases[] = {
      {"＋", false, cmdAdd, 2},       {"＋", true, cmdAddNum, 2},
      {"　", true, cmdStartNum, 2},   {"＝", false, cmdEqual, 2},
      {"=(%)", true, cmdEqualPct, 4}, {"　MR", false, cmdMemRecall, 4},
      {"÷MR", false, cmdDivMem, 4},   {"－12.5%", false, cmdSubPct, 7},
      {"M+", false, cmdMemAdd, 2},    {"MW", true, cmdMemWrite, 2},
  };
  for (const auto& c : cases) {
    // 99 is the code handed in for ReadRowLabel to keep when the first character names nothing.
    const TRowLabel read = ReadRowLabel(QString::fromUtf8(c.label), c.hasNumber, 99);
    EXPECT_EQ(read.Cmd, c.cmd) << c.label;
    EXPECT_EQ(read.LabelWidth, c.width) << c.label;
  }
  // A first character that names nothing keeps the code it is given.
  EXPECT_EQ(ReadRowLabel(QStringLiteral("?"), false, 7).Cmd, 7);
}

using TypedLabels = TapeFixture;

// A row typed key by key and the same row read from its file line take the
// same columns for their label.
TEST_F(TypedLabels, TypedRowsTakeTheWidthTheirLabelReadsAs) {
  // Column 2, row 1: the 8 becomes row 1's start value, and each key after it builds the row named
  // in its comment.
  doc.SetCurrentCell(2, 1);
  doc.EnterDigit('8');
  doc.PutCommand(cmdAdd, labels::Add);
  doc.EnterDigit('1');
  doc.EnterDigit('2');
  doc.EnterPercent();     // row 2: "＋12%"
  doc.MemoryRecall();     // row 3: "　MR"
  doc.MMKey(cmdEqualPct); // row 4: "=(%)"
  doc.PutCommand(cmdMul, labels::Mul);
  doc.MemoryRecall(); // row 5: "×MR"
  for (int row = 2; row <= 5; ++row) {
    const TCalcRow rec = doc.Rec(row);
    // Width is compared through the hasNumber=true reading and the code through the
    // hasNumber=false reading, so a percent or memory label must give the same code both ways.
    EXPECT_EQ(rec.LabelWidth, ReadRowLabel(doc.Label(row), true, cmdOpen).LabelWidth)
        << doc.Label(row).toStdString();
    EXPECT_EQ(rec.Cmd, ReadRowLabel(doc.Label(row), false, cmdOpen).Cmd)
        << doc.Label(row).toStdString();
  }
}

} // namespace
} // namespace quorvin::test
