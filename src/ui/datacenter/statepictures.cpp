/*
 * Draws the small pictures shown before tree nodes, one per node state, on a transparent 16 × 16
 * pixmap. Draw picks the picture for a state: a ticked or empty box (greyed in the dim variants),
 * a coloured tile with "AC" or "C", a clipboard, or a small grey square. StatePicture is the only
 * entry point: it rejects states outside nsFileOn to nsNoCheck with a null pixmap. Otherwise it
 * draws each state once, on first request, and returns the cached copy afterwards.
 */
#include "ui/datacenter/statepictures.h"

#include "core/datacenter/rowlabel.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace quorvin {

namespace {

// The ticked flag adds the check mark and dim greys both frame and fill. The half-pixel rectangle
// puts a 1-pixel pen on pixel centres, so the frame stays crisp under antialiasing.
void Box(QPainter& p, bool ticked, bool dim) {
  const QColor frame = dim ? QColor(0xa8, 0xa8, 0xa8) : QColor(0x33, 0x33, 0x33);
  p.setPen(QPen(frame, 1));
  p.setBrush(dim ? QColor(0xee, 0xee, 0xee) : Qt::white);
  p.drawRect(QRectF(2.5, 2.5, 11, 11));
  if (!ticked)
    return;
  QPainterPath tick;
  tick.moveTo(4.5, 8);
  tick.lineTo(7, 10.8);
  tick.lineTo(11.8, 5);
  p.setPen(QPen(dim ? QColor(0x9a, 0x9a, 0x9a) : QColor(0x10, 0x60, 0x10), 2, Qt::SolidLine,
                Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

// The fill's darker(160) shade outlines the tile, so each trash colour carries its own matching
// border.
void Letters(QPainter& p, const QString& text, const QColor& fill) {
  p.setPen(QPen(fill.darker(160), 1));
  p.setBrush(fill);
  p.drawRoundedRect(QRectF(0.5, 1.5, 15, 13), 2, 2);
  QFont f(QStringLiteral("DejaVu Sans"));
  // Two letters get 9 pixels against 11 for one, so "AC" still fits the 16-pixel-wide text box.
  f.setPixelSize(text.size() > 1 ? 9 : 11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 1, 16, 14), Qt::AlignCenter, text);
}

void Clipboard(QPainter& p) {
  p.setPen(QPen(QColor(0x6b, 0x4a, 0x1e), 1));
  p.setBrush(QColor(0xc8, 0x96, 0x50));
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 4.5, 7, 9));
  p.setBrush(QColor(0x80, 0x80, 0x80));
  p.drawRect(QRectF(5.5, 0.5, 5, 3));
  p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
  for (double y : {7.5, 9.5, 11.5})
    p.drawLine(QPointF(6, y), QPointF(10, y));
}

// A state inside the accepted range that no case names falls to default and comes back as a
// transparent pixmap, not a null one.
QPixmap Draw(int state) {
  QPixmap pm(kStatePictureSize, kStatePictureSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (state) {
  case nsFileOn:
  case nsRowOn: Box(p, true, false); break;
  case nsFileOff:
  case nsRowOff: Box(p, false, false); break;
  case nsRowOnDim: Box(p, true, true); break;
  case nsRowOffDim: Box(p, false, true); break;
  case nsTrashAC: Letters(p, QStringLiteral("AC"), QColor(0xc0, 0x39, 0x2b)); break;
  case nsTrashC: Letters(p, QStringLiteral("C"), QColor(0xd2, 0x69, 0x1e)); break;
  case nsTrashPaste: Clipboard(p); break;
  case nsNoCheck:
    // Antialiasing is switched off here so the 6 × 6 square keeps hard edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(5, 5, 6, 6), QColor(0xa0, 0xa0, 0xa0));
    break;
  default: break;
  }
  return pm;
}

} // namespace

QPixmap StatePicture(int state) {
  // Out-of-range states return before the cache, so it holds at most one entry per accepted state.
  if (state < nsFileOn || state > nsNoCheck)
    return {};
  // Drawn once each: the trees ask for them for every visible row. Never
  // freed: pixmaps must not outlive the application object's teardown.
  static auto* cache = new QHash<int, QPixmap>;
  auto it = cache->constFind(state);
  if (it == cache->constEnd())
    it = cache->insert(state, Draw(state));
  return *it;
}

} // namespace quorvin
