#pragma once
// The layout's pages as pictures: a measurer over the tape font, a sink that
// records every page as a QPicture in 0.1 mm, and the replaying of a page onto
// any surface (the preview's image, a printer's page, a PDF page) with the
// paper mapped onto the target, the page white and everything clipped to the
// printer's printable area.

#include "core/printing/pagelayout.h"

#include <QFont>
#include <QPicture>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;

namespace quorvin {

// The font database holds a bold face of family (not one made by emboldening).
bool HasBoldFace(const QString& family);

// The tape font as the pages use it: fontHeight (0.1 mm, the character height
// without internal leading) as its pixel size, for surfaces whose unit is
// 0.1 mm; unhinted, so that measured and drawn widths agree. Bold only where
// the family has a bold face, as printed.
QFont PageFont(const QFont& tapeFont, int fontHeight);

// Widths of texts in the tape font at a character height given in 0.1 mm.
class FontMeasurer : public TextMeasurer {
public:
  explicit FontMeasurer(const QFont& tapeFont);
  ~FontMeasurer() override;
  int TextWidth(const QString& text, int fontHeight) const override;

private:
  QFont FFont;
  // The metrics of the last height asked for; a layout asks for one only.
  mutable std::unique_ptr<QFontMetricsF> FMetrics;
  mutable int FMetricsHeight = 0;
};

// Records the pages of a layout, page 1 first, each as a picture whose
// logical unit is 0.1 mm and whose extent is the whole paper.
class PictureSink : public PageSink {
public:
  explicit PictureSink(const QFont& tapeFont);
  ~PictureSink() override;
  void BeginPage(int pageNumber, const TPageSetup& setup) override;
  void DrawText(int x, int y, const QString& text) override;
  void EndPage() override;

  const std::vector<QPicture>& Pages() const { return FPages; }
  const TPageSetup& Setup() const { return FSetup; }

private:
  QFont FFont;
  TPageSetup FSetup;
  std::vector<QPicture> FPages;
  QPicture FCurrent;
  QPainter* FPainter = nullptr;
  qreal FAscent = 0;
};

// Replays page onto painter with the paper (setup's size, 0.1 mm) mapped onto
// target (the painter's device units): a white page, clipped to the printable
// area.
void RenderPage(QPainter& painter, const QPicture& page, const TPageSetup& setup,
                const QRectF& target);

// The whole paper of a printer or PDF writer in its device pixels, from the
// paper's corner (the device painted in full-page mode).
QRectF FullPaperRect(const QPagedPaintDevice& device);

// Prints pages from..to (1-based, each clamped to the pages there are) copies
// times onto a printer or PDF writer, a new page between pages only; between
// runs between pages (the window processes events there). False when the
// device could not be painted on, or when aborted (asked before each page:
// a printer's job the user cancelled) says so.
bool PrintPages(QPagedPaintDevice& device, const std::vector<QPicture>& pages,
                const TPageSetup& setup, int from, int to, int copies,
                const std::function<void()>& between = {},
                const std::function<bool()>& aborted = {});

} // namespace quorvin
