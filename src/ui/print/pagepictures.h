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
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace quorvin {

// Widths of texts in the tape font at a character height given in 0.1 mm.
class FontMeasurer : public TextMeasurer {
public:
  explicit FontMeasurer(const QFont& tapeFont);
  int TextWidth(const QString& text, int fontHeight) const override;

private:
  QFont FFont;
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
};

// Replays page onto painter with the paper (setup's size, 0.1 mm) mapped onto
// target (the painter's device units): a white page, clipped to the printable
// area.
void RenderPage(QPainter& painter, const QPicture& page, const TPageSetup& setup,
                const QRectF& target);

// Prints pages from..to (1-based, each clamped to the pages there are) copies
// times onto a printer or PDF writer, a new page between pages only; between
// runs between pages (the window processes events there). False when the
// device could not be painted on.
bool PrintPages(QPagedPaintDevice& device, const std::vector<QPicture>& pages,
                const TPageSetup& setup, int from, int to, int copies,
                const std::function<void()>& between = {});

} // namespace quorvin
