// The answer marks as a value: what a walk's marks become, how they are looked
// up, and how they follow rows moved by inserted or deleted cells.
#include "core/tape/answermarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvin {
namespace {

std::vector<int> Rows(const TAnswerMarks& marks) {
  std::vector<int> out;
  for (int row = 0; row <= 20; ++row)
    if (marks.Changed(row))
      out.push_back(row);
  return out;
}

// Marks as a walk that found these rows changed leaves them.
TAnswerMarks Marked(const std::vector<int>& rows) {
  TAnswerMarks marks;
  for (const int row : rows)
    marks.WalkBuffer().push_back({row, false, 1});
  marks.TakeWalk(0);
  return marks;
}

TEST(AnswerMarkList, LooksUpTheMarkedRows) {
  const TAnswerMarks marks = Marked({3, 7, 12});
  EXPECT_EQ(Rows(marks), (std::vector<int>{3, 7, 12}));
  EXPECT_EQ(marks.Count(), 3);
  EXPECT_EQ(marks.First(), 3);
  EXPECT_EQ(marks.Last(), 12);
  const struct { int from, next; } next[] = {{0, 3}, {3, 7}, {5, 7}, {7, 12}, {12, 3}, {19, 3}};
  for (const auto& c : next)
    EXPECT_EQ(marks.Next(c.from), c.next) << c.from;
  const TAnswerMarks none;
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(none.Next(4), 0);
  EXPECT_EQ(none.First(), 0);
  EXPECT_FALSE(none.Changed(0));
}

TEST(AnswerMarkList, TakesAWalksMarksAndTellsWhetherTheyChanged) {
  const struct {
    const char* name;
    std::vector<int> before, walk;
    std::size_t carried;
    bool changed;
  } cases[] = {
      {"nothing before, nothing found", {}, {}, 0, false},
      {"new marks", {}, {4}, 0, true},
      {"the same marks carried over", {3, 7}, {3, 7}, 2, false},
      {"one of them no longer changed", {3, 7}, {3}, 1, true},
      {"one more found", {3}, {3, 9}, 1, true},
      {"all of them undone", {3, 7}, {}, 0, true},
  };
  for (const auto& c : cases) {
    TAnswerMarks marks = Marked(c.before);
    for (const int row : c.walk)
      marks.WalkBuffer().push_back({row, false, 2});
    const TAnswerMarks::TTaken taken = marks.TakeWalk(c.carried);
    EXPECT_EQ(taken.Changed, c.changed) << c.name;
    if (c.changed) {
      EXPECT_EQ(taken.LastBefore, c.before.empty() ? 0 : c.before.back()) << c.name;
    }
    EXPECT_EQ(Rows(marks), c.walk) << c.name;
    EXPECT_TRUE(marks.WalkBuffer().empty()) << c.name;
  }
}

TEST(AnswerMarkList, FollowMovedRows) {
  const struct {
    int from, by;
    std::vector<int> after;
  } cases[] = {
      {5, 2, {2, 7, 10}}, // two rows inserted above row 5
      {9, 3, {2, 5, 8}},  // below every mark
      {5, -2, {2, 3, 6}}, // rows 3..4 deleted
      {4, -2, {3, 6}},    // rows 2..3 deleted: the mark of row 2 goes
      {5, 0, {2, 5, 8}},
  };
  for (const auto& c : cases) {
    TAnswerMarks marks = Marked({2, 5, 8});
    marks.Move(c.from, c.by);
    EXPECT_EQ(Rows(marks), c.after) << c.from << " by " << c.by;
  }
}

TEST(AnswerMarkList, TellsAWalkWhatItNeeds) {
  const TAnswerMarks marks = Marked({6});
  const TMarkContext context = marks.Context(true, 4, 5);
  EXPECT_TRUE(context.Marking);
  ASSERT_NE(context.Earlier, nullptr);
  ASSERT_EQ(context.Earlier->size(), 1u);
  EXPECT_EQ(context.Earlier->front().Row, 6);
  EXPECT_EQ(context.WrittenFirst, 4);
  EXPECT_EQ(context.WrittenLast, 5);
}

} // namespace
} // namespace quorvin
