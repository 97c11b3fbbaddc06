#include "core/tape/tapecells.h"
#include "core/tape/tapecommands.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
} // namespace quorvin
