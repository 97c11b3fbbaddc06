#include "core/tape/tapecells.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapenumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quorvin {
namespace {

// Rows 1..6 of each column hold "a".."f" (the calculator column as labels with
// a value), rows 7..9 are empty; the column is read back as one string, "." for
// an empty cell.
class TapeCellsMove : public ::testing::Test {
protected:
  TapeCells cells;

  void SetUp() override {
    cells = TapeCells{};
    cells.Resize(10);
    for (int row = 1; row <= 6; ++row) {
      const QString text(QChar(u'a' + row - 1));
      cells.Rows.SetLabel(row, text);
      cells.Rows.Rec(row).Cmd = cmdAddNum;
      cells.Rows.Rec(row).Value = row;
      cells.Left.Set(row, text);
      cells.Right.Set(row, text + text);
    }
  }

  std::string Column(int col) const {
    std::string out;
    for (int row = 1; row < cells.Count(); ++row) {
      QString text = col == 1   ? cells.Left[row]
                     : col == 3 ? cells.Right[row].left(1)
                                : cells.Rows.Label(row);
      if (col == 2 && !text.isEmpty() &&
          cells.Rows.Rec(row).Value != text.at(0).unicode() - u'a' + 1)
        text = QStringLiteral("!"); // the record did not move with its label
      out += text.isEmpty() ? "." : text.toStdString();
    }
    return out;
  }
};

TEST_F(TapeCellsMove, MovesOneColumnAndEmptiesWhatItLeaves) {
  const struct {
    const char* name;
    int from, last, by;
    const char* after;
  } cases[] = {
      {"two rows inserted above row 2", 2, 6, 2, "a..bcdef."},
      {"one row inserted above the last", 6, 6, 1, "abcde.f.."},
      {"three rows inserted above a short span", 6, 6, 3, "abcde...f"},
      {"rows 2..3 deleted", 4, 6, -2, "adef....."},
      {"the last two rows deleted", 7, 6, -2, "abcd....."},
      {"rows 5..8 deleted: nothing below them", 9, 6, -4, "abcd....."},
  };
  for (int col = 1; col <= 3; ++col) {
    for (const auto& c : cases) {
      SetUp();
      cells.MoveCells(col, c.from, c.last, c.by);
      EXPECT_EQ(Column(col), c.after) << c.name << ", column " << col;
      for (int other = 1; other <= 3; ++other) {
        if (other != col) {
          EXPECT_EQ(Column(other), "abcdef...") << c.name << ", column " << other;
        }
      }
    }
  }
}

TEST_F(TapeCellsMove, EmptiedRowsHaveNoRecordLeft) {
  cells.MoveCells(2, 2, 6, 2);
  EXPECT_EQ(cells.Rows.Rec(2).Cmd, cmdOpen);
  EXPECT_EQ(cells.Rows.Rec(2).Value, 0);
  EXPECT_EQ(cells.Rows.Rec(3).TextLen, 0);
  EXPECT_EQ(cells.Rows.Rec(8).Value, 6);
}

// A percent row's percentage is read from its label once and kept with the
// record: what is kept must give the very bits reading the label gives, and a
// new label must be read again.
TEST(RowListPercentage, IsWhatReadingTheLabelGives) {
  const char16_t* const labels[] = {
      u"＋5%",     u"－3%",       u"　8.5%",           u"＋0.1%",          u"＋12.3456%",
      u"＋-2%",    u"＋-0%",      u"＋007%",           u"＋1e2%",          u"＋abc%",
      u"＋%",      u"%",          u"＋99999999999%",   u"＋0.0000000001%", u"＋4294967296%",
      u"＋0.333%", u"＋2.55555%", u"＋1.23456789012%", u"＋1e5000%",       u"＋.5%",
  };
  TRowList rows;
  rows.Resize(2);
  for (const char16_t* text : labels) {
    const QString label = QString::fromUtf16(text);
    long double read = 0;
    if (label.size() < 2 || !ReadNumberText(QStringView(label).mid(1, label.size() - 2), read))
      read = 0;
    rows.SetLabel(1, label);
    for (const char* pass : {"read", "kept"}) {
      const long double got = rows.Percentage(1);
      EXPECT_TRUE(got == read && std::signbit(got) == std::signbit(read))
          << label.toStdString() << " (" << pass << "): " << double(got) << " against "
          << double(read);
    }
  }
}

TEST(RowListPercentage, FollowsTheLabel) {
  TRowList rows;
  rows.Resize(3);
  rows.SetLabel(1, QStringLiteral("＋5%"));
  EXPECT_EQ(rows.Percentage(1), 5);
  rows.SetLabel(1, QStringLiteral("＋8%"));
  EXPECT_EQ(rows.Percentage(1), 8);
  // A record copied with its label keeps its percentage, one given another
  // label does not.
  rows.Rec(2) = rows.Rec(1);
  rows.SetLabel(2, rows.Label(1));
  EXPECT_EQ(rows.Percentage(2), 8);
  rows.Rec(2) = rows.Rec(1);
  rows.SetLabel(2, QStringLiteral("－10%"));
  EXPECT_EQ(rows.Percentage(2), 10);
  EXPECT_EQ(rows.Percentage(1), 8);
}

// Rows keep an index into the list's labels: every row reads back the label
// it was given, however many labels come and go; a label's reference lasts
// while others are added; a copy has labels of its own.
TEST(RowListLabels, EveryRowReadsItsOwnLabel) {
  TRowList rows;
  rows.Resize(2001);
  std::vector<QString> given(2001);
  for (int row = 1; row <= 2000; ++row) {
    // The commands' own labels, repeats, a quoted memo-like text, others.
    switch (row % 5) {
    case 0: given[size_t(row)] = labels::Add; break;
    case 1: given[size_t(row)] = labels::MemRecall; break;
    case 2: given[size_t(row)] = QStringLiteral("＋%1%").arg(row % 7); break;
    case 3: given[size_t(row)] = QStringLiteral("label %1").arg(row); break;
    default: given[size_t(row)] = QString(); break;
    }
    rows.SetLabel(row, given[size_t(row)]);
  }
  const QString& early = rows.Label(3);
  for (int row = 1; row <= 2000; ++row)
    rows.SetLabel(row, QStringLiteral("later %1").arg(row)); // the list grows
  EXPECT_EQ(early, QStringLiteral("label 3"));
  for (int row = 1; row <= 2000; ++row)
    rows.SetLabel(row, given[size_t(row)]);

  auto copy = std::make_unique<TRowList>(rows);
  rows.SetLabel(3, QStringLiteral("changed"));
  rows = TRowList();
  for (int row = 1; row <= 2000; ++row)
    ASSERT_EQ(copy->Label(row), given[size_t(row)]) << row;
  EXPECT_TRUE(copy->Label(0).isEmpty());
  TRowList again = std::move(*copy);
  copy.reset();
  EXPECT_EQ(again.Label(5), labels::Add);
  EXPECT_EQ(again.Label(2000), labels::Add);
}

} // namespace
} // namespace quorvin
