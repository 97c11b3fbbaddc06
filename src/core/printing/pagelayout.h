#pragma once
// Lays the tape out into printed pages, without a printer: the start position
// check, the line pitch, the columns (row number, left memo, command, number,
// right memo) and the page breaks, all in 0.1 mm from the paper's top-left
// corner. The print window and the batch tool each own one; it measures texts
// through a TextMeasurer and hands each page's drawing to a PageSink, which
// the window records as page pictures and the tests as lists.

#include "core/platform/messages.h"

#include <QString>
#include <QStringList>

namespace quorvin {

class TapeDocument;

// Widths of texts in the page font, in 0.1 mm. fontHeight is the character
// height without internal leading, in 0.1 mm (the font is the tape grid's).
class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;
  virtual int TextWidth(const QString& text, int fontHeight) const = 0;
};

// What every page of a layout shares: the paper, the printable area it is
// clipped to (edges from the paper's top-left corner) and the font height.
struct TPageSetup {
  int PaperWidth = 0;
  int PaperHeight = 0;
  int ClipLeft = 0;
  int ClipTop = 0;
  int ClipRight = 0;
  int ClipBottom = 0;
  int FontHeight = 0;
};

// Receives the pages of a layout in order, page 1 first. Texts are placed by
// their top-left corner, in 0.1 mm; the layout draws no lines.
class PageSink {
public:
  virtual ~PageSink() = default;
  virtual void BeginPage(int pageNumber, const TPageSetup& setup) = 0;
  virtual void DrawText(int x, int y, const QString& text) = 0;
  virtual void EndPage() = 0;
};

// The paper as the printer gives it, in 0.1 mm: the whole sheet and the edges
// of its printable area from the sheet's top-left corner.
struct TPaperInfo {
  int PaperWidth = 0;
  int PaperHeight = 0;
  int TopOffset = 0;
  int LeftOffset = 0;
  int BottomOffset = 0;
  int RightOffset = 0;
};

// Printer pixels to 0.1 mm: the sheet's sizes cut down, the printable area's
// top and left edges rounded up, the unprintable strips at the bottom and
// right cut down before they are taken from the sheet's size. A resolution of
// 0 gives an empty paper.
TPaperInfo PaperFromPrinter(int plPaperWidth, int plPaperHeight, int plPageWidth, int plPageHeight,
                            int paperLO, int paperTO, int xres, int yres);

// A start position typed in centimetres, in 0.1 mm (two decimals kept, the
// rest cut off). A text that is not a number counts as -1 cm.
int StartFromText(const QString& cm);

// The title proposed for a calculation: "[ name ]" with the file's name
// without its folder, "[ 無題 ]" for an untitled one.
QString ProposedTitle(const QString& fileName);

// What goes on the paper and where: the content boxes, the start position and
// the size. Texts removed move the others up or left.
struct TPrintOptions {
  bool AddTitle = false; // BoxAddTitle: Title takes the first line, even empty
  QString Title;         // EdTitle
  bool AddMemoH = true;  // BoxAddMemoH: the upper memo pane's lines
  bool AddNNN = false;   // BoxAddNNN: row numbers
  bool AddMeiRei = true; // BoxAddMeiRei: the command column
  int Top = 250;         // start position from the paper's top edge, 0.1 mm
  int Left = 250;        // from the left edge
  int GyoKan = 11;       // line pitch in tenths of the character height, 11..15
  int Kakudai = 100;     // text and pitch scale in percent, 20..400
  int FontSize = 12;     // the tape grid's font size in points
};

enum class TMarginCheck { Ok, BadTop, BadLeft };

class PageLayout {
public:
  PageLayout(TextMeasurer& measurer, MessageSink& messages);

  void SetPaper(const TPaperInfo& paper);
  const TPaperInfo& Paper() const { return FPaper; }
  // GyoKan and Kakudai are held to their ranges.
  void SetOptions(const TPrintOptions& options);
  const TPrintOptions& Options() const { return FOptions; }

  // Checks the start position against the printable area and the 25 mm limit
  // at the right and bottom; a refusal is reported as an error box.
  TMarginCheck CheckMargins();

  // Makes the pages of the tape into sink: title, memo pane, then one line per
  // row up to the last used row. Call after CheckMargins succeeded.
  void LayoutTape(TapeDocument& doc, PageSink& sink);

  // The number column: line k belongs to row k, integer parts right-aligned so
  // that decimal points line up in a fixed-pitch font. Empty when no row
  // carries a number.
  static QStringList GetPrintNumbers(const TapeDocument& doc);

  // The page font's character height and the line pitch, from the options.
  static int FontHeight(int fontSize, int kakudai);
  int RowH() const { return FRowH; }
  int PageCount() const { return FPageCount; }
  int TopMargin() const { return FTopMargin; }
  int LeftMargin() const { return FLeftMargin; }
  int BottomMargin() const { return FBottomMargin; }
  int RightMargin() const { return FRightMargin; }

private:
  void BeginLayout(PageSink& sink);
  void EndLayout();
  // A text that ends a line; y moves to the next line, past the bottom limit
  // to the top of the next page.
  void PutLine(int x, int& y, const QString& text);
  // A text in a column; x moves by the column's width.
  void PutCell(int& x, int y, const QString& text, int width);
  void NewPage();
  void OpenPendingPage();
  int Width(const QString& text) const { return FMeasurer.TextWidth(text, FFontHeight); }

  TextMeasurer& FMeasurer;
  MessageSink& FMessages;
  PageSink* FSink = nullptr;
  TPaperInfo FPaper;
  TPrintOptions FOptions;
  TPageSetup FSetup;

  int FTopMargin = 0;
  int FLeftMargin = 0;
  int FBottomMargin = 0;
  int FRightMargin = 0;
  int FFontHeight = 0;
  int FRowH = 0;
  int FPageNumber = 1;
  int FPageCount = 1;
  // The last line moved y past the bottom limit: the next page opens only
  // when something goes on it, so a layout never ends in an empty page.
  bool FPageBreakPending = false;
  QStringList SL;
};

} // namespace quorvin
