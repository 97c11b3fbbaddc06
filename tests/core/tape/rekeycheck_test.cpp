/*
 * Tests re-keying verification: a tape is first keyed through the document as a user would, then a
 * ReKeyCheck is fed a second key sequence and compares it entry by entry with the tape's rows.
 * SplitKeys turns a brace-tagged key string into characters and command tags. KeyTape drives the
 * document with them, and Key drives the checker and returns its last step. Finish yields one line
 * per compared row, which Lines renders as "row OK/NG tape | keyed", and Report gives the summary.
 * Each table case also checks that checking leaves the tape's saved file bytes unchanged.
 */
#include "core/tape/rekeycheck.h"

#include "core/tape/tapetexts.h"
#include "core/tape/taxkeys.h"
#include "support/tapefixture.h"

#include <map>

namespace quorvin::test {
namespace {

// Keys as typed in a calculator cell; {00} {000} {M+} {M-} {MR} {MW} {MC}
// {TaxIn} {TaxOut} name the command keys, {BS} is Backspace.
std::vector<std::pair<QChar, int>> SplitKeys(const QString& keys) {
  // Every tag value is nonzero, because a zero tag in the returned pairs marks a plain character.
  static const std::map<QString, int> tags = {
      {"00", 100},         {"000", 1000},        {"M+", cmdMemAdd},
      {"M-", cmdMemSub},   {"MR", cmdMemRecall}, {"MW", cmdMemWrite},
      {"MC", cmdMemClear}, {"TaxIn", kTagTaxIn}, {"TaxOut", kTagTaxOut}};
  std::vector<std::pair<QChar, int>> out;
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (keys[i] != u'{') {
      out.push_back({keys[i], 0});
      continue;
    }
    // The token is the text between the braces. Setting i to the closing brace lets the loop's
    // increment resume just after it.
    const qsizetype close = keys.indexOf(u'}', i);
    const QString token = keys.mid(i + 1, close - i - 1);
    // Backspace becomes the character '\b' with tag 0, so it travels the character path, not the
    // command path.
    if (token == u"BS")
      out.push_back({u'\b', 0});
    else
      out.push_back({QChar(), tags.at(token)});
    i = close;
  }
  return out;
}

class ReKeyCheckTest : public TapeFixture {
protected:
  // Keys the tape as a user would.
  void KeyTape(const QString& keys) {
    // Keying starts in cell (2, 1), the first row's cell.
    doc.SetCurrentCell(2, 1);
    for (const auto& [c, tag] : SplitKeys(keys)) {
      // Tax tags enter their rows at kDefaultTaxRate; every other tag goes to MMKey.
      if (tag)
        tag == kTagTaxIn    ? EnterTaxIn(doc, kDefaultTaxRate)
        : tag == kTagTaxOut ? EnterTaxOut(doc, kDefaultTaxRate)
                            : doc.MMKey(tag);
      else if (c == u'\b')
        doc.Bsp();
      else if (c == u'+' || c == u'-' || c == u'*' || c == u'/')
        doc.PutCommand(QStringLiteral("+-*/").indexOf(c) + 1,
                       QString("＋－×÷").at(QStringLiteral("+-*/").indexOf(c)));
      else if (c == u'=')
        doc.PutCommandAndCalc(cmdEqual, labels::Equal);
      else if (c == u'%')
        doc.EnterPercent();
      else
        doc.EnterDigit(c);
    }
    // Commits a number still being typed, so the last entry becomes a row.
    doc.CommitTyping();
  }
  // Only the last step's result is returned; earlier steps are discarded.
  static TCheckStep Key(ReKeyCheck& check, const QString& keys) {
    TCheckStep last;
    for (const auto& [c, tag] : SplitKeys(keys))
      last = tag ? check.Command(tag) : check.Char(c);
    return last;
  }
  static QStringList Lines(const std::vector<TCheckLine>& lines) {
    QStringList out;
    for (const TCheckLine& l : lines)
      out << QStringLiteral("%1 %2 %3 | %4")
                 .arg(l.TapeRow)
                 .arg(l.Ok ? "OK" : "NG", l.TapeText, l.KeyedText);
    return out;
  }
};

struct CheckCase {
  const char* name;
  QString tape;
  QString keys;
  QStringList lines;
  QString report;
};

TEST_F(ReKeyCheckTest, ComparesEachFinishedEntryWithTheNextRow) {
  // Traced examples: keying 1820 instead of 1280 changes row 1 and also the keyed answer, 1820 +
  // 640 + 320 = 2780. Leaving out ＋ 200 shifts every later entry up a row: the keyed ＝ 400 meets
  // tape row 3, and row 4 is left with nothing keyed.
  const CheckCase cases[] = {
      {"equal tapes",
       "1280+640+320=",
       "1280+640+320=",
       {"1 OK 1280 | 1280", "2 OK ＋ 640 | ＋ 640", "3 OK ＋ 320 | ＋ 320",
        "4 OK ＝ 2240 | ＝ 2240"},
       "検算：4行すべて一致"},
      {"a wrong digit, and the answer it changes",
       "1280+640+320=",
       "1820+640+320=",
       {"1 NG 1280 | 1820", "2 OK ＋ 640 | ＋ 640", "3 OK ＋ 320 | ＋ 320",
        "4 NG ＝ 2240 | ＝ 2780"},
       "検算：4行中 2行が不一致（1, 4行目）"},
      {"a swapped command",
       "1280+640+320=",
       "1280-640+320=",
       {"1 OK 1280 | 1280", "2 NG ＋ 640 | － 640", "3 OK ＋ 320 | ＋ 320",
        "4 NG ＝ 2240 | ＝ 960"},
       "検算：4行中 2行が不一致（2, 4行目）"},
      {"a missing row shifts the rest and leaves a row unreached",
       "100+200+300=",
       "100+300=",
       {"1 OK 100 | 100", "2 NG ＋ 200 | ＋ 300", "3 NG ＋ 300 | ＝ 400", "4 NG ＝ 600 | "},
       "検算：4行中 3行まで確認、2行が不一致（2, 3行目）"},
      {"an extra row",
       "100+200=",
       "100+200+5=",
       {"1 OK 100 | 100", "2 OK ＋ 200 | ＋ 200", "3 NG ＝ 300 | ＋ 5", "0 NG  | ＝ 305"},
       "検算：3行中 1行が不一致（3行目）、元の計算にない入力 1件"},
      {"00 and 000 key the same numbers as their digits",
       "1{000}+5{00}=",
       "1000+500=",
       {"1 OK 1000 | 1000", "2 OK ＋ 500 | ＋ 500", "3 OK ＝ 1500 | ＝ 1500"},
       "検算：3行すべて一致"},
      {"percent rows compare their percentage and amount",
       "200+5%=",
       "200+6%=",
       {"1 OK 200 | 200", "2 NG ＋5% 10 | ＋6% 12", "3 NG ＝ 210 | ＝ 212"},
       "検算：3行中 2行が不一致（2, 3行目）"},
      {"memory keys",
       "5{M+}3{M+}{MR}",
       "5{M+}3{M+}{MR}",
       {"1 OK 5 | 5", "2 OK M+ 5 | M+ 5", "3 OK 3 | 3", "4 OK M+ 3 | M+ 3", "5 OK MR 8 | MR 8"},
       "検算：5行すべて一致"},
      {"a memory key left out changes the recall",
       "5{M+}3{M+}{MR}",
       "5{M+}3+{MR}",
       {"1 OK 5 | 5", "2 OK M+ 5 | M+ 5", "3 OK 3 | 3", "4 NG M+ 3 | ＋MR 5", "5 NG MR 8 | "},
       "検算：5行中 4行まで確認、1行が不一致（4行目）"},
      {"an early end: the number being typed counts",
       "1280+640+320=",
       "1280+640",
       {"1 OK 1280 | 1280", "2 OK ＋ 640 | ＋ 640", "3 NG ＋ 320 | ", "4 NG ＝ 2240 | "},
       "検算：4行中 2行まで確認、すべて一致"},
      {"answers are the keying's own",
       "10/3=",
       "10/3.1=",
       {"1 OK 10 | 10", "2 NG ÷ 3 | ÷ 3.1", "3 NG ＝ 3.333333333 | ＝ 3.225806451"},
       "検算：3行中 2行が不一致（2, 3行目）"},
      {"tax keys check like the rows they enter",
       "1000{TaxIn}",
       "1000+10%=",
       {"1 OK 1000 | 1000", "2 OK ＋10% 100 | ＋10% 100", "3 OK ＝ 1100 | ＝ 1100"},
       "検算：3行すべて一致"},
      {"Backspace opens a mismatched entry again",
       "1280+640=",
       "1820+{BS}{BS}{BS}{BS}280+640=",
       {"1 OK 1280 | 1280", "2 OK ＋ 640 | ＋ 640", "3 OK ＝ 1920 | ＝ 1920"},
       "検算：3行すべて一致"},
      {"Backspace after an answer takes the answer back",
       "1280+640=",
       "1280+641={BS}{BS}{BS}0=",
       {"1 OK 1280 | 1280", "2 OK ＋ 640 | ＋ 640", "3 OK ＝ 1920 | ＝ 1920"},
       "検算：3行すべて一致"},
  };
  // Each case starts from a cleared, reset document so the rows and memory of the previous case
  // cannot leak into it.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc.ClearAll();
    doc.ResetDocument();
    KeyTape(c.tape);
    // The saved file is taken before checking and compared after.
    const QByteArray before = doc.BuildCalcFile();
    ReKeyCheck check(doc, decimal, msgs);
    Key(check, c.keys);
    EXPECT_EQ(Lines(check.Finish()), c.lines);
    EXPECT_EQ(check.Report(), c.report);
    EXPECT_EQ(doc.BuildCalcFile(), before); // the tape is only read
  }
}

