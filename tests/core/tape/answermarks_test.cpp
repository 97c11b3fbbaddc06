// The answers an edit changed further down the tape: which rows Recalc marks,
// what status panel 1's notice says, and what marks nothing.
#include "support/tapefixture.h"

#include "core/documents/cp932text.h"
#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/tape/cellediting.h"
#include "core/tape/tapetexts.h"
#include "support/filefaults.h"

#include <QTemporaryDir>

#include <functional>

namespace quorvin::test {
namespace {

// Public: the table's edits act on it from outside.
class AnswerMarks : public TapeFixture {
public:
  using TapeFixture::doc;
  // The clipboard and trash doubles are declared before edit, so they are constructed before
  // CellEditing binds to them.
  MemoryClipboard clip;
  TrashRecorder trash;
  CellEditing edit{doc, clip, trash};

  // The rows whose calculator cell is marked, ascending.
  std::vector<int> Marked() const {
    // Row 0 is skipped and the scan stops before RowCount, so the result lists rows from 1 up in
    // ascending order.
    std::vector<int> rows;
    for (int r = 1; r < doc.RowCount(); ++r)
      if (doc.AnswerChanged(r))
        rows.push_back(r);
    return rows;
  }
  // A number changed as the number editor changes it.
  void SetNumber(int row, const QString& label, const QString& number) {
    // Recalc runs after every change, so the marks each case sees come from recalculating the
    // whole tape.
    doc.SetRowFromText(label, number, row);
    doc.Recalc();
  }
  // Selects as the mouse does: a click on the first cell, a Shift-click on the last.
  void Click(int col, int row, int shift) {
    doc.SetCurrentCell(col, row);
    doc.Selection().MouseDown(col, row, false, shift);
    doc.Selection().MouseUp(col, row, 0);
  }
  // Column 2 holds the calculator cells, and a plain click makes a one-cell selection there.
  void SelectCalcCell(int row) { Click(2, row, ssNone); }
};

// Rows 3, 5, 6, 8 and 9 show answers: 150, 160, M+ 160, ＋MR 160, 165.
const std::vector<RowTexts> kTape = {
    {"　", "100"}, {"＋", "50"}, {"＝", ""},   {"＋", "10"}, {"＝", ""},
    {"M+", ""},    {"　", "5"},  {"＋MR", ""}, {"＝", ""},
};

// One parameterized case is a tape typed in whole, an edit applied through the fixture, and the
// rows expected to be marked afterwards, in ascending order.
struct MarkCase {
  const char* name;
  std::vector<RowTexts> tape;
  std::function<void(AnswerMarks&)> change;
  std::vector<int> marked;
};

// gtest calls PrintTo to name a parameter in failure output. Printing only the name keeps the tape
// and the lambda out of it.
void PrintTo(const MarkCase& c, std::ostream* os) {
  *os << c.name;
}

class MarksAnEdit : public AnswerMarks, public ::testing::WithParamInterface<MarkCase> {};

// Each case checks the same marks three ways: the marked rows, ChangedAnswerCount, and the notice
// built from that count.
TEST_P(MarksAnEdit, MarksTheAnswersItChanged) {
  const MarkCase& c = GetParam();
  Calc(c.tape);
  // A tape typed in whole marks nothing, so every mark seen afterwards comes from the change
  // alone.
  ASSERT_TRUE(Marked().empty()) << "a tape typed in whole shows no answer before";
  c.change(*this);
  EXPECT_EQ(Marked(), c.marked);
  EXPECT_EQ(doc.ChangedAnswerCount(), static_cast<int>(c.marked.size()));
  EXPECT_EQ(doc.AnswerNotice(),
            c.marked.empty() ? QString() : texts::AnswersChanged.arg(c.marked.size()));
}

// In kTape, 50 to 60 at row 2 shifts every answer below it. Row 7's 5 to 6 comes after the M+ and
// ＋MR rows, so only the final ＝ moves, from 165 to 166.
INSTANTIATE_TEST_SUITE_P(
    Edits, MarksAnEdit,
    ::testing::Values(MarkCase{"a number in the middle marks every answer below",
                               kTape,
                               [](AnswerMarks& t) { t.SetNumber(2, "＋", "60"); },
                               {3, 5, 6, 8, 9}},
                      MarkCase{"a number below the memory total marks only the answer after it",
                               kTape,
                               [](AnswerMarks& t) { t.SetNumber(7, "　", "6"); },
                               {9}},
                      MarkCase{"the same number again marks nothing",
                               kTape,
                               [](AnswerMarks& t) { t.SetNumber(2, "＋", "50"); },
                               {}},
                      MarkCase{"a number retyped on the keys marks when the cursor leaves it",
                               kTape,
                               [](AnswerMarks& t) {
                                 // Typing 5 reopens ＋10 as ＋105, but nothing is marked until the
                                 // move to row 10 ends the typing. Row 3's 150 lies above the edit
                                 // and stays unmarked.
                                 t.doc.SetCurrentCell(2, 4);
                                 t.doc.EnterDigit(u'5'); // ＋10 reopened: ＋105
                                 t.doc.SetCurrentCell(2, 10);
                               },
                               {5, 6, 8, 9}},
                      MarkCase{"a calculation typed at the end marks nothing",
                               kTape,
                               [](AnswerMarks& t) {
                                 // Rows 10 onward are new, so no existing answer changes even
                                 // though the new ＝ works one out.
                                 t.doc.SetCurrentCell(2, 10);
                                 t.doc.EnterDigit(u'7');
                                 t.doc.PutCommand(cmdAdd, "＋");
                                 t.doc.EnterDigit(u'8');
                                 t.doc.PutCommandAndCalc(cmdEqual, "＝");
                               },
                               {}},
                      MarkCase{"blank rows inserted mark nothing",
                               kTape,
                               [](AnswerMarks& t) {
                                 t.SelectCalcCell(4);
                                 t.edit.ActIns();
                               },
                               {}},
                      MarkCase{"a row inserted and given a number marks the moved answers",
                               kTape,
                               [](AnswerMarks& t) {
                                 // The one-cell insert at row 2 moves answer rows 3, 5, 6, 8 and 9
                                 // down by one. The new ＋1 then changes each of them.
                                 t.SelectCalcCell(2);
                                 t.edit.ActIns();
                                 t.SetNumber(2, "＋", "1");
                               },
                               {4, 6, 7, 9, 10}},
                      MarkCase{"a number finished by inserting rows above it: the marks move down",
                               kTape,
                               [](AnswerMarks& t) {
                                 // ActIns ends the pending ＋105 and inserts one row above it
                                 // together. The marks that 105 causes must follow their rows from
                                 // 5, 6, 8 and 9 down to 6, 7, 9 and 10.
                                 t.SelectCalcCell(4);
                                 t.doc.EnterDigit(u'5'); // ＋105 still being typed
                                 t.edit.ActIns();
                               },
                               {6, 7, 9, 10}},
                      MarkCase{"a number row deleted marks the answers moved up in its place",
                               kTape,
                               [](AnswerMarks& t) {
                                 // Without ＋10, the three 160s become 150 and 165 becomes 155.
                                 // They are marked at the rows they moved up to, 4, 5, 7 and 8.
                                 t.SelectCalcCell(4); // ＋10
                                 t.edit.ActDelRow();
                               },
                               {4, 5, 7, 8}},
                      MarkCase{
                          "two rows deleted from a range",
                          kTape,
                          [](AnswerMarks& t) {
                            t.SelectCalcCell(4);
                            t.Click(2, 5, ssShift);
                            t.edit.ActDelRow();
                          },
                          // ＋10 and its ＝ gone: M+ (now 4) and ＋MR (now 6) follow 150, ＝ 155.
                          {4, 6, 7}},
                      MarkCase{"division by zero marks the answers it makes fail",
                               kTape,
                               [](AnswerMarks& t) { t.SetNumber(4, "÷", "0"); },
                               {5, 6, 8, 9}},
                      MarkCase{"answers failed before and after are not marked",
                               {{"　", "100"}, {"÷", "0"}, {"＝", ""}, {"＋", "1"}, {"＝", ""}},
                               [](AnswerMarks& t) { t.SetNumber(1, "　", "200"); },
                               {}},
                      MarkCase{"a failed answer that shows a number again is marked",
                               {{"　", "100"}, {"÷", "0"}, {"＝", ""}, {"＋", "1"}, {"＝", ""}},
                               [](AnswerMarks& t) { t.SetNumber(2, "÷", "4"); },
                               {3, 5}},
                      MarkCase{"an answer whose shown digits stay is not marked",
                               // 1 ÷ 3 shows 0.333333333 either way; × 3 shows 1, then 1.000000001.
                               {{"　", "1"}, {"÷", "3"}, {"＝", ""}, {"×", "3"}, {"＝", ""}},
                               [](AnswerMarks& t) { t.SetNumber(1, "　", "1.000000001"); },
                               {5}},
                      MarkCase{"the percentage the user replaced is not marked, the total is",
                               {{"　", "200"}, {"＋5%", ""}, {"＝", ""}},
                               [](AnswerMarks& t) {
                                 // As find and replace writes it: label and percentage.
                                 t.SetNumber(2, "＋10%", "10");
                               },
                               {3}},
                      MarkCase{"a second edit of one action that undoes the first leaves no mark",
                               kTape,
                               [](AnswerMarks& t) {
                                 // Both edits belong to one action, so the second is compared with
                                 // the tape as it stood before the first. Back at 50, no answer
                                 // differs and no mark remains.
                                 t.SetNumber(2, "＋", "60");
                                 t.SetNumber(2, "＋", "50");
                               },
                               {}},
                      MarkCase{"marks of one action gather, each row compared with the start",
                               kTape,
                               [](AnswerMarks& t) {
                                 // Row 9 ends at 175 and the others at their values after ＋60.
                                 // Each is compared with its value before the first edit, so all
                                 // five stay marked.
                                 t.SetNumber(7, "　", "6");  // ＝ 166
                                 t.SetNumber(2, "＋", "60"); // and everything above it
                                 t.SetNumber(7, "　", "5");  // ＝ 175, still not 165
                               },
                               {3, 5, 6, 8, 9}}));

// cellsChanged shows which rows are repainted, and answerNoticeChanged shows each notice as it is
// sent.
TEST_F(AnswerMarks, TheNextKeyOrClickClearsMarksAndNotice) {
  Calc(kTape);
  std::vector<std::pair<int, int>> announced;
  QObject::connect(&doc, &TapeDocument::cellsChanged,
                   [&](int first, int last) { announced.emplace_back(first, last); });
  QStringList notices;
  QObject::connect(&doc, &TapeDocument::answerNoticeChanged,
                   [&](const QString& n) { notices << n; });
  SetNumber(2, "＋", "60");
  EXPECT_EQ(notices, QStringList{"答が5行変わりました"});

  announced.clear();
  // ClearAnswerMarks acts as the next key or click. It empties the notice and announces one range,
  // from the first marked row 3 to the last, 9.
  doc.ClearAnswerMarks();
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(doc.AnswerNotice(), "");
  EXPECT_EQ(notices.last(), "");
  // The rows that lose their tint are announced.
  EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{3, 9}}));

  // Nothing marked: nothing happens.
  announced.clear();
  notices.clear();
  // With no marks, this call sends nothing. Setting 60 again changes no answer, so no notice is
  // sent, and the only announcements are the edited row 2 and the recalculated rows 1 to 9.
  doc.ClearAnswerMarks();
  SetNumber(2, "＋", "60");
  EXPECT_TRUE(notices.isEmpty());
  EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{2, 2}, {1, 9}}));
}

