// A tape made from the fuzz bytes laid out into pages, measured in a simple
// fixed-width font. The first twelve bytes choose the paper and the options;
// the rest is text, one tape row per line ("left<TAB>command<TAB>number<TAB>
// right"), lines opening with "#" going to the memo pane. A start position the
// paper refuses gets a message and no layout. Otherwise the pages arrive in
// order, opened and closed in turn, every text starts on a line of the page
// inside its margins, and there are as many pages as the lines need and as the
// layout reports; laying out again gives the same pages.

#include "tests/fuzz/fuzztape.h"

#include "core/documents/cp932text.h"
#include "core/printing/pagelayout.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kTarget = "printlayout_fuzz";

using quorvin::fuzz::Check;

// Half-width characters half the font's height wide, full-width ones twice that.
class FixedMeasurer : public quorvin::TextMeasurer {
public:
  int TextWidth(const QString& text, int fontHeight) const override {
    return quorvin::AnsiWidth(text) * std::max(1, fontHeight / 2);
  }
};

// Checks each call against the layout's margins and keeps what it was given.
class CheckingSink : public quorvin::PageSink {
public:
  CheckingSink(int top, int bottom, int left, int rowH)
      : FTop(top), FBottom(bottom), FLeft(left), FRowH(rowH) {}

  void BeginPage(int pageNumber, const quorvin::TPageSetup& setup) override {
    Check(!FOpen, kTarget, "a page begins inside a page");
    Check(pageNumber == Pages + 1, kTarget, "pages are not numbered in order");
    if (Pages == 0)
      FSetup = setup;
    Check(std::tie(setup.PaperWidth, setup.PaperHeight, setup.ClipLeft, setup.ClipTop,
                   setup.ClipRight, setup.ClipBottom, setup.FontHeight) ==
              std::tie(FSetup.PaperWidth, FSetup.PaperHeight, FSetup.ClipLeft, FSetup.ClipTop,
                       FSetup.ClipRight, FSetup.ClipBottom, FSetup.FontHeight),
          kTarget, "pages of one layout differ in setup");
    Pages = pageNumber;
    FOpen = true;
    FLastY = FTop;
  }
  void DrawText(int x, int y, const QString& text) override {
    Check(FOpen, kTarget, "a text outside a page");
    Check(!text.isEmpty(), kTarget, "an empty text is drawn");
    Check(y >= FTop && y <= FBottom, kTarget, "a text above or below the page's margins");
    Check((y - FTop) % FRowH == 0, kTarget, "a text between two lines");
    Check(y >= FLastY, kTarget, "a text above the line before it");
    Check(x >= FLeft, kTarget, "a text left of the margin");
    FLastY = y;
    Drawn.emplace_back(Pages, x, y, text);
  }
  void EndPage() override {
    Check(FOpen, kTarget, "a page ends that was not begun");
    FOpen = false;
  }

  bool Open() const { return FOpen; }
  int Pages = 0;
  std::vector<std::tuple<int, int, int, QString>> Drawn;

private:
  int FTop, FBottom, FLeft, FRowH;
  int FLastY = 0;
  bool FOpen = false;
  quorvin::TPageSetup FSetup;
};

int Word(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  constexpr std::size_t kHeader = 12;
  if (size < kHeader)
    return 0;

  // The paper: A4, B5, a postcard, or any size up to 6.5 m with any margins.
  TPaperInfo paper;
  switch (data[0] % 4) {
  case 0: paper = {2100, 2970, 42, 42, 2928, 2058}; break;
  case 1: paper = {1820, 2570, 50, 50, 2520, 1770}; break;
  case 2: paper = {1000, 1480, 0, 0, 1480, 1000}; break;
  default: {
    const int w = Word(data + 8) % 6500;
    const int h = Word(data + 10) % 6500;
    paper = {w, h, data[1] % 200, data[2] % 200, h - data[1] % 200, w - data[2] % 200};
  }
  }
  TPrintOptions options;
  const std::uint8_t flags = data[3];
  options.AddTitle = flags & 1;
  options.AddMemoH = flags & 2;
  options.AddNNN = flags & 4;
  options.AddMeiRei = flags & 8;
  options.Title = QStringLiteral("[ fuzz.csv ]");
  options.Top = Word(data + 4) % 3000;
  options.Left = Word(data + 6) % 3000;
  options.GyoKan = 9 + data[1] % 9;        // held to 11..15 by the layout
  options.Kakudai = 10 + data[2] * 2;      // held to 20..400
  options.FontSize = 1 + (flags >> 4) * 6; // 1..91 points

  fuzz::TFuzzTape tape;
  TapeDocument& doc = tape.Doc;
  QStringList memo;
  int row = 0;
  const QString text = fuzz::FuzzText(data + kHeader, size - kHeader);
  for (const QStringView line : QStringView(text).split(u'\n')) {
    if (line.startsWith(u'#')) {
      memo.append(line.mid(1).toString());
      continue;
    }
    const auto f = line.split(u'\t');
    auto field = [&](int k) { return k < f.size() ? f[k].toString() : QString(); };
    ++row;
    doc.SetMemoCell(1, row, field(0));
    doc.SetRowFromText(field(1), field(2), row);
    doc.SetMemoCell(3, row, field(3));
  }
  doc.SetMemoLines(memo);
  doc.FindLastRow(1, row);
  doc.FindLastRow(2, row);
  doc.FindLastRow(3, row);
  doc.Recalc();

  FixedMeasurer measurer;
  PageLayout layout(measurer, tape.Msgs);
  layout.SetPaper(paper);
  layout.SetOptions(options);
  // The tape may have told of a calculation error already.
  const size_t told = tape.Msgs.Messages().size();
  if (layout.CheckMargins() != TMarginCheck::Ok) {
    Check(tape.Msgs.Messages().size() == told + 1, kTarget, "a refused start without one message");
    return 0;
  }
  Check(tape.Msgs.Messages().size() == told, kTarget, "an accepted start with a message");

  const int rowH = std::max(1, PageLayout::FontHeight(options.FontSize, layout.Options().Kakudai) *
                                   layout.Options().GyoKan / 10);
  CheckingSink sink(layout.TopMargin(), layout.BottomMargin(), layout.LeftMargin(), rowH);
  layout.LayoutTape(doc, sink);
  Check(layout.RowH() == rowH, kTarget, "the line pitch is not the options'");
  Check(!sink.Open(), kTarget, "the last page is not closed");
  Check(sink.Pages == layout.PageCount(), kTarget, "the page count is not the pages made");

  // The pane's lines as the tape keeps them: a single empty line is no line.
  const qint64 lines = (options.AddTitle ? 1 : 0) +
                       (options.AddMemoH ? doc.MemoLines().size() : 0) + doc.LastUsedRow();
  const qint64 perPage = (layout.BottomMargin() - layout.TopMargin()) / rowH + 1;
  const qint64 pages = std::max<qint64>(1, (lines + perPage - 1) / perPage);
  Check(layout.PageCount() == pages, kTarget, "the pages are not as many as the lines need");

  CheckingSink again(layout.TopMargin(), layout.BottomMargin(), layout.LeftMargin(), rowH);
  layout.LayoutTape(doc, again);
  Check(again.Pages == sink.Pages && again.Drawn == sink.Drawn, kTarget,
        "laying out again gives other pages");
  return 0;
}