TEST_F(ReKeyCheckTest, EachKeyTellsTheStatusAndMarksTheRow) {
  KeyTape("1280+640=");
  ReKeyCheck check(doc, decimal, msgs);
  EXPECT_EQ(check.Total(), 3);
  EXPECT_EQ(check.Progress(), "検算 0/3");
  TCheckStep step = Key(check, "1820");
  EXPECT_FALSE(step.Mismatch); // nothing finished yet
  // "+" finishes the entry 1820, which differs from the tape's 1280.
  step = Key(check, "+");
  EXPECT_TRUE(step.Mismatch);
  EXPECT_EQ(step.Status, "検算 1行目：元 1,280 ／ 入力 1,820");
  EXPECT_EQ(check.Mark(1), TCheckMark::Mismatch);
  EXPECT_EQ(check.MismatchRows(), QList<int>{1});
  // Typing on says no more than that until the next entry is finished.
  step = Key(check, "6");
  EXPECT_FALSE(step.Mismatch);
  EXPECT_EQ(step.Status, "検算 1行目：元 1,280 ／ 入力 1,820");
  Key(check, "{BS}");
  // Keyed again: the mark follows.
  Key(check, "{BS}{BS}{BS}{BS}280");
  step = Key(check, "+");
  EXPECT_FALSE(step.Mismatch);
  EXPECT_EQ(step.Status, "検算 1/3");
  EXPECT_EQ(check.Mark(1), TCheckMark::Equal);
  // 640 finished by a command matches row 2. The keyed － only starts the next entry, so nothing
  // differs yet.
  step = Key(check, "640-");
  EXPECT_EQ(step.Status, "検算 2/3");
  // A command swapped: both sides say which.
  step = Key(check, "5*");
  EXPECT_TRUE(step.Mismatch);
  EXPECT_EQ(step.Status, "検算 3行目：元 ＝ 1,920 ／ 入力 － 5");
  // This entry goes past the tape's three rows, so it is reported as extra input; row 2 keeps its
  // Equal mark, and row 4, which the tape lacks, has none.
  step = Key(check, "2=");
  EXPECT_TRUE(step.Mismatch);
  EXPECT_EQ(step.Status, "検算：元の計算にない入力 × 2");
  EXPECT_EQ(check.Mark(2), TCheckMark::Equal);
  EXPECT_EQ(check.Mark(4), TCheckMark::None);
}

