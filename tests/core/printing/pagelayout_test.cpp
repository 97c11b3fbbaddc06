/*
 * Tests the tape's print layout by driving PageLayout with a fixed-pitch measurer and a sink that
 * records every page and every drawn text, then comparing where each text lands. The Layout
 * fixture sets A4 paper and options that give a 4.0 mm character and 6.0 mm lines. Its Run hands
 * the options over, requires the margin check to pass, lays out the tape, and checks that the last
 * page was closed and that the page count agrees with the sink's. Other tests call the free
 * helpers directly: the start position parser, the paper size from printer pixels, the proposed
 * title and the number column's text.
 */
#include "core/printing/pagelayout.h"

#include "core/printing/printtexts.h"
#include "support/tapefixture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace quorvin::test {
namespace {

// A fixed-pitch tape font: every half-width character is kHalf wide, every
// other one twice that, whatever the height.
constexpr int kHalf = 20;

// Widths are summed character by character, so a text's width depends only on its characters. For
// example, "左 " is 40 + 20 = 60 and "1,234.5 " is 8 × 20 = 160.
class FixedPitch : public TextMeasurer {
public:
  int TextWidth(const QString& text, int) const override {
    int w = 0;
    for (QChar c : text) {
      const char16_t u = c.unicode();
      // Code points below 0x100 and the halfwidth forms from 0xFF61 to 0xFF9F count as half width;
      // every other character counts double.
      const bool half = u < 0x100 || (u >= 0xFF61 && u <= 0xFF9F);
      w += half ? kHalf : 2 * kHalf;
    }
    return w;
  }
};

// One drawn text, tagged with the page it was drawn on. The defaulted == lets EXPECT_EQ compare
// whole vectors of items.
struct Item {
  int page;
  int x;
  int y;
  QString text;
  bool operator==(const Item&) const = default;
};

// gtest uses this to show Items in failure messages; the QString goes through the global PrintTo
// overload.
void PrintTo(const Item& i, std::ostream* os) {
  *os << "p" << i.page << " (" << i.x << ", " << i.y << ") ";
  ::PrintTo(i.text, os);
}

// Records the pages and checks that they come in order, each closed once.
class RecordingSink : public PageSink {
public:
  // Pages must be numbered 1, 2, 3 in turn, and no page may begin while another is open; each
  // page's setup is kept in order for later checks.
  void BeginPage(int pageNumber, const TPageSetup& setup) override {
    EXPECT_FALSE(FOpen) << "page " << pageNumber << " begun inside another";
    EXPECT_EQ(pageNumber, Pages + 1);
    FOpen = true;
    ++Pages;
    Setups.push_back(setup);
  }
  // The text is filed under the page opened last, so Items stays in drawing order.
  void DrawText(int x, int y, const QString& text) override {
    EXPECT_TRUE(FOpen) << "text outside a page";
    Items.push_back({Pages, x, y, text});
  }
  void EndPage() override {
    EXPECT_TRUE(FOpen);
    FOpen = false;
  }
  // Returns the first drawn item with this exact text, or nullopt when none matches; later
  // duplicates are ignored.
  std::optional<Item> Find(const QString& text) const {
    for (const Item& i : Items)
      if (i.text == text)
        return i;
    return std::nullopt;
  }
  // The texts of one printed line, left to right.
  std::vector<Item> Line(int page, int y) const {
    std::vector<Item> out;
    for (const Item& i : Items)
      if (i.page == page && i.y == y)
        out.push_back(i);
    return out;
  }

  // The number of pages begun, which is also the number of the last page.
  int Pages = 0;
  std::vector<TPageSetup> Setups;
  std::vector<Item> Items;
  // True once every begun page has been ended; used after a layout to catch a page left open.
  bool Closed() const { return !FOpen; }

private:
  bool FOpen = false;
};

// A4 with a 5 mm unprintable strip all round. At 12 points and 95 % the
// character is 4.0 mm high; with GyoKan 15 the pitch is 6.0 mm.
constexpr TPaperInfo kA4{2100, 2970, 50, 50, 2920, 2050};

class Layout : public TapeFixture {
protected:
  FixedPitch measurer;
  // Members are built in declaration order, so measurer exists before layout takes it; msgs comes
  // from TapeFixture.
  PageLayout layout{measurer, msgs};
  RecordingSink sink;
  TPrintOptions options;