TEST_F(AnswerMarks, TheNoticeEndsBeforeTheMarks) {
  Calc(kTape);
  SetNumber(7, "　", "6");
  EXPECT_EQ(doc.AnswerNotice(), "答が1行変わりました");
  // EndAnswerNotice empties the notice but keeps the marks, so row 9 stays tinted.
  doc.EndAnswerNotice();
  EXPECT_EQ(doc.AnswerNotice(), "");
  EXPECT_EQ(Marked(), std::vector<int>{9});
  // The same rows changed once more: nothing new to announce.
  SetNumber(7, "　", "7");
  EXPECT_EQ(doc.AnswerNotice(), "");
  // More rows changed: the count of all of them.
  SetNumber(2, "＋", "60");
  // Rows 3 to 8 are newly marked, so a new notice comes, and it counts all five marked rows, row 9
  // included.
  EXPECT_EQ(doc.AnswerNotice(), "答が5行変わりました");
}

TEST_F(AnswerMarks, OpeningOrReplacingTheCalculationMarksNothing) {
  QTemporaryDir dir;
  // The file's answer 999 is not what the tape works out: 150.
  const QString path = WriteFileBytes(
      dir.filePath("a.csv"),
      EncodeAnsi(QStringList{"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>",
                             ",　,100,", ",＋,50,", ",＝,999,", "<小数の処理>,,,", ",<000000000>,,",
                             "<End>,,,"}
                     .join("\r\n") +
                 "\r\n"));
  Calc(kTape);
  SetNumber(2, "＋", "60");
  ASSERT_FALSE(Marked().empty());
  // Reading a file replaces the whole calculation, so the earlier marks and notice go. Row 3 is
  // recalculated to 150 from the file's 999 without being marked.
  ASSERT_EQ(doc.ReadCalcFile(path), TapeDocument::TOpenResult::Opened);
  EXPECT_EQ(Shown(3), "150");
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(doc.AnswerNotice(), "");

  // A calculation put back whole (the trash, the data center) likewise.
  SetNumber(2, "＋", "60");
  ASSERT_FALSE(Marked().empty());
  // PrepareTape, SetRowFromText and FinishTapeLoad put a whole calculation back. The stored 7 at
  // row 3 is replaced by the worked-out 3, and as with opening a file nothing is marked.
  doc.PrepareTape(3);
  doc.SetRowFromText("　", "1", 1);
  doc.SetRowFromText("＋", "2", 2);
  doc.SetRowFromText("＝", "7", 3);
  doc.FinishTapeLoad("*AC");
  EXPECT_EQ(Shown(3), "3");
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(doc.AnswerNotice(), "");
}

} // namespace
} // namespace quorvin::test
