#include "ui/render/pagepictures.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvin {

bool HasBoldFace(const QString& family) {
  for (const QString& style : QFontDatabase::styles(family))
    if (QFontDatabase::weight(family, style) > QFont::Medium)
      return true;
  return false;
}

QFont PageFont(const QFont& tapeFont, int fontHeight) {
  QFont f(tapeFont);
  // The layout's units are tenths of a millimetre, so one pixel of the page
  // is 0.1 mm. A pixel size is the em height, which is the character height
  // without internal leading the layout asks for.
  f.setPixelSize(std::max(1, fontHeight));
  // Widths as the font designs them: hinting would round each advance to
  // whole tenths and the measured columns would drift from the drawn text.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  // A family without a bold face is emboldened on the screen but printed
  // regular (the PDF writer draws the face as it is): the pages take the
  // weight the paper gets, so the preview shows what comes out.
  if (f.weight() > QFont::Medium && !HasBoldFace(QFontInfo(f).family()))
    f.setWeight(QFont::Normal);
  return f;
}

FontMeasurer::FontMeasurer(const QFont& tapeFont) : FFont(tapeFont) {}

FontMeasurer::~FontMeasurer() = default;

int FontMeasurer::TextWidth(const QString& text, int fontHeight) const {
  if (!FMetrics || fontHeight != FMetricsHeight) {
    FMetrics = std::make_unique<QFontMetricsF>(PageFont(FFont, fontHeight));
    FMetricsHeight = fontHeight;
  }
  return static_cast<int>(std::lround(FMetrics->horizontalAdvance(text)));
}

PictureSink::PictureSink(const QFont& tapeFont) : FFont(tapeFont) {}

PictureSink::~PictureSink() {
  if (FPainter && FPainter->isActive())
    FPainter->end();
  delete FPainter;
}

void PictureSink::BeginPage(int pageNumber, const TPageSetup& setup) {
  Q_UNUSED(pageNumber);
  FSetup = setup;
  if (!FPainter)
    FPainter = new QPainter;
  FCurrent = QPicture();
  FPainter->begin(&FCurrent);
  const QFont font = PageFont(FFont, setup.FontHeight);
  FPainter->setFont(font);
  FPainter->setPen(Qt::black);
  // Texts come by their top-left corner; the baseline lies the font's ascent
  // below it.
  FAscent = QFontMetricsF(font).ascent();
}

void PictureSink::DrawText(int x, int y, const QString& text) {
  FPainter->drawText(QPointF(x, y + FAscent), text);
}

void PictureSink::EndPage() {
  FPainter->end();
  // The picture's extent is the whole paper, whatever was drawn on it.
  FCurrent.setBoundingRect(QRect(0, 0, FSetup.PaperWidth, FSetup.PaperHeight));
  FPages.push_back(FCurrent);
  FCurrent = QPicture();
}

void RenderPage(QPainter& painter, const QPicture& page, const TPageSetup& setup,
                const QRectF& target) {
  if (setup.PaperWidth <= 0 || setup.PaperHeight <= 0)
    return;
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / setup.PaperWidth, target.height() / setup.PaperHeight);
  painter.fillRect(QRect(0, 0, setup.PaperWidth, setup.PaperHeight), Qt::white);
  painter.setClipRect(QRect(setup.ClipLeft, setup.ClipTop, setup.ClipRight - setup.ClipLeft,
                            setup.ClipBottom - setup.ClipTop),
                      Qt::IntersectClip);
  // Replaying a picture scales it by the target's resolution over the
  // picture's own; the mapping above already makes 0.1 mm come out right.
  if (const QPaintDevice* device = painter.device()) {
    painter.scale(qreal(page.logicalDpiX()) / device->logicalDpiX(),
                  qreal(page.logicalDpiY()) / device->logicalDpiY());
  }
  painter.drawPicture(QPointF(0, 0), page);
  painter.restore();
}

QRectF FullPaperRect(const QPagedPaintDevice& device) {
  // In points, so that a device whose two resolutions differ keeps them apart.
  const QRectF points = device.pageLayout().fullRectPoints();
  const qreal sx = device.logicalDpiX() / 72.0;
  const qreal sy = device.logicalDpiY() / 72.0;
  return QRectF(0, 0, points.width() * sx, points.height() * sy);
}

bool PrintPages(QPagedPaintDevice& device, const std::vector<QPicture>& pages,
                const TPageSetup& setup, int from, int to, int copies,
                const std::function<void()>& between, const std::function<bool()>& aborted) {
  if (pages.empty())
    return false;
  const int last = static_cast<int>(pages.size());
  from = std::clamp(from, 1, last);
  to = std::clamp(to, 1, last);
  copies = std::max(1, copies);
  if (to < from)
    return false;

  // Paint from the paper's corner: the printable area's offsets are already
  // in the pages (they are clipped to it). The device's own mode comes back
  // afterwards, since the print window reads the printable area from it.
  const QPageLayout layout = device.pageLayout();
  QPageLayout full = layout;
  full.setMode(QPageLayout::FullPageMode);
  device.setPageLayout(full);

  QPainter painter;
  bool ok = painter.begin(&device);
  if (ok) {
    const QRectF paper = FullPaperRect(device);
    bool first = true;
    for (int copy = 0; ok && copy < copies; ++copy) {
      for (int i = from; i <= to; ++i) {
        if (aborted && aborted()) {
          ok = false;
          break;
        }
        if (!first) {
          if (between)
            between();
          if (!device.newPage()) {
            ok = false;
            break;
          }
        }
        first = false;
        RenderPage(painter, pages[i - 1], setup, paper);
      }
    }
    painter.end();
  }
  device.setPageLayout(layout);
  return ok;
}

} // namespace quorvin
