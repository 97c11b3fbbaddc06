/*
 * Checks the tax-in and tax-out keys on a fixture tape: each adds an operation row and an answer
 * row after the number in column 2, using ordinary commands, so a saved and reopened file shows
 * the same rows and answers. The rate parser and the divisor text are checked on their own, as
 * text in and text out.
 */
#include "core/tape/taxkeys.h"

#include "core/tape/tapenumber.h"
#include "support/tapefixture.h"

#include <QDir>
#include <QFile>

namespace quorvin::test {
namespace {

class TaxKeysTest : public TapeFixture {
protected:
  void Type(const QString& digits) {
    // Typing always starts at the top of column 2, the calculator column.
    doc.SetCurrentCell(2, 1);
    for (const QChar c : digits)
      doc.EnterDigit(c);
  }
};

TEST_F(TaxKeysTest, TaxInEntersThePercentAddRowAndItsAnswer) {
  Type("1000");
  // The default rate adds a percentage row of 10% of 1000 = 100 and the answer 1100, leaving the
  // cursor on the empty row 4.
  EnterTaxIn(doc, kDefaultTaxRate);
  EXPECT_EQ(Row(1), RowTexts("　", "1000"));
  EXPECT_EQ(Row(2), RowTexts("＋10%", "100"));
  EXPECT_EQ(doc.Rec(2).Cmd, cmdAddPct);
  EXPECT_EQ(Row(3), RowTexts("＝", "1100"));
  EXPECT_EQ(Shown(3), "1,100");
  EXPECT_EQ(doc.CurRow(), 4);
}

TEST_F(TaxKeysTest, TaxOutDividesByOnePlusTheRate) {
  Type("1100");
  // Tax-out divides by one plus the rate: 1100 ÷ 1.1 = 1000.
  EnterTaxOut(doc, kDefaultTaxRate);
  EXPECT_EQ(Row(2), RowTexts("÷", "1.1"));
  EXPECT_EQ(doc.Rec(2).Cmd, cmdDivNum);
  EXPECT_EQ(Row(3), RowTexts("＝", "1000"));
  EXPECT_EQ(Shown(3), "1,000");
}

TEST_F(TaxKeysTest, TheRoundingRuleOfPercentRowsApplies) {
  struct {
    const char* code;
    QString answer;
  } cases[] = {{"000000000", "2,138.4"}, {"000010000", "2,138"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Each pass starts from an emptied document, so the code is the only difference.
    doc.ClearAll();
    doc.ResetDocument();
    SetCode(c.code);
    Type("1980");
    EnterTaxIn(doc, QStringLiteral("8"));
    EXPECT_EQ(doc.Label(2), "＋8%");
    EXPECT_EQ(Shown(3), c.answer);
  }
}

TEST_F(TaxKeysTest, ARateOfZeroLeavesTheAmount) {
  Type("1980");
  EnterTaxIn(doc, QStringLiteral("0"));
  EXPECT_EQ(Row(2), RowTexts("＋0%", "0"));
  EXPECT_EQ(Shown(3), "1,980");
  EnterTaxOut(doc, QStringLiteral("0"));
  // A zero rate gives a divisor of 1, so the amount stays 1,980.
  EXPECT_EQ(Row(4), RowTexts("÷", "1"));
  EXPECT_EQ(Shown(5), "1,980");
}

TEST_F(TaxKeysTest, AFinishedAnswerTakesTheTaxToo) {
  Type("600");
  doc.PutCommand(cmdAdd, labels::Add);
  doc.EnterDigit(u'4');
  doc.EnterDigit(u'0');
  doc.EnterDigit(u'0');
  doc.PutCommandAndCalc(cmdEqual, labels::Equal);
  // 600 + 400 = 1000 already has an answer; tax-in then gives 1,100 and tax-out brings it back to
  // 1,000.
  EnterTaxIn(doc, kDefaultTaxRate);
  EXPECT_EQ(Shown(5), "1,100");
  EnterTaxOut(doc, kDefaultTaxRate);
  EXPECT_EQ(Shown(7), "1,000");
}

TEST_F(TaxKeysTest, NothingHappensWithoutANumber) {
  doc.SetCurrentCell(2, 1);
  EnterTaxIn(doc, kDefaultTaxRate);
  EnterTaxOut(doc, kDefaultTaxRate);
  // With no number typed neither key writes a row, so column 2 stays empty.
  EXPECT_EQ(doc.LastRow(2), 0);
}

TEST_F(TaxKeysTest, TheSavedFileHoldsOnlyOrdinaryRows) {
  Type("1000");
  EnterTaxIn(doc, kDefaultTaxRate);
  EnterTaxOut(doc, kDefaultTaxRate);
  const QByteArray bytes = doc.BuildCalcFile();
  // Read back as any calculation file is: the same rows and answers.
  const QString path = QDir::temp().filePath("quorvin-tax-test.csv");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  MessageRecorder otherMsgs;
  DecimalSettings otherDecimal(otherMsgs);
  otherDecimal.FLookUpPresets = false;
  // A separate document with its own messages and decimal settings reads the file, so nothing from
  // doc carries over.
  TapeDocument other(otherMsgs, otherDecimal);
  ASSERT_EQ(other.ReadCalcFile(path), TapeDocument::TOpenResult::Opened);
  QFile::remove(path);
  const std::vector<RowTexts> expected = {
      {"　", "1000"}, {"＋10%", "100"}, {"＝", "1100"}, {"÷", "1.1"}, {"＝", "1000"}};
  ASSERT_EQ(other.LastRow(2), 5);
  for (int row = 1; row <= 5; ++row) {
    RowTexts t;
    other.GetRowText(row, t.first, t.second);
    EXPECT_EQ(t, expected[row - 1]) << row;
    // Every row read back carries one of four ordinary commands; none is specific to the tax keys.
    EXPECT_TRUE(other.Rec(row).Cmd == cmdStartNum || other.Rec(row).Cmd == cmdAddPct ||
                other.Rec(row).Cmd == cmdEqual || other.Rec(row).Cmd == cmdDivNum);
  }
  EXPECT_TRUE(otherMsgs.Messages().empty());
}

TEST(TaxRate, TextsTheSettingsTake) {
  struct {
    const char* text;
    bool ok;
    const char* rate;
    const char* divisor;
  } cases[] = {
      {"10", true, "10", "1.1"},
      {"8", true, "8", "1.08"},
      {"0", true, "0", "1"},
      {"100", true, "100", "2"},
      {" 08.50 ", true, "8.5", "1.085"},
      {"12.345", true, "12.345", "1.12345"},
      {"0.001", true, "0.001", "1.00001"},
      {"100.001", false, "", ""},
      {"101", false, "", ""},
      {"1.2345", false, "", ""},
      {"-5", false, "", ""},
      {"", false, "", ""},
      {"10%", false, "", ""},
      {"１０", false, "", ""},
      {"1e1", false, "", ""},
      {".5", false, "", ""},
  };
  for (const auto& c : cases) {
    QString rate = QStringLiteral("unchanged");
    // Accepted texts are trimmed and normalised (" 08.50 " gives 8.5), lie from 0 to 100 and have
    // at most three decimals; the divisor is 1 + rate/100, so 12.345 gives 1.12345.
    EXPECT_EQ(ParseTaxRate(QString::fromUtf8(c.text), rate), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(rate, QString::fromUtf8(c.rate)) << c.text;
      EXPECT_EQ(TaxDivisorText(rate), QString::fromUtf8(c.divisor)) << c.text;
    } else {
      // A rejected text must leave the output string as it was.
      EXPECT_EQ(rate, "unchanged") << c.text;
    }
  }
}

} // namespace
} // namespace quorvin::test
