// The engine called directly on a few rows, without a document: the answers it
// writes, memory, the errors it hands back to be shown, and the answers it
// finds changed.
#include "core/tape/tapeengine.h"

#include "core/decimal/roundrule.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapetexts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quorvin {
namespace {

struct TRow {
  int Cmd;
  const char16_t* Label;
  long double Value = 0;
};

class EngineWalk : public ::testing::Test {
protected:
  TRowList rows;
  TRoundRules rules{};
  std::vector<TAnswerMark> changed;

  void Fill(const std::vector<TRow>& list) {
    rows = TRowList{};
    rows.Resize(int(list.size()) + 1);
    for (int i = 0; i < int(list.size()); ++i) {
      rows.SetLabel(i + 1, QString::fromUtf16(list[size_t(i)].Label));
      TCalcRow& rec = rows.Rec(i + 1);
      rec.Cmd = list[size_t(i)].Cmd;
      rec.Value = list[size_t(i)].Value;
    }
  }
  TWalkResult Walk(const TMarkContext& marks = {}) {
    return WalkTape(rows, rows.Count() - 1, rules, marks, changed);
  }
  std::vector<int> ChangedRows() const {
    std::vector<int> out;
    for (const TAnswerMark& m : changed)
      out.push_back(m.Row);
    return out;
  }
};

TEST_F(EngineWalk, WritesAnswersAndGivesMemory) {
  Fill({{cmdStartNum, u"　", 200},
        {cmdAddPct, u"＋5%"},
        {cmdEqual, u"＝"},
        {cmdMemAdd, u"M+"},
        {cmdStartNum, u"　", 3},
        {cmdMulMem, u"×MR"},
        {cmdMemSub, u"M-"},
        {cmdMemWrite, u"MW"}});
  const TWalkResult r = Walk();
  EXPECT_EQ(rows.Rec(2).Value, 10);  // the percent row shows its amount
  EXPECT_EQ(rows.Rec(3).Value, 210); // ＝
  EXPECT_EQ(rows.Rec(4).Value, 210); // M+
  EXPECT_EQ(rows.Rec(6).Value, 210); // ×MR shows memory
  EXPECT_EQ(rows.Rec(7).Value, 630); // M- of 3 × 210
  // MW takes the row above it: M is 630, not 210 - 630.
  EXPECT_EQ(r.Mem, 630);
  EXPECT_TRUE(r.MemUsed);
  EXPECT_EQ(r.Error, ceNone);
  EXPECT_TRUE(r.ErrorsToShow.empty());
  for (const int row : {2, 3, 4, 6, 7}) {
    EXPECT_GT(rows.Rec(row).TextLen, 0) << row;
    EXPECT_FALSE(rows.Rec(row).Failed) << row;
  }
}

TEST_F(EngineWalk, RoundsAnswersByTheRules) {
  RulesFromCode(QStringLiteral("800000000"), rules); // ＝: halves away from zero at 2 places
  Fill({{cmdStartNum, u"　", 2}, {cmdDivNum, u"÷", 3}, {cmdEqual, u"＝"}});
  Walk();
  EXPECT_EQ(rows.Rec(3).Value, 0.67L);
}

TEST_F(EngineWalk, HandsBackTheErrorsToShow) {
  const struct {
    const char* name;
    std::vector<TRow> rows;
    std::vector<int> shown; // errors to show, in order
    int error;              // the state at the end
    std::vector<int> failed;
  } cases[] = {
      {"division by zero fails the answer",
       {{cmdStartNum, u"　", 5}, {cmdDivNum, u"÷", 0}, {cmdEqual, u"＝"}, {cmdMemAdd, u"M+"}},
       {ceDivByZero},
       ceReported,
       {3, 4}},
      {"a second division by zero is shown again",
       {{cmdStartNum, u"　", 1},
        {cmdDivNum, u"÷", 0},
        {cmdEqual, u"＝"},
        {cmdStartNum, u"　", 1},
        {cmdDivNum, u"÷", 0},
        {cmdEqual, u"＝"}},
       {ceDivByZero, ceDivByZero},
       ceReported,
       {3, 6}},
      {"an error without an answer after it is not shown",
       {{cmdStartNum, u"　", 5}, {cmdEqual, u"＝"}, {cmdDivNum, u"÷", 0}},
       {},
       ceDivByZero,
       {}},
      {"an answer too large to show",
       {{cmdStartNum, u"　", 99999999999}, {cmdAddNum, u"＋", 1}, {cmdEqual, u"＝"}},
       {ceTooWide},
       ceReported,
       {3}},
      {"the square root of a negative number",
       {{cmdStartNum, u"　", -4}, {cmdSqrt, u"√"}},
       {ceNegativeRoot},
       ceReported,
       {2}},
      {"a running value beyond 10^15",
       {{cmdStartNum, u"　", 99999999999}, {cmdMulNum, u"×", 99999999999}, {cmdEqual, u"＝"}},
       {ceOverflow},
       ceReported,
       {3}},
  };
  for (const auto& c : cases) {
    Fill(c.rows);
    const TWalkResult r = Walk();
    EXPECT_EQ(r.ErrorsToShow, c.shown) << c.name;
    EXPECT_EQ(r.Error, c.error) << c.name;
    std::vector<int> failed;
    for (int row = 1; row < rows.Count(); ++row)
      if (rows.Rec(row).Failed)
        failed.push_back(row);
    EXPECT_EQ(failed, c.failed) << c.name;
    for (const int row : c.failed)
      EXPECT_EQ(rows.Rec(row).Value, kErrorSentinel) << c.name << ", row " << row;
  }
}

TEST_F(EngineWalk, FindsTheAnswersThatChanged) {
  Fill({{cmdStartNum, u"　", 1},
        {cmdAddNum, u"＋", 2},
        {cmdEqual, u"＝"},
        {cmdAddNum, u"＋", 4},
        {cmdEqual, u"＝"},
        {cmdStartNum, u"　", 9},
        {cmdEqual, u"＝"}});
  TMarkContext marks;
  marks.Marking = true;
  Walk(marks);
  EXPECT_TRUE(changed.empty()) << "rows that showed nothing before are not marked";

  rows.Rec(2).Value = 5;
  Walk(marks);
  EXPECT_EQ(ChangedRows(), (std::vector<int>{3, 5}));
  EXPECT_EQ(changed[0].Value, 3); // what the row showed before
  EXPECT_FALSE(changed[0].Failed);
  EXPECT_EQ(rows.Rec(3).Value, 6);

  // A second walk of the same action compares with what the rows showed
  // before the first: the marks it is given carry over.
  const std::vector<TAnswerMark> earlier = std::exchange(changed, {});
  marks.Earlier = &earlier;
  rows.Rec(1).Value = 2;
  TWalkResult r = Walk(marks);
  EXPECT_EQ(ChangedRows(), (std::vector<int>{3, 5}));
  EXPECT_EQ(changed[0].Value, 3);
  EXPECT_EQ(r.MarksCarried, 2u);
  // Undoing the edit leaves nothing changed against the start.
  std::vector<TAnswerMark> again = std::exchange(changed, {});
  marks.Earlier = &again;
  rows.Rec(1).Value = 1;
  rows.Rec(2).Value = 2;
  r = Walk(marks);
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(r.MarksCarried, 0u);

  // The row the user just gave its command is not marked, nor is anything
  // when the walk does not mark.
  marks.Earlier = nullptr;
  marks.WrittenFirst = marks.WrittenLast = 5;
  rows.Rec(4).Value = 40;
  Walk(marks);
  EXPECT_TRUE(changed.empty());
  rows.Rec(4).Value = 4;
  Walk();
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(rows.Rec(5).Value, 7);
}

TEST(ShowsAlike, TellsAnswersByTheirShownText) {
  EXPECT_TRUE(ShowsAlike(1, 1));
  EXPECT_TRUE(ShowsAlike(0.1L + 0.2L - 0.3L, 0)); // noise below the ninth decimal
  EXPECT_TRUE(ShowsAlike(-0.0000000001L, 0));     // zero shows without a sign
  EXPECT_FALSE(ShowsAlike(1, 1.000000001L));
  EXPECT_FALSE(ShowsAlike(2, -2));
}

} // namespace
} // namespace quorvin
