/*
 * Converts printer pixels to tenths of a millimetre and lays a tape out on pages through a
 * PageSink. CheckMargins must pass before LayoutTape, since it sets the margins the layout uses.
 * LayoutTape opens a page in BeginLayout, places cells with PutCell, ends each row with PutLine
 * and closes the last page in EndLayout. A break passed at a page's foot opens only at the next
 * draw, so no blank page trails.
 */
#include "core/printing/pagelayout.h"

#include "core/printing/printtexts.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

namespace quorvin {

namespace {

const QString kSpace = QStringLiteral(" ");

// 0.1 mm = 254 ÷ resolution of a printer pixel, in whole tenths.
int TenthsCut(int pixels, int res) {
  // Truncates toward zero: 2480 pixels at 300 per inch give 2099.
  return static_cast<int>(qint64(pixels) * 254 / res);
}
int TenthsUp(int pixels, int res) {
  // Rounds positive values up, so an unprintable border is never understated: 50 pixels at 300
  // give 43.
  const qint64 n = qint64(pixels) * 254;
  return static_cast<int>(n >= 0 ? (n + res - 1) / res : n / res);
}

} // namespace

TPaperInfo PaperFromPrinter(int plPaperWidth, int plPaperHeight, int plPageWidth, int plPageHeight,
                            int paperLO, int paperTO, int xres, int yres) {
  TPaperInfo p;
  // A resolution of zero or below leaves the paper at its defaults.
  if (xres <= 0 || yres <= 0)
    return p;
  const int paperBO = plPaperHeight - (paperTO + plPageHeight);
  const int paperRO = plPaperWidth - (paperLO + plPageWidth);
  p.PaperWidth = TenthsCut(plPaperWidth, xres);
  p.PaperHeight = TenthsCut(plPaperHeight, yres);
  p.TopOffset = TenthsUp(paperTO, yres);
  p.LeftOffset = TenthsUp(paperLO, xres);
  // Bottom and right offsets run from the top or left paper edge to the end of the printable area:
  // 2970 high with a 42-tenth border gives 2928.
  p.BottomOffset = p.PaperHeight - TenthsCut(paperBO, yres);
  p.RightOffset = p.PaperWidth - TenthsCut(paperRO, xres);
  return p;
}

int StartFromText(const QString& cm) {
  long double v = 0;
  // Text that does not read as a number counts as -1 cm, giving -100.
  if (!ReadDecimal(cm, v))
    v = -1;
  const long double tenths = v * 100;
  // 2.35 cm is 235 even where the binary value lies just below it.
  const long double near = std::nearbyint(tenths);
  // Values not within a millionth of a whole tenth are truncated: 2.357 gives 235.
  const long double kept = std::fabs(tenths - near) < 1e-6L ? near : std::trunc(tenths);
  if (kept >= static_cast<long double>(INT_MAX))
    return INT_MAX;
  if (kept <= static_cast<long double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(kept);
}

QString ProposedTitle(const QString& fileName) {
  const QString name = fileName.isEmpty() ? texts::Untitled : QFileInfo(fileName).fileName();
  return QStringLiteral("[ ") + name + QStringLiteral(" ]");
}

PageLayout::PageLayout(TextMeasurer& measurer, MessageSink& messages)
    : FMeasurer(measurer), FMessages(messages) {}

void PageLayout::SetPaper(const TPaperInfo& paper) {
  FPaper = paper;
}

void PageLayout::SetOptions(const TPrintOptions& options) {
  FOptions = options;
  // Line pitch stays between 1.1 and 1.5 font heights and scale between 20 and 400 percent,
  // whatever the options held.
  FOptions.GyoKan = std::clamp(FOptions.GyoKan, 11, 15);
  FOptions.Kakudai = std::clamp(FOptions.Kakudai, 20, 400);
}

TMarginCheck PageLayout::CheckMargins() {
  auto refuse = [this](const QString& text) {
    FMessages.ShowMsg(
        {TMsgKind::mkError, text, texts::kHelpPrint, mbOK | mbHelp, TMsgPlace::PrintWindowCorner});
  };
  // Bottom and right margins lie 250 tenths (25 mm) inside the paper edge; the bottom one is set
  // even when the top is refused.
  FBottomMargin = FPaper.PaperHeight - 250;
  const int top = FOptions.Top;
  // On refusal FTopMargin keeps its earlier value and the left start is not checked.
  if (top < FPaper.TopOffset || top > FBottomMargin) {
    refuse(texts::ErrTopStart);
    return TMarginCheck::BadTop;
  }
  FTopMargin = top;
  FRightMargin = FPaper.PaperWidth - 250;
  const int left = FOptions.Left;
  if (left < FPaper.LeftOffset || left > FRightMargin) {
    refuse(texts::ErrLeftStart);
    return TMarginCheck::BadLeft;
  }
  FLeftMargin = left;
  return TMarginCheck::Ok;
}

int PageLayout::FontHeight(int fontSize, int kakudai) {
  // points × percent × 254 ÷ 72 ÷ 100, to the nearest tenth of a millimetre,
  // ties to even.
  const qint64 n = qint64(std::abs(fontSize)) * std::abs(kakudai) * 254;
  qint64 q = n / 7200;
  const qint64 r = n % 7200;
  // Exactly half (remainder 3600) rounds up only from an odd quotient.
  if (2 * r > 7200 || (2 * r == 7200 && q % 2 == 1))
    ++q;
  return static_cast<int>(q);
}

QStringList PageLayout::GetPrintNumbers(const TapeDocument& doc) {
  const int m = doc.LastRow(2);
  int maxInt = 0;
  // Each row is padded on the left by the largest IntLen minus its own: with 5 and 2, the shorter
  // gets 3 spaces.
  for (int row = 1; row <= m; ++row)
    maxInt = std::max(maxInt, int(doc.Rec(row).IntLen));
  QStringList lines;
  // An empty list makes LayoutTape leave out the number column.
  if (maxInt == 0)
    return lines;
  lines.reserve(m);
  for (int row = 1; row <= m; ++row) {
    const TCalcRow& rec = doc.Rec(row);
    const int w = rec.IntLen;
    if (w <= 0) {
      lines.append(QString());
      continue;
    }
    // A failed answer prints as its cell shows it, not as the sentinel value
    // the record holds.
    const QString number = rec.Failed ? QStringLiteral("?")
                                      : FormatTapeNumber(TNumberStyle::WithSeparators, rec.Value);
    lines.append(QString(maxInt - w, u' ') + number);
  }
  return lines;
}

void PageLayout::LayoutTape(TapeDocument& doc, PageSink& sink) {
  // Text being typed into a cell belongs to the tape that is printed.
  doc.LeaveTextEntry();
  BeginLayout(sink);
  int x = FLeftMargin;
  int y = FTopMargin;
  if (FOptions.AddTitle)
    PutLine(FLeftMargin, y, FOptions.Title);
  if (FOptions.AddMemoH)
    for (const QString& line : doc.MemoLines())
      PutLine(FLeftMargin, y, line);

  const int n = doc.LastUsedRow();
  if (n > 0) {
    const QString last = QString::number(n);
    const int digits = static_cast<int>(last.size());
    const int wNo = Width(last + kSpace);
    int wL = 0;
    int wC = 0;
    // Each column is as wide as its widest text plus a space over all rows, so columns stay
    // aligned across pages.
    for (int row = 1; row <= n; ++row) {
      const QString& left = doc.MemoCell(1, row);
      if (!left.isEmpty())
        wL = std::max(wL, Width(left + kSpace));
      const QString& label = doc.Label(row);
      if (!label.isEmpty())
        wC = std::max(wC, Width(label + kSpace));
    }
    SL = GetPrintNumbers(doc);
    int wN = 0;
    for (const QString& line : SL)
      if (!line.isEmpty())
        wN = std::max(wN, Width(line + kSpace));

    for (int k = 1; k <= n; ++k) {
      x = FLeftMargin;
      if (FOptions.AddNNN)
        PutCell(x, y, QString::number(k).rightJustified(digits, u' '), wNo);
      PutCell(x, y, doc.MemoCell(1, k), wL);
      if (FOptions.AddMeiRei)
        PutCell(x, y, doc.Label(k), wC);
      // The number column keeps its width on rows past the last number, so
      // every right memo stands in one column.
      if (!SL.isEmpty())
        PutCell(x, y, k <= SL.size() ? SL[k - 1] : QString(), wN);
      PutLine(x, y, doc.MemoCell(3, k));
    }
  }
  EndLayout();
}

void PageLayout::BeginLayout(PageSink& sink) {
  FSink = &sink;
  FFontHeight = FontHeight(FOptions.FontSize, FOptions.Kakudai);
  // A pitch of at least one tenth keeps lines apart even for a font of no size.
  FRowH = std::max(1, FFontHeight * FOptions.GyoKan / 10);
  FSetup = {FPaper.PaperWidth,  FPaper.PaperHeight,  FPaper.LeftOffset, FPaper.TopOffset,
            FPaper.RightOffset, FPaper.BottomOffset, FFontHeight};
  FPageNumber = 1;
  FPageCount = 1;
  FPageBreakPending = false;
  SL.clear();
  FSink->BeginPage(FPageNumber, FSetup);
}

void PageLayout::EndLayout() {
  FSink->EndPage();
  // The pending break is dropped so no empty page follows the last row.
  FPageCount = FPageNumber;
  FPageNumber = 1;
  FPageBreakPending = false;
  FSink = nullptr;
}

void PageLayout::OpenPendingPage() {
  if (!FPageBreakPending)
    return;
  FPageBreakPending = false;
  NewPage();
}

void PageLayout::PutLine(int x, int& y, const QString& text) {
  OpenPendingPage();
  if (!text.isEmpty())
    FSink->DrawText(x, y, text);
  y += FRowH;
  // A line is drawn whenever it starts at or above the bottom margin; only the next draw opens the
  // new page.
  if (y > FBottomMargin) {
    FPageBreakPending = true;
    y = FTopMargin;
  }
}

void PageLayout::PutCell(int& x, int y, const QString& text, int width) {
  OpenPendingPage();
  // Text starting at or past the right margin is skipped, but x still advances; text starting
  // before it may run beyond.
  if (!text.isEmpty() && x < FRightMargin)
    FSink->DrawText(x, y, text);
  x += width;
}

void PageLayout::NewPage() {
  FSink->EndPage();
  ++FPageNumber;
  FSink->BeginPage(FPageNumber, FSetup);
}

} // namespace quorvin