  // Row height is 60 under these defaults, and the memo pane is off, so the tape's first row
  // prints at the start position.
  Layout() {
    SetCode(QStringLiteral("000000000"));
    layout.SetPaper(kA4);
    options.FontSize = 12;
    options.Kakudai = 95;
    options.GyoKan = 15;
    options.AddMemoH = false;
  }
  // A failed ASSERT only leaves Run, so the caller's later checks still run against whatever the
  // sink holds.
  void Run() {
    layout.SetOptions(options);
    ASSERT_EQ(layout.CheckMargins(), TMarginCheck::Ok);
    layout.LayoutTape(doc, sink);
    EXPECT_TRUE(sink.Closed());
    // The layout's own page count must agree with the pages the sink actually saw begun.
    EXPECT_EQ(layout.PageCount(), sink.Pages);
  }
};

// Row height is the font height times the spacing over ten, truncated: 40 × 15 ÷ 10 = 60 and 190 ×
// 13 ÷ 10 = 247. Font height is points × 254 ÷ 72 × scale, rounded half to even: 9 pt gives 31.75,
// which rounds to 32.
TEST_F(Layout, FontHeightAndRowHFollowSizeScaleAndSpacing) {
  struct Case {
    const char* rule;
    int size, kakudai, gyoKan;
    int height, rowH;
  };
  const Case cases[] = {
      {"12 pt at 95 % is 4.0 mm; spacing 15 gives 6.0 mm", 12, 95, 15, 40, 60},
      {"9 pt at 100 % rounds 31.75 up to 32; spacing 11 cuts 35.2 to 35", 9, 100, 11, 32, 35},
      {"a tie 63.5 goes to the even 64", 12, 150, 11, 64, 70},
      {"a tie 190.5 goes to the even 190", 18, 300, 13, 190, 247},
      {"scale below 20 % is held at 20 %", 10, 5, 11, 7, 7},
      {"spacing above 15 is held at 15", 12, 95, 30, 40, 60},
  };
  for (const Case& c : cases) {
    options.FontSize = c.size;
    options.Kakudai = c.kakudai;
    options.GyoKan = c.gyoKan;
    // The sink is replaced for each case so that Setups holds only this run's pages; the same
    // layout object is reused across cases.
    sink = RecordingSink();
    Run();
    // The tape is empty, so one blank page is expected.
    ASSERT_EQ(sink.Setups.size(), 1u) << c.rule;
    EXPECT_EQ(sink.Setups[0].FontHeight, c.height) << c.rule;
    EXPECT_EQ(layout.RowH(), c.rowH) << c.rule;
  }
}

// ---- The start position ------------------------------------------------------

TEST(StartFromText, KeepsTwoDecimalsOfTheCentimetres) {
  // Centimetres become tenths of a millimetre, and extra decimals are cut rather than rounded.
  // Text that does not parse gives -100, a value too large gives INT_MAX, and surrounding spaces
  // are ignored.
  const std::pair<const char*, int> cases[] = {
      {"2.5", 250},  {"2.35", 235}, {"0.29", 29},  {"2.999", 299}, {" 3 ", 300},      {"1e1", 1000},
      {"abc", -100}, {"", -100},    {"2,5", -100}, {"-0.5", -50},  {"1e30", INT_MAX},
  };
  for (const auto& [text, tenths] : cases)
    EXPECT_EQ(StartFromText(QString::fromUtf8(text)), tenths) << text;
}

struct MarginCase {
  const char* name;
  const char* top;
  const char* left;
  TMarginCheck result;
};

void PrintTo(const MarginCase& c, std::ostream* os) {
  *os << c.name;
}

class Margins : public Layout, public ::testing::WithParamInterface<MarginCase> {};

// Accepted starts run from the 50 offset of the printable edge to the limits 2720 and 1850. These
// lie 200 inside kA4's bottom and right offsets, 2920 and 2050.
TEST_P(Margins, StartPositionInsideTheLimits) {
  const MarginCase& c = GetParam();
  options.Top = StartFromText(QString::fromUtf8(c.top));
  options.Left = StartFromText(QString::fromUtf8(c.left));
  layout.SetOptions(options);
  EXPECT_EQ(layout.CheckMargins(), c.result);
  if (c.result == TMarginCheck::Ok) {
    EXPECT_TRUE(msgs.Messages().empty());
    EXPECT_EQ(layout.TopMargin(), options.Top);
    EXPECT_EQ(layout.LeftMargin(), options.Left);
    EXPECT_EQ(layout.BottomMargin(), 2720);
    EXPECT_EQ(layout.RightMargin(), 1850);
    return;
  }
  // A refused start gives exactly one error message, and only the first bad value is reported.
  ASSERT_EQ(msgs.Messages().size(), 1u);
  const TMsgRecord& m = msgs.Messages()[0];
  EXPECT_EQ(m.Text, c.result == TMarginCheck::BadTop ? texts::ErrTopStart : texts::ErrLeftStart);
  EXPECT_EQ(m.Kind, TMsgKind::mkError);
  EXPECT_EQ(m.HelpContext, 460);
  EXPECT_EQ(m.Buttons, mbOK | mbHelp);
  EXPECT_EQ(m.Place, TMsgPlace::PrintWindowCorner);
}

// Each edge case sits one hundredth of a centimetre on either side of a limit: 0.49 gives 49,
// below the 50 offset, and 27.21 gives 2721, past 2720.
INSTANTIATE_TEST_SUITE_P(
    Examples, Margins,
    ::testing::Values(
        MarginCase{"defaults_accepted", "2.5", "2.5", TMarginCheck::Ok},
        MarginCase{"top_exactly_at_printable_edge_accepted", "0.5", "2.5", TMarginCheck::Ok},
        MarginCase{"top_exactly_at_bottom_limit_accepted", "27.2", "2.5", TMarginCheck::Ok},
        MarginCase{"left_exactly_at_right_limit_accepted", "2.5", "18.5", TMarginCheck::Ok},
        MarginCase{"top_not_a_number_refused", "abc", "2.5", TMarginCheck::BadTop},
        MarginCase{"top_in_unprintable_strip_refused", "0.49", "2.5", TMarginCheck::BadTop},
        MarginCase{"top_past_bottom_limit_refused", "27.21", "2.5", TMarginCheck::BadTop},
        MarginCase{"left_in_unprintable_strip_refused", "2.5", "0.4", TMarginCheck::BadLeft},
        MarginCase{"left_past_right_limit_refused", "2.5", "18.51", TMarginCheck::BadLeft},
        MarginCase{"both_wrong_reports_the_top_only", "x", "y", TMarginCheck::BadTop}),
    [](const auto& info) { return std::string(info.param.name); });

// Each length is pixels ÷ dpi × 254. For example, 4960 px at 600 dpi is about 2099.7, expected as
// 2099. A zero resolution gives a default-built TPaperInfo.
TEST(PaperFromPrinter, PixelsBecomeTenthsOfAMillimetre) {
  struct Case {
    const char* name;
    std::array<int, 8> px; // paper w, h, page w, h, left, top, xres, yres
    TPaperInfo paper;
  };
  const Case cases[] = {
      {"A4 at 600 dpi with 100 pixel strips",
       {4960, 7016, 4760, 6816, 100, 100, 600, 600},
       {2099, 2970, 43, 43, 2928, 2057}},
      {"A4 at 72 dpi printable to the edge",
       {595, 842, 595, 842, 0, 0, 72, 72},
       {2099, 2970, 0, 0, 2970, 2099}},
      {"no resolution gives no paper", {595, 842, 595, 842, 0, 0, 0, 72}, {}},
  };
  for (const Case& c : cases) {
    const auto& p = c.px;
    const TPaperInfo got = PaperFromPrinter(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
    // std::tie compares all six fields at once and shows both tuples when they differ.
    EXPECT_EQ(std::tie(got.PaperWidth, got.PaperHeight, got.TopOffset, got.LeftOffset,
                       got.BottomOffset, got.RightOffset),
              std::tie(c.paper.PaperWidth, c.paper.PaperHeight, c.paper.TopOffset,
                       c.paper.LeftOffset, c.paper.BottomOffset, c.paper.RightOffset))
        << c.name;
  }
}

// The folder part of the path is dropped and the name is wrapped in "[ " and " ]"; an empty file
// name gives the untitled title instead.
TEST(ProposedTitle, FileNameWithoutFolderOrUntitled) {
  EXPECT_EQ(ProposedTitle(QString()), QStringLiteral("[ 無題 ]"));
  EXPECT_EQ(ProposedTitle(QStringLiteral("/home/u/書類/家計簿.qvn")),
            QStringLiteral("[ 家計簿.qvn ]"));
}

// ---- The number column -----------------------------------------------------

struct NumbersCase {
  // rows are command and number pairs fed to Calc; lines is the expected output of
  // GetPrintNumbers, one string per row.
  const char* name;
  std::vector<RowTexts> rows;
  QStringList lines;
};

void PrintTo(const NumbersCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintNumbers : public TapeFixture, public ::testing::WithParamInterface<NumbersCase> {};

// Integer parts are right-aligned, so "7" gets four leading spaces to end under the 4 of "1,234".
// A row without a number gives an empty string.
TEST_P(PrintNumbers, IntegerPartsEndInOneColumn) {
  SetCode(QStringLiteral("000000000"));
  Calc(GetParam().rows);
  EXPECT_EQ(PageLayout::GetPrintNumbers(doc), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Examples, PrintNumbers,
                         ::testing::Values(NumbersCase{"seven_stands_under_the_four_of_1234_5",
                                                       {{"　", "1234.5"}, {"＋", "7"}, {"＝", ""}},
                                                       {"1,234.5", "    7", "1,241.5"}},
                                           NumbersCase{"row_without_number_gives_empty_line",
                                                       {{"　", "12"}, {"", ""}, {"　", "3"}},
                                                       {"12", "", " 3"}},
                                           NumbersCase{"sign_counts_in_the_integer_part",
                                                       {{"　", "-12.5"}, {"　", "100"}},
                                                       {"-12.5", "100"}},
                                           NumbersCase{"failed_answer_prints_as_its_cell_shows",
                                                       {{"　", "10"}, {"÷", "0"}, {"＝", ""}},
                                                       {"10", " 0", " ?"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no number on any row, the command and number columns take no width, so the right memo
// follows the left memo column at 250 + 60.
TEST_F(Layout, NoNumbersMeansNoNumberColumn) {
  SetMemo(1, 1, QStringLiteral("左"));
  SetMemo(3, 1, QStringLiteral("右"));
  EXPECT_TRUE(PageLayout::GetPrintNumbers(doc).isEmpty());
  Run();
  // The left memo column is "左 " wide; the right memo follows it at once.
  EXPECT_EQ(sink.Line(1, 250), (std::vector<Item>{{1, 250, 250, QStringLiteral("左")},
                                                  {1, 310, 250, QStringLiteral("右")}}));
}

// ---- Columns and lines -------------------------------------------------------

TEST_F(Layout, RowNumbersOf120RowsTakeThreeCharacters) {
  // Row numbers are right-aligned to the width of the largest one. At 44 per line, row 120 lands
  // on a later page, so each number is searched for by its text.
  options.AddNNN = true;
  options.GyoKan = 11; // 44 a line: 56 lines a page
  SetMemo(3, 120, QStringLiteral("末"));
  for (int r = 1; r <= 120; ++r)
    SetMemo(1, r, QStringLiteral("m"));
  Run();
  ASSERT_EQ(layout.RowH(), 44);
  for (const char* no : {"  1", " 12", "120"}) {
    const auto item = sink.Find(QString::fromUtf8(no));
    ASSERT_TRUE(item) << no;
    EXPECT_EQ(item->x, 250) << no;
    // The left memo follows in a column as wide as "120 ".
    const auto line = sink.Line(item->page, item->y);
    ASSERT_GE(line.size(), 2u) << no;
    // The column after the row numbers starts at 250 + 80, the width of "120 ".
    EXPECT_EQ(line[1].x, 250 + 4 * kHalf) << no;
  }
}

struct ColumnsCase {
  const char* name;
  bool nnn;
  bool meiRei;
  bool leftMemo;
  std::vector<std::pair<int, const char*>> row1; // x and text, left to right
  std::vector<std::pair<int, const char*>> row2;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) {
  *os << c.name;
}

class Columns : public Layout, public ::testing::WithParamInterface<ColumnsCase> {};

// Two calculated rows with a left memo only on row 1; row 2 therefore lists only the columns that
// are not empty there.
TEST_P(Columns, SwitchedOffOrEmptyColumnsTakeNoRoom) {
  const ColumnsCase& c = GetParam();
  options.AddNNN = c.nnn;
  options.AddMeiRei = c.meiRei;
  Calc({{"　", "1234.5"}, {"＋", "7"}});
  if (c.leftMemo)
    SetMemo(1, 1, QStringLiteral("食費"));
  SetMemo(3, 1, QStringLiteral("済"));
  Run();
  for (int row = 1; row <= 2; ++row) {
    std::vector<Item> want;
    for (const auto& [x, text] : row == 1 ? c.row1 : c.row2)
      want.push_back({1, x, 250 + (row - 1) * 60, QString::fromUtf8(text)});
    EXPECT_EQ(sink.Line(1, 250 + (row - 1) * 60), want) << "row " << row;
  }
}

// Widths: row number "2 " 40, left memo "食費 " 100, command "　 " 60,
// number "1,234.5 " 160.
INSTANTIATE_TEST_SUITE_P(
    Examples, Columns,
    ::testing::Values(
        ColumnsCase{"all_columns",
                    true,
                    true,
                    true,
                    {{250, "1"}, {290, "食費"}, {390, "　"}, {450, "1,234.5"}, {610, "済"}},
                    {{250, "2"}, {390, "＋"}, {450, "    7"}}},
        ColumnsCase{"no_row_numbers",
                    false,
                    true,
                    true,
                    {{250, "食費"}, {350, "　"}, {410, "1,234.5"}, {570, "済"}},
                    {{350, "＋"}, {410, "    7"}}},
        ColumnsCase{"no_row_numbers_no_commands",
                    false,
                    false,
                    true,
                    {{250, "食費"}, {350, "1,234.5"}, {510, "済"}},
                    {{350, "    7"}}},
        ColumnsCase{"no_left_memo_on_any_row_command_starts_at_margin",
                    false,
                    true,
                    false,
                    {{250, "　"}, {310, "1,234.5"}, {470, "済"}},
                    {{250, "＋"}, {310, "    7"}}},
        ColumnsCase{"numbers_only",
                    false,
                    false,
                    false,
                    {{250, "1,234.5"}, {410, "済"}},
                    {{250, "    7"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty string in texts stands for a line that is kept but draws nothing.
struct HeadCase {
  const char* name;
  bool title;
  const char* titleText;
  bool memoPane;
  std::vector<const char*> texts; // in the order printed, one a line from the top
};

void PrintTo(const HeadCase& c, std::ostream* os) {
  *os << c.name;
}

class Head : public Layout, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(Head, TitleAndMemoPaneComeFirstAndMoveTheTapeUpWhenOff) {
  const HeadCase& c = GetParam();
  options.AddTitle = c.title;
  options.Title = QString::fromUtf8(c.titleText);
  options.AddMemoH = c.memoPane;
  doc.SetMemoLines({QStringLiteral("上メモ一"), QStringLiteral("上メモ二")});
  SetMemo(1, 1, QStringLiteral("一行目"));
  SetMemo(1, 3, QStringLiteral("三行目"));
  Run();
  std::vector<Item> want;
  int y = 250;
  // Every entry takes one 60-high line, drawn or not, so an empty one moves the following texts
  // down without adding an item.
  for (const char* text : c.texts) {
    if (*text)
      want.push_back({1, 250, y, QString::fromUtf8(text)});
    y += 60;
  }
  EXPECT_EQ(sink.Items, want);
}

// An empty title, an empty memo line and an empty row each keep their line.
INSTANTIATE_TEST_SUITE_P(
    Examples, Head,
    ::testing::Values(
        HeadCase{"title_and_memo_pane",
                 true,
                 "[ 家計簿 ]",
                 true,
                 {"[ 家計簿 ]", "上メモ一", "上メモ二", "一行目", "", "三行目"}},
        HeadCase{
            "memo_pane_only", false, "", true, {"上メモ一", "上メモ二", "一行目", "", "三行目"}},
        HeadCase{"title_only", true, "題", false, {"題", "一行目", "", "三行目"}},
        HeadCase{"empty_title_still_takes_a_line", true, "", false, {"", "一行目", "", "三行目"}},
        HeadCase{"neither", false, "", false, {"一行目", "", "三行目"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The x positions add up as 1840 + 60 for "左 ", + 60 for "＋ " and + 40 for "5 ". Cells starting at
// or past 1850 are dropped, while the right memo still goes at 2000.
TEST_F(Layout, CellsFromTheRightLimitOnAreLeftOutButTheRightMemoIsDrawn) {
  options.Left = 1840; // the right limit is 1850
  SetMemo(1, 1, QStringLiteral("左"));
  Calc({{"＋", "5"}});
  SetMemo(3, 1, QStringLiteral("右"));
  Run();
  // The left memo at 1840 is drawn; the command at 1900 and the number at 1960
  // are not; the right memo at 2000 is.
  EXPECT_EQ(sink.Line(1, 250), (std::vector<Item>{{1, 1840, 250, QStringLiteral("左")},
                                                  {1, 2000, 250, QStringLiteral("右")}}));
}

// The right memo column sits right of the widest number, so it lands past the answer "1,700".
TEST_F(Layout, RightMemosFormOneColumnOnRowsPastTheLastNumber) {
  Calc({{"　", "1500"}, {"＋", "200"}, {"＝", ""}});
  SetMemo(3, 3, QStringLiteral("合計"));
  SetMemo(3, 4, QStringLiteral("支払済"));
  SetMemo(3, 6, QStringLiteral("後日"));
  Run();
  const auto total = sink.Find(QStringLiteral("合計"));
  const auto answer = sink.Find(QStringLiteral("1,700"));
  ASSERT_TRUE(total && answer);
  EXPECT_GT(total->x, answer->x);
  // Rows with no calculator cell keep the command and number columns' room.
  for (const char* memo : {"支払済", "後日"}) {
    const auto item = sink.Find(QString::fromUtf8(memo));
    ASSERT_TRUE(item) << memo;
    EXPECT_EQ(item->x, total->x) << memo;
  }
}

// When the document is in text entry, the layout first runs the take-over callback. That callback
// puts a memo on row 2, which then prints at 250 + 60 = 310, and it ends the entry state.
TEST_F(Layout, TextBeingTypedIsTakenOverFirst) {
  doc.SetTextEntryTakeOver([this] {
    SetMemo(3, 2, QStringLiteral("入力中"));
    doc.EndTextEntry();
  });
  doc.SetDocState(TDocState::dsTextEntry);
  Run();
  EXPECT_EQ(sink.Items, (std::vector<Item>{{1, 250, 310, QStringLiteral("入力中")}}));
  EXPECT_NE(doc.DocState(), TDocState::dsTextEntry);
}

// ---- Pages -------------------------------------------------------------------

struct PagesCase {
  const char* name;
  int memoLines;
  const char* top; // start position in cm
  int pages;
  Item last; // where the last memo line goes
};

void PrintTo(const PagesCase& c, std::ostream* os) {
  *os << c.name;
}

class Pages : public Layout, public ::testing::WithParamInterface<PagesCase> {};

// Every page's setup must carry kA4's paper size and printable offsets as its clip, and the
// 40-high font.
TEST_P(Pages, FortyTwoLinesAPageAndNoEmptyPageAtTheEnd) {
  const PagesCase& c = GetParam();
  options.AddMemoH = true;
  options.Top = StartFromText(QString::fromUtf8(c.top));
  QStringList lines;
  for (int i = 1; i <= c.memoLines; ++i)
    lines << QString::number(i);
  doc.SetMemoLines(lines);
  Run();
  EXPECT_EQ(layout.PageCount(), c.pages);
  for (const TPageSetup& s : sink.Setups) {
    EXPECT_EQ(std::tie(s.PaperWidth, s.PaperHeight), std::tie(kA4.PaperWidth, kA4.PaperHeight));
    EXPECT_EQ(std::tie(s.ClipLeft, s.ClipTop, s.ClipRight, s.ClipBottom),
              std::tie(kA4.LeftOffset, kA4.TopOffset, kA4.RightOffset, kA4.BottomOffset));
    EXPECT_EQ(s.FontHeight, 40);
  }
  // An empty tape still yields one page, but nothing is drawn on it.
  if (c.memoLines == 0) {
    EXPECT_TRUE(sink.Items.empty());
    return;
  }
  ASSERT_EQ(sink.Items.size(), size_t(c.memoLines));
  EXPECT_EQ(sink.Items.back(), c.last);
  // Every page after the first starts at the start position again.
  for (int page = 2; page <= c.pages; ++page)
    EXPECT_FALSE(sink.Line(page, options.Top).empty()) << "page " << page;
}

// (2720 − 250) ÷ 60 = 41.2: lines at 250, 310, ..., 2710, 42 of them.
INSTANTIATE_TEST_SUITE_P(
    Examples, Pages,
    ::testing::Values(
        PagesCase{"nothing_at_all_is_one_blank_page", 0, "2.5", 1, {}},
        PagesCase{"one_line", 1, "2.5", 1, {1, 250, 250, "1"}},
        PagesCase{"forty_two_lines_fill_one_page_exactly", 42, "2.5", 1, {1, 250, 2710, "42"}},
        PagesCase{"the_forty_third_line_starts_page_two", 43, "2.5", 2, {2, 250, 250, "43"}},
        PagesCase{"two_full_pages", 84, "2.5", 2, {2, 250, 2710, "84"}},
        PagesCase{"one_more_makes_three", 85, "2.5", 3, {3, 250, 250, "85"}},
        PagesCase{"start_at_the_bottom_limit_one_line_a_page", 3, "27.2", 3, {3, 250, 2720, "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The memo pane line takes the first line, so 41 rows fill the 42 lines of page one. Row 42 then
// moves to page two; the second run with a fresh sink shows the page count is worked out again
// rather than added to.
TEST_F(Layout, TapeRowsBreakLikeMemoLinesAndANewLayoutStartsAfresh) {
  options.AddMemoH = true;
  doc.SetMemoLines({QStringLiteral("上")});
  for (int r = 1; r <= 41; ++r)
    SetMemo(3, r, QString::number(r));
  Run();
  EXPECT_EQ(layout.PageCount(), 1);
  EXPECT_EQ(sink.Items.back(), (Item{1, 250, 2710, QStringLiteral("41")}));

  SetMemo(3, 42, QStringLiteral("42"));
  sink = RecordingSink();
  Run();
  EXPECT_EQ(layout.PageCount(), 2);
  EXPECT_EQ(sink.Items.back(), (Item{2, 250, 250, QStringLiteral("42")}));
}

} // namespace
} // namespace quorvin::test