TEST_F(ReKeyCheckTest, KeyingRefusalsAreTheTapesOwn) {
  KeyTape("5*3=");
  ReKeyCheck check(doc, decimal, msgs);
  // % after a multiplication is refused while re-keying with the same message the tape itself
  // raises.
  Key(check, "5*3%");
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text, texts::PercentOnMulDiv);
}

TEST_F(ReKeyCheckTest, AnswersFollowTheTapesRules) {
  SetCode("600000000"); // ＝ rounded to whole numbers
  KeyTape("10/4=");
  // 10 ÷ 4 = 2.5, which shows as 3 under this code. The keyed answer is worked out under the same
  // code and matches.
  EXPECT_EQ(Row(3).second, "3");
  ReKeyCheck check(doc, decimal, msgs);
  Key(check, "10/4=");
  check.Finish();
  EXPECT_EQ(check.Report(), "検算：3行すべて一致");
}

TEST_F(ReKeyCheckTest, AnEmptyTapeHasNothingToCheck) {
  ReKeyCheck check(doc, decimal, msgs);
  EXPECT_EQ(check.Total(), 0);
  // With no tape rows, the keyed 5 can only be extra input, giving one line that is not OK.
  Key(check, "5");
  const auto lines = check.Finish();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].Ok);
}

} // namespace
} // namespace quorvin::test
