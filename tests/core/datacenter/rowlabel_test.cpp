/*
 * Tests for row labels: TLabelBatch sets the row-number width from the largest row, measures every
 * row's left memo, command and number, and only then formats each label together with a TRowTag of
 * column positions. ParseRowLabel uses that tag to split the label back into its parts. The tests
 * cover number alignment on the decimal point, full-width characters counting two columns, and an
 * exact round trip that includes untaken columns.
 */
#include "core/datacenter/rowlabel.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace quorvin {
namespace {

struct TRow {
  int No;
  QString Left, Cmd, Num, Right;
};

// Builds the labels of one batch as the collection and the trash do.
std::vector<std::pair<QString, TRowTag>> Batch(const std::vector<TRow>& rows, int maxRow) {
  TLabelBatch b;
  b.ResetWidths(maxRow);
  for (const TRow& r : rows)
    b.MeasureRow(r.Left, r.Cmd, r.Num);
  std::vector<std::pair<QString, TRowTag>> out;
  for (const TRow& r : rows) {
    TRowTag tag;
    QString label = b.FormatRowLabel(r.No, r.Left, r.Cmd, r.Num, r.Right, tag);
    out.emplace_back(label, tag);
  }
  return out;
}

TEST(RowLabel, RowNumbersAreRightAlignedToTheLargestOfTheBatch) {
  const auto l = Batch({{1, "", "＋", "5", ""}, {12, "", "＋", "7", ""}}, 12);
  // The largest row is 12, so row 1 is padded to two digits.
  EXPECT_TRUE(l[0].first.startsWith("[ 1] "));
  EXPECT_TRUE(l[1].first.startsWith("[12] "));
}

TEST(RowLabel, NumbersLineUpOnTheirPointAndComeBackWithoutBlanks) {
  const auto l =
      Batch({{1, "", "", "12.5", ""}, {2, "", "", "3", ""}, {3, "", "", "100.25", ""}}, 3);
  // The integer parts right-align to 3 digits (100) and the fractions pad to 3 places (.25), and
  // one trailing blank follows, so "3" becomes "  3" plus four spaces.
  const QString fields[] = {" 12.5  ", "  3    ", "100.25 "};
  const QString numbers[] = {"12.5", "3", "100.25"};
  for (int i = 0; i < 3; ++i) {
    const auto& [label, tag] = l[size_t(i)];
    // NumPos is 1-based, hence the -1 for mid.
    EXPECT_EQ(label.mid(tag.NumPos - 1, tag.RightPos - tag.NumPos), fields[i]) << i;
    EXPECT_EQ(ParseRowLabel(label, tag).NumText, numbers[i]) << i;
  }
}

TEST(RowLabel, FullWidthLeftMemosCountTwoColumns) {
  const auto l = Batch({{1, "合計額", "", "1", ""}, {2, "ab", "", "2", ""}}, 2);
  // Widest memo 6 columns, padded to 7.
  EXPECT_EQ(l[0].first.mid(4, l[0].second.CmdPos - 5), "合計額 ");
  EXPECT_EQ(l[1].first.mid(4, l[1].second.CmdPos - 5), "ab     ");
  EXPECT_EQ(DisplayWidth(u"合計額"), 6);
  EXPECT_EQ(DisplayWidth(u"ｱｲ"), 2);
}

TEST(RowLabel, RowsRoundTrip) {
  const QString longMemo = QString(300, u'長'); // positions far past 255
  const std::vector<TRow> rows = {
      {1, "売上 ", "　", "1200", "右 メモ  "},
      {2, "", "×", "-3.5", ""},
      {3, "abc", "＝", "", "only right"},
      {4, longMemo, "＋", "12345678.123456789", "after a long memo"},
      {5, kNotTaken, kNotTaken, kNotTaken, "right alone"},
  };
  const auto l = Batch(rows, 5);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TMCMStr m = ParseRowLabel(l[i].first, l[i].second);
    SCOPED_TRACE(i);
    EXPECT_EQ(m.RowNo, rows[i].No);
    EXPECT_EQ(m.LineText, l[i].first);
    // Trailing blanks of the left memo cannot be told apart from padding, so they are dropped,
    // while the right memo comes back with its trailing spaces.
    EXPECT_EQ(m.LeftMemo, QString(rows[i].Left).remove(QRegularExpression(" +$")));
    EXPECT_EQ(m.CmdText, rows[i].Cmd);
    EXPECT_EQ(m.NumText, rows[i].Num);
    EXPECT_EQ(m.RightMemo, rows[i].Right);
  }
}

TEST(RowLabel, TheNotTakenMarkKeepsAColumnOfItsOwn) {
  // The mark adds no display width, so it gets the same padding as an empty string.
  EXPECT_EQ(PadToWidth(kNotTaken, 3), kNotTaken + "   ");
  EXPECT_EQ(PadToWidth("", 3), "   ");
  EXPECT_EQ(PadToWidth("全", 3), "全 ");
  const auto l = Batch({{7, kNotTaken, kNotTaken, kNotTaken, "r"}}, 7);
  EXPECT_TRUE(l[0].first.startsWith("[7] \t"));
}

} // namespace
} // namespace quorvin
