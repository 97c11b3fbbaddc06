/*
 * Paints every action and list picture in code, on a 32-unit canvas, instead of loading image
 * files. BuildRecipes maps each action's object name to a group and a drawing function. The group
 * selects a colour family through GroupColor, Dark and Light. Render paints one drawing on a
 * transparent pixmap scaled to the wanted size, and MakeIcon puts a 16- and a 32-pixel rendering
 * into one QIcon. ActionIcon and ActionIconGroup look a name up in a freshly built recipe table
 * and fall back to the generic picture or igOther. ActionIconNames is a separate hand-kept list,
 * so a new action needs an entry both there and in BuildRecipes.
 */
#include "ui/icons/actionicons.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace quorvin {

namespace {

// Every picture is drawn on a 32 × 32 canvas; the 16-pixel one is the same drawing
// scaled by one half, so line widths of 2 stay one pixel wide there.
constexpr int kCanvas = 32;

using TDrawFn = std::function<void(QPainter&)>;

// The group is what ActionIconGroup reports; Draw paints in 32-unit canvas coordinates and relies
// on Render for scaling.
struct TIconRecipe {
  TIconGroup Group = TIconGroup::igOther;
  TDrawFn Draw;
};

// igOther, and any value the switch does not name, leaves the switch and gets the neutral grey.
QColor GroupColor(TIconGroup g) {
  switch (g) {
  case TIconGroup::igFile: return QColor(0x2f, 0x6d, 0xb5);
  case TIconGroup::igEdit: return QColor(0x2e, 0x8b, 0x57);
  case TIconGroup::igCommand: return QColor(0xd2, 0x69, 0x1e);
  case TIconGroup::igView: return QColor(0x7b, 0x52, 0xab);
  case TIconGroup::igTool: return QColor(0x1b, 0x86, 0x96);
  case TIconGroup::igHelp: return QColor(0xb8, 0x33, 0x4a);
  case TIconGroup::igOther: break;
  }
  return QColor(0x70, 0x70, 0x70);
}

// Outlines use this shade: darker(150) divides the colour's value by 1.5, so the file blue's 0xb5
// becomes about 0x79.
QColor Dark(TIconGroup g) {
  return GroupColor(g).darker(150);
}
// Fills of flaps, lenses and highlights use this shade, lighter(170) of the base.
QColor Light(TIconGroup g) {
  return GroupColor(g).lighter(170);
}

// Round caps and joins keep line ends from turning into square blobs when the drawing is halved
// for 16 pixels.
QPen Outline(const QColor& c, qreal w = 2.0) {
  return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The icon font: IPAGothic carries the kana, kanji and full-width signs the
// tiles use; the others stand in on machines without it.
QFont IconFont(qreal pixelSize) {
  QFont f(QStringLiteral("IPAGothic"));
  f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans")});
  // Sizes are rounded to whole pixels and kept at least 1, since a zero pixel size is not usable.
  f.setPixelSize(qMax(1, qRound(pixelSize)));
  f.setBold(true);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

// Draws text centred on its ink (not on its line box), shrunk until it fits the box.
void DrawFittedText(QPainter& p, const QString& text, const QRectF& box, const QColor& color,
                    qreal startPixelSize) {
  // Tries the start size first and then steps down one pixel at a time, stopping at the first size
  // whose tight ink fits the box. If nothing fits down to 6, the 6-pixel font and its ink are used
  // anyway.
  QFont f = IconFont(startPixelSize);
  QRectF ink;
  for (qreal size = startPixelSize; size >= 6; size -= 1) {
    f = IconFont(size);
    ink = QFontMetricsF(f).tightBoundingRect(text);
    if (ink.width() <= box.width() && ink.height() <= box.height())
      break;
  }
  p.setFont(f);
  p.setPen(color);
  // drawText places the baseline origin, and tightBoundingRect is measured from that origin, so
  // shifting by box centre minus ink centre centres the ink. Example: box centre (16,16) and ink
  // centre (5,−8) give origin (11,24).
  const QPointF origin(box.center().x() - ink.center().x(), box.center().y() - ink.center().y());
  p.drawText(origin, text);
}

// A rounded tile in the group's colour, lighter at the top.
void Tile(QPainter& p, TIconGroup g) {
  // A 29-unit square at 1.5 with a 1.5 pen leaves the stroke inside the 32-unit canvas.
  const QRectF r(1.5, 1.5, 29, 29);
  QLinearGradient grad(r.topLeft(), r.bottomLeft());
  grad.setColorAt(0, GroupColor(g).lighter(135));
  grad.setColorAt(1, GroupColor(g));
  p.setPen(Outline(Dark(g), 1.5));
  p.setBrush(grad);
  p.drawRoundedRect(r, 6, 6);
}

// Text as tall as box, narrowed (not shrunk) where it is too wide: at 16
// pixels a shrunk "000" or a synthetic-bold "%" is a blur.
void DrawTallText(QPainter& p, const QString& text, const QRectF& box, const QColor& color) {
  // Starts at 1.4 times the box height so the glyph ink is near the box size before scaling. Bold
  // is dropped because synthetic bold smears at 16 pixels.
  QFont f = IconFont(box.height() * 1.4);
  f.setBold(false);
  const QRectF ink = QFontMetricsF(f).tightBoundingRect(text);
  // Empty ink, such as whitespace or an empty string, would make the scale factors below divide by
  // zero.
  if (ink.isEmpty())
    return;
  // sy makes the ink exactly as tall as the box, and sx is capped by the width, so wide text only
  // narrows. Example: box 24 × 20, ink 30 × 20 gives sy 1 and sx 0.8.
  const qreal sy = box.height() / ink.height();
  const qreal sx = std::min(sy, box.width() / ink.width());
  p.save();
  // Translating to the box centre, scaling, then translating back by the ink centre maps the ink's
  // middle onto the box's middle.
  p.translate(box.center());
  p.scale(sx, sy);
  p.translate(-ink.center());
  p.setFont(f);
  p.setPen(color);
  p.drawText(QPointF(0, 0), text);
  p.restore();
}

// The lambda copies the group, text and size, so the returned function stands alone after the
// call.
TDrawFn GlyphTile(TIconGroup g, const QString& text, qreal pixelSize = 24) {
  return [g, text, pixelSize](QPainter& p) {
    Tile(p, g);
    // Render scales by size/32, so m11 is 0.5 for the 16-pixel icon and 1.0 for the 32-pixel one;
    // 0.75 separates them.
    if (p.worldTransform().m11() < 0.75) // the 16-pixel icon
      DrawTallText(p, text, QRectF(4, 6, 24, 20), Qt::white);
    else
      DrawFittedText(p, text, QRectF(4, 5, 24, 22), Qt::white, pixelSize);
  };
}

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, const QRectF& r, const QColor& line, const QColor& fill = Qt::white) {
  // The fold is 30% of the width, for example 6.6 units on a 22-wide sheet.
  const qreal fold = r.width() * 0.3;
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(Outline(line));
  p.setBrush(fill);
  p.drawPath(path);
  // The crease is drawn after the filled outline, so it sits on top of the sheet.
  p.drawPolyline(
      QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                 QPointF(r.right(), r.top() + fold)}));
}

void SheetLines(QPainter& p, const QRectF& r, const QColor& c, int count) {
  p.setPen(Outline(c, 1.5));
  // Lines are spaced evenly with count + 1 gaps and inset 3 units at each end. Example: height 20
  // and 4 lines give step 4, with lines at 4, 8, 12 and 16 below the top.
  const qreal step = r.height() / (count + 1);
  for (int i = 1; i <= count; ++i)
    p.drawLine(QPointF(r.left() + 3, r.top() + i * step),
               QPointF(r.right() - 3, r.top() + i * step));
}

void Folder(QPainter& p, TIconGroup g) {
  // Back of the folder with its tab, then the open front flap.
  QPainterPath back;
  back.moveTo(3, 8);
  back.lineTo(11, 8);
  back.lineTo(14, 11);
  back.lineTo(26, 11);
  back.lineTo(26, 26);
  back.lineTo(3, 26);
  back.closeSubpath();
  p.setPen(Outline(Dark(g)));
  p.setBrush(GroupColor(g));
  p.drawPath(back);
  // The front flap is drawn after the back, so it covers the lower part of the tab's body.
  QPainterPath front;
  front.moveTo(3, 26);
  front.lineTo(8, 15);
  front.lineTo(30, 15);
  front.lineTo(26, 26);
  front.closeSubpath();
  p.setBrush(Light(g));
  p.drawPath(front);
}

void Disk(QPainter& p, TIconGroup g, const QRectF& r) {
  // The clipped top-right corner is 18% of the width, for example 4.32 units on the 24-wide save
  // disk.
  const qreal cut = r.width() * 0.18;
  QPainterPath body;
  body.moveTo(r.left(), r.top());
  body.lineTo(r.right() - cut, r.top());
  body.lineTo(r.right(), r.top() + cut);
  body.lineTo(r.right(), r.bottom());
  body.lineTo(r.left(), r.bottom());
  body.closeSubpath();
  p.setPen(Outline(Dark(g)));
  p.setBrush(GroupColor(g));
  p.drawPath(body);
  // Shutter at the top, label at the bottom.
  p.setBrush(Light(g));
  p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.45, r.height() * 0.3));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.52, r.width() * 0.7,
                    r.height() * 0.48));
}

// The pencil is drawn along +x from its tip, then turned −45°, so the body runs up and to the
// right of the tip. The tip triangle spans the first 5 units and the body runs from there to
// length. Example: MemoPad's length 17 gives a 12-unit body.
void Pencil(QPainter& p, const QPointF& tip, qreal length, const QColor& body) {
  p.save();
  p.translate(tip);
  p.rotate(-45);
  p.setPen(Outline(QColor(0x40, 0x40, 0x40), 1.5));
  p.setBrush(body);
  p.drawRect(QRectF(5, -3, length - 5, 6));
  p.setBrush(QColor(0xf2, 0xd0, 0x9a));
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(5, -3), QPointF(5, 3)}));
  p.restore();
}

// The incoming paper is drawn first, so the printer body covers its lower edge. The printed sheet
// is drawn last, in front of the body.
void Printer(QPainter& p, TIconGroup g) {
  p.setPen(Outline(Dark(g)));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 3, 14, 10)); // paper going in
  p.setBrush(GroupColor(g));
  p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8, 19, 16, 10)); // printed sheet
  SheetLines(p, QRectF(8, 19, 16, 10), Dark(g), 2);
  p.setPen(Qt::NoPen);
  p.setBrush(Light(g));
  p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

// The blades are drawn before the handle rings, so the rings cover the blade ends.
void Scissors(QPainter& p, TIconGroup g) {
  p.setPen(Outline(QColor(0x50, 0x50, 0x50), 2.5));
  p.drawLine(QPointF(9, 3), QPointF(21, 21));
  p.drawLine(QPointF(23, 3), QPointF(11, 21));
  p.setPen(Outline(Dark(g), 2.5));
  p.setBrush(Light(g));
  p.drawEllipse(QPointF(9, 24), 4.5, 4.5);
  p.drawEllipse(QPointF(23, 24), 4.5, 4.5);
}

// The board, its paper and the clip come first. A lined sheet is then laid over the lower right
// corner.
void Clipboard(QPainter& p, TIconGroup g) {
  p.setPen(Outline(Dark(g)));
  p.setBrush(GroupColor(g));
  p.drawRoundedRect(QRectF(5, 5, 20, 25), 2, 2);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(8, 9, 14, 18));
  p.setBrush(QColor(0x90, 0x90, 0x90));
  p.drawRoundedRect(QRectF(10, 2, 10, 6), 1.5, 1.5);
  Sheet(p, QRectF(15, 13, 14, 17), Dark(g));
  SheetLines(p, QRectF(15, 15, 14, 15), GroupColor(g), 3);
}

// The handle is drawn first, so the filled lens covers its inner end.
void Magnifier(QPainter& p, TIconGroup g) {
  p.setPen(Outline(QColor(0x50, 0x50, 0x50), 4));
  p.drawLine(QPointF(19, 19), QPointF(28, 28));
  p.setPen(Outline(Dark(g), 2.5));
  p.setBrush(Light(g));
  p.drawEllipse(QPointF(13, 13), 9, 9);
}

// A filled arrow from `from` to `to`.
void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& c, qreal width = 3) {
  const QLineF shaft(from, to);
  p.setPen(Outline(c, width));
  QLineF body = shaft;
  // The shaft is shortened by 4 so its round cap stays under the head and does not poke past the
  // point.
  body.setLength(shaft.length() - 4);
  p.drawLine(body);
  const QLineF unit = shaft.unitVector();
  const QPointF dir(unit.dx(), unit.dy());
  const QPointF normal(-dir.y(), dir.x());
  // The head's base lies 7 units back from the point, with corners 5 units either side. Example:
  // from (15,16) to (30,16), the body ends at x 26 and the corners are (23,21) and (23,11).
  const QPointF base = to - dir * 7;
  p.setPen(Outline(c, 1));
  p.setBrush(c);
  p.drawPolygon(QPolygonF({to, base + normal * 5, base - normal * 5}));
}

// A small grid of three columns and four rows; rows shadedFrom to shadedTo are shaded
// (none when shadedFrom is negative).
void CellGrid(QPainter& p, TIconGroup g, const QRectF& r, int shadedFrom, int shadedTo) {
  // Shading is painted before the lines, so the grid lines stay visible over it. Example: ActIns's
  // 24-high grid has rows of 6, and row 1 is shaded from y 10 to 16.
  const qreal rowH = r.height() / 4;
  p.setPen(Qt::NoPen);
  p.setBrush(Light(g));
  if (shadedFrom >= 0)
    p.drawRect(QRectF(r.left(), r.top() + shadedFrom * rowH, r.width(),
                      (shadedTo - shadedFrom + 1) * rowH));
  p.setPen(Outline(Dark(g), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  for (int i = 1; i < 4; ++i)
    p.drawLine(QPointF(r.left(), r.top() + i * rowH), QPointF(r.right(), r.top() + i * rowH));
  p.drawLine(QPointF(r.left() + r.width() / 3, r.top()),
             QPointF(r.left() + r.width() / 3, r.bottom()));
  p.drawLine(QPointF(r.left() + 2 * r.width() / 3, r.top()),
             QPointF(r.left() + 2 * r.width() / 3, r.bottom()));
}

// A window outline with a bar at the top (tool bar) or the bottom (status bar).
void WindowWithBar(QPainter& p, TIconGroup g, bool barAtTop) {
  p.setPen(Outline(Dark(g)));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2, 3, 28, 26), 2, 2);
  p.setBrush(GroupColor(g));
  // The status-bar variant's bar is 7 high, one less than the tool bar's 8.
  p.drawRect(barAtTop ? QRectF(2, 3, 28, 8) : QRectF(2, 22, 28, 7));
}

void Gear(QPainter& p, const QPointF& c, qreal radius, const QColor& line, const QColor& fill) {
  QPainterPath teeth;
  const int n = 8;
  // Each tooth: up from the root circle, across the top, back down.
  QPolygonF poly;
  // Each of the 8 teeth has four points. It rises from the root circle (72% of radius) at the
  // tooth's start, runs along the tip from 15% to 45% of the angular step, then drops back at 60%.
  // Example: radius 14 gives a root radius of 10.08.
  for (int i = 0; i < n; ++i) {
    const qreal a0 = i * 2 * std::numbers::pi / n;
    const qreal step = 2 * std::numbers::pi / n;
    const qreal rOut = radius, rIn = radius * 0.72;
    poly << c + QPointF(rIn * std::cos(a0), rIn * std::sin(a0));
    poly << c + QPointF(rOut * std::cos(a0 + step * 0.15), rOut * std::sin(a0 + step * 0.15));
    poly << c + QPointF(rOut * std::cos(a0 + step * 0.45), rOut * std::sin(a0 + step * 0.45));
    poly << c + QPointF(rIn * std::cos(a0 + step * 0.6), rIn * std::sin(a0 + step * 0.6));
  }
  teeth.addPolygon(poly);
  teeth.closeSubpath();
  // OddEvenFill makes this centre circle, 30% of the radius, a transparent hole instead of a
  // filled disc.
  teeth.addEllipse(c, radius * 0.3, radius * 0.3);
  teeth.setFillRule(Qt::OddEvenFill);
  p.setPen(Outline(line, 1.5));
  p.setBrush(fill);
  p.drawPath(teeth);
}

void Keypad(QPainter& p, TIconGroup g) {
  p.setPen(Outline(Dark(g)));
  p.setBrush(GroupColor(g));
  p.drawRoundedRect(QRectF(3, 2, 26, 28), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // A 3 × 3 block of white keys on a 7-unit pitch, with a wide light bar below them.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRoundedRect(QRectF(6.5 + col * 7, 5.5 + row * 7, 5, 5), 1, 1);
  p.setBrush(Light(g));
  p.drawRoundedRect(QRectF(6.5, 25, 19, 2.5), 1, 1);
}

void Calculator(QPainter& p) {
  const QColor body(0x4a, 0x55, 0x68);
  p.setPen(Outline(body.darker(140)));
  p.setBrush(body);
  p.drawRoundedRect(QRectF(5, 2, 22, 28), 3, 3);
  p.setBrush(QColor(0xcf, 0xe8, 0xc8));
  p.setPen(Outline(body.darker(160), 1));
  p.drawRect(QRectF(8, 5, 16, 6));
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // The right-hand key column is orange and the rest are light grey.
      p.setBrush(col == 2 ? QColor(0xf0, 0x9a, 0x40) : QColor(0xee, 0xee, 0xee));
      p.drawRect(QRectF(8 + col * 6, 14 + row * 5, 4, 3.5));
    }
}

void MemoPad(QPainter& p) {
  const QColor paper(0xff, 0xf3, 0xa8), edge(0xb0, 0x90, 0x20);
  p.setPen(Outline(edge));
  p.setBrush(paper);
  p.drawRect(QRectF(4, 4, 22, 25));
  p.setBrush(QColor(0xd9, 0x5a, 0x3a));
  p.drawRect(QRectF(4, 2, 22, 5));
  SheetLines(p, QRectF(4, 7, 20, 21), edge, 4);
  // The pencil is drawn last so it lies across the lines of the pad.
  Pencil(p, QPointF(17, 28), 17, QColor(0x3a, 0x7b, 0xd5));
}

// Recipes for every action, by object name.
QHash<QString, TIconRecipe> BuildRecipes() {
  using G = TIconGroup;
  // The table is built fresh on each call. A second insert under an existing name would replace
  // the earlier recipe.
  QHash<QString, TIconRecipe> r;
  // add captures r by reference, so it is only usable while this function is building the table.
  auto add = [&r](const char* name, G g, TDrawFn fn) { r.insert(QLatin1String(name), {g, fn}); };

  // File.
  add("ActAC", G::igFile, GlyphTile(G::igFile, QStringLiteral("AC")));
  add("ActFileOpen", G::igFile, [](QPainter& p) { Folder(p, G::igFile); });
  add("ActFileSave", G::igFile, [](QPainter& p) { Disk(p, G::igFile, QRectF(4, 4, 24, 24)); });
  add("ActFileSaveAs", G::igFile, [](QPainter& p) {
    Disk(p, G::igFile, QRectF(2, 2, 21, 21));
    Pencil(p, QPointF(15, 29), 18, QColor(0xf0, 0xb0, 0x30));
  });
  add("ActPrint", G::igFile, [](QPainter& p) { Printer(p, G::igFile); });
  add("FileExit1", G::igFile, [](QPainter& p) {
    p.setPen(Outline(Dark(G::igFile)));
    p.setBrush(Light(G::igFile));
    p.drawRect(QRectF(4, 3, 15, 26));
    p.setBrush(GroupColor(G::igFile));
    p.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(13, 7), QPointF(13, 30), QPointF(4, 29)}));
    Arrow(p, QPointF(15, 16), QPointF(30, 16), QColor(0xc0, 0x39, 0x2b));
  });
  for (int i = 0; i <= 9; ++i) {
    const QByteArray name = "ActFL" + QByteArray::number(i);
    // i is captured by value, so each of ActFL0 to ActFL9 draws its own digit on a file sheet.
    r.insert(QString::fromLatin1(name), {G::igFile, [i](QPainter& p) {
                                           Sheet(p, QRectF(5, 2, 22, 28), Dark(G::igFile));
                                           DrawFittedText(p, QString::number(i),
                                                          QRectF(8, 10, 16, 17),
                                                          GroupColor(G::igFile), 20);
                                         }});
  }

  // Edit.
  add("ActC", G::igEdit, [](QPainter& p) {
    Sheet(p, QRectF(5, 2, 20, 26), Dark(G::igEdit));
    SheetLines(p, QRectF(5, 6, 17, 20), Light(G::igEdit), 4);
    p.setPen(Outline(QColor(0xc0, 0x39, 0x2b), 4));
    p.drawLine(QPointF(15, 16), QPointF(28, 29));
    p.drawLine(QPointF(28, 16), QPointF(15, 29));
  });
  add("ActModosu", G::igEdit, [](QPainter& p) {
    // An arc turning back to the left, ending in an arrow head.
    p.setPen(Outline(Dark(G::igEdit), 3.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(26, 26);
    arc.cubicTo(30, 14, 22, 8, 12, 10);
    p.drawPath(arc);
    p.setPen(Outline(Dark(G::igEdit), 1));
    p.setBrush(GroupColor(G::igEdit));
    p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(13, 3), QPointF(14, 18)}));
  });
  add("ActCut", G::igEdit, [](QPainter& p) { Scissors(p, G::igEdit); });
  add("ActCopy", G::igEdit, [](QPainter& p) {
    Sheet(p, QRectF(3, 2, 17, 22), Dark(G::igEdit), Light(G::igEdit));
    Sheet(p, QRectF(12, 8, 17, 22), Dark(G::igEdit));
    SheetLines(p, QRectF(12, 11, 15, 19), GroupColor(G::igEdit), 3);
  });
  add("ActCopykugiri", G::igEdit, [](QPainter& p) {
    Sheet(p, QRectF(3, 2, 17, 22), Dark(G::igEdit), Light(G::igEdit));
    Sheet(p, QRectF(12, 8, 17, 22), Dark(G::igEdit));
    // The thousands separator the copy adds.
    DrawFittedText(p, QStringLiteral("1,0"), QRectF(13, 13, 15, 14), Dark(G::igEdit), 14);
  });
  add("ActPaste", G::igEdit, [](QPainter& p) { Clipboard(p, G::igEdit); });
  add("ActSelAll", G::igEdit, [](QPainter& p) {
    CellGrid(p, G::igEdit, QRectF(6, 6, 20, 20), 0, 3);
    QPen dash(Dark(G::igEdit), 2, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 27, 27));
  });
  add("ActIns", G::igEdit, [](QPainter& p) {
    CellGrid(p, G::igEdit, QRectF(2, 4, 18, 24), 1, 1);
    Arrow(p, QPointF(26, 6), QPointF(26, 29), QColor(0xc0, 0x39, 0x2b));
  });
  add("ActDelRow", G::igEdit, [](QPainter& p) {
    CellGrid(p, G::igEdit, QRectF(2, 4, 18, 24), 1, 1);
    Arrow(p, QPointF(26, 29), QPointF(26, 6), QColor(0xc0, 0x39, 0x2b));
  });
  add("ActFind", G::igEdit, [](QPainter& p) { Magnifier(p, G::igEdit); });

  // Commands: the keys of an adding machine.
  const struct {
    const char* Name;
    const char16_t* Text;
  } keys[] = {
      {"ActMeWa", u"＝"},  {"ActMeKeyplus", u"＋"}, {"ActMeHiku", u"－"}, {"ActMeKakeru", u"×"},
      {"ActMeWaru", u"÷"}, {"ActMplus", u"M+"},     {"ActMminus", u"M−"}, {"ActMR", u"MR"},
      {"ActMW", u"MW"},    {"ActMC", u"MC"},        {"ActPC", u"%"},      {"ActEqPC", u"=%"},
      {"ActSqrt", u"√"},   {"ActSign", u"±"},       {"Act00", u"00"},     {"Act000", u"000"},
      {"ActTaxIn", u"込"}, {"ActTaxOut", u"抜"},
  };
  for (const auto& k : keys)
    add(k.Name, G::igCommand, GlyphTile(G::igCommand, QString::fromUtf16(k.Text)));

  // View.
  add("ActOrikaesi", G::igView, [](QPainter& p) {
    p.setPen(Outline(Dark(G::igView), 2.5));
    p.drawLine(QPointF(3, 6), QPointF(27, 6));
    p.drawLine(QPointF(3, 26), QPointF(14, 26));
    p.setBrush(Qt::NoBrush);
    QPainterPath wrap;
    wrap.moveTo(3, 16);
    wrap.lineTo(22, 16);
    wrap.cubicTo(30, 16, 30, 25, 23, 25);
    p.drawPath(wrap);
    p.setPen(Outline(Dark(G::igView), 1));
    p.setBrush(GroupColor(G::igView));
    p.drawPolygon(QPolygonF({QPointF(17, 25), QPointF(23, 20), QPointF(23, 30)}));
  });
  add("ActMojiL", G::igView, [](QPainter& p) {
    DrawFittedText(p, QStringLiteral("あ"), QRectF(1, 6, 23, 24), GroupColor(G::igView), 26);
    Arrow(p, QPointF(27, 16), QPointF(27, 2), Dark(G::igView), 2.5);
  });
  add("ActMojiS", G::igView, [](QPainter& p) {
    DrawFittedText(p, QStringLiteral("あ"), QRectF(3, 14, 15, 15), GroupColor(G::igView), 16);
    Arrow(p, QPointF(26, 14), QPointF(26, 29), Dark(G::igView), 2.5);
  });
  add("ActSiyoMoji", G::igView, GlyphTile(G::igView, QStringLiteral("字")));
  // ActV0 to ActV6 are tool-bar windows, each labelled with its bar number.
  for (int d = 0; d <= 6; ++d) {
    const QByteArray name = "ActV" + QByteArray::number(d);
    r.insert(QString::fromLatin1(name), {G::igView, [d](QPainter& p) {
                                           WindowWithBar(p, G::igView, true);
                                           // The bar's number as the menu shows it: 1 to 7.
                                           DrawFittedText(p, QString::number(d + 1),
                                                          QRectF(8, 13, 16, 14), Dark(G::igView),
                                                          18);
                                         }});
  }
  add("ActVStsBar", G::igView, [](QPainter& p) {
    WindowWithBar(p, G::igView, false);
    SheetLines(p, QRectF(2, 3, 26, 19), Light(G::igView), 3);
  });
  add("ActBtns", G::igView, [](QPainter& p) {
    WindowWithBar(p, G::igView, true);
    Gear(p, QPointF(19, 20), 9, Dark(G::igView), Light(G::igView));
  });
  add("ActF11", G::igView, [](QPainter& p) {
    Arrow(p, QPointF(10, 28), QPointF(10, 3), GroupColor(G::igView));
    Arrow(p, QPointF(22, 3), QPointF(22, 28), Dark(G::igView));
  });

  // Tools.
  add("ActKeys", G::igTool, [](QPainter& p) { Keypad(p, G::igTool); });
  add("ActYokokeisan", G::igTool, GlyphTile(G::igTool, QStringLiteral("横")));
  add("ActKenzan", G::igTool, GlyphTile(G::igTool, QStringLiteral("検")));
  add("ActShukei", G::igTool, [](QPainter& p) {
    Sheet(p, QRectF(2, 2, 16, 20), Dark(G::igTool), Light(G::igTool));
    Sheet(p, QRectF(7, 6, 16, 20), Dark(G::igTool));
    p.setPen(Outline(Dark(G::igTool), 1.5));
    p.setBrush(GroupColor(G::igTool));
    p.drawEllipse(QPointF(23, 23), 8, 8);
    DrawFittedText(p, QStringLiteral("Σ"), QRectF(18, 18, 10, 10), Qt::white, 12);
  });
  add("ActShosu", G::igTool, GlyphTile(G::igTool, QStringLiteral("小")));
  add("ActSettei", G::igTool,
      [](QPainter& p) { Gear(p, QPointF(16, 16), 14, Dark(G::igTool), GroupColor(G::igTool)); });

  // The data center: collecting (file colours), sending to the tape (tool
  // colours, an arrow into a sheet) and the trash (edit colours).
  add("ActFopen", G::igFile, [](QPainter& p) {
    Folder(p, G::igFile);
    DrawFittedText(p, QStringLiteral("+"), QRectF(18, 0, 13, 13), QColor(0xc0, 0x39, 0x2b), 16);
  });
  add("ActFpaste", G::igFile, [](QPainter& p) {
    Clipboard(p, G::igFile);
    DrawFittedText(p, QStringLiteral("+"), QRectF(0, 16, 13, 13), QColor(0xc0, 0x39, 0x2b), 16);
  });
  add("ActFdel", G::igFile, [](QPainter& p) {
    Sheet(p, QRectF(4, 2, 18, 24), Dark(G::igFile), Light(G::igFile));
    p.setPen(Outline(QColor(0xc0, 0x39, 0x2b), 4));
    p.drawLine(QPointF(15, 16), QPointF(28, 29));
    p.drawLine(QPointF(28, 16), QPointF(15, 29));
  });
  add("ActFInpFile", G::igTool, [](QPainter& p) {
    Sheet(p, QRectF(2, 2, 15, 20), Dark(G::igTool), Light(G::igTool));
    Sheet(p, QRectF(14, 10, 16, 20), Dark(G::igTool));
    Arrow(p, QPointF(4, 27), QPointF(17, 27), Dark(G::igTool), 2.5);
  });
  add("ActFInpLine", G::igTool, [](QPainter& p) {
    CellGrid(p, G::igTool, QRectF(12, 4, 18, 24), 2, 2);
    Arrow(p, QPointF(1, 22), QPointF(13, 22), QColor(0xc0, 0x39, 0x2b), 2.5);
  });
  add("ActFInpShuukei", G::igTool, [](QPainter& p) {
    Sheet(p, QRectF(12, 4, 18, 26), Dark(G::igTool));
    SheetLines(p, QRectF(12, 8, 18, 20), Light(G::igTool), 3);
    DrawFittedText(p, QStringLiteral("Σ"), QRectF(1, 4, 12, 16), GroupColor(G::igTool), 18);
  });
  add("ActShukeiAns", G::igTool, [](QPainter& p) {
    CellGrid(p, G::igTool, QRectF(12, 4, 18, 24), 3, 3);
    DrawFittedText(p, QStringLiteral("Σ"), QRectF(1, 4, 12, 16), GroupColor(G::igTool), 18);
    Arrow(p, QPointF(2, 26), QPointF(13, 26), QColor(0xc0, 0x39, 0x2b), 2.5);
  });
  add("ActDInpFile", G::igEdit, [](QPainter& p) {
    CellGrid(p, G::igEdit, QRectF(2, 4, 18, 24), 0, 3);
    Arrow(p, QPointF(30, 16), QPointF(16, 16), QColor(0xc0, 0x39, 0x2b), 3);
  });
  add("ActDInpLine", G::igEdit, [](QPainter& p) {
    CellGrid(p, G::igEdit, QRectF(2, 4, 18, 24), 1, 1);
    Arrow(p, QPointF(30, 10), QPointF(16, 10), QColor(0xc0, 0x39, 0x2b), 3);
  });
  add("ActDdel", G::igEdit, [](QPainter& p) {
    // A waste bin with a cross.
    p.setPen(Outline(Dark(G::igEdit)));
    p.setBrush(Light(G::igEdit));
    p.drawPolygon(QPolygonF({QPointF(7, 9), QPointF(25, 9), QPointF(23, 30), QPointF(9, 30)}));
    p.drawLine(QPointF(4, 6), QPointF(28, 6));
    p.drawLine(QPointF(13, 3), QPointF(19, 3));
    p.setPen(Outline(QColor(0xc0, 0x39, 0x2b), 3));
    p.drawLine(QPointF(11, 14), QPointF(21, 25));
    p.drawLine(QPointF(21, 14), QPointF(11, 25));
  });

  // Help.
  add("ActHelp", G::igHelp, [](QPainter& p) {
    p.setPen(Outline(Dark(G::igHelp), 1.5));
    p.setBrush(GroupColor(G::igHelp));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    DrawFittedText(p, QStringLiteral("?"), QRectF(6, 5, 20, 22), Qt::white, 26);
  });
  add("ActVer", G::igHelp, [](QPainter& p) {
    p.setPen(Outline(Dark(G::igHelp), 1.5));
    p.setBrush(GroupColor(G::igHelp));
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    DrawFittedText(p, QStringLiteral("i"), QRectF(6, 5, 20, 22), Qt::white, 26);
  });
  return r;
}

// The fallback picture for any name without a recipe: a white diamond on a grey tile.
void DrawGeneric(QPainter& p) {
  Tile(p, TIconGroup::igOther);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(16, 9), QPointF(23, 16), QPointF(16, 23), QPointF(9, 16)}));
}

QPixmap Render(const TDrawFn& draw, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // SmoothPixmapTransform is set as well, for drawings that paint pixmaps under the scale.
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
  // Scales the 32-unit canvas to the pixmap; at 16 pixels the factor is 0.5, which GlyphTile reads
  // back.
  p.scale(qreal(size) / kCanvas, qreal(size) / kCanvas);
  draw(p);
  // Ends painting before the pixmap is returned, so the drawing is complete when it is copied out.
  p.end();
  return pm;
}

QIcon MakeIcon(const TDrawFn& draw) {
  QIcon icon;
  // Both sizes are added, so QIcon can pick the 16-pixel rendering for menus and the 32-pixel one
  // for larger buttons.
  icon.addPixmap(Render(draw, 16));
  icon.addPixmap(Render(draw, 32));
  return icon;
}

} // namespace

const QStringList& ActionIconNames() {
  // Built once, on the first call, by a static initializer. The ActV and ActFL ranges must match
  // the loops in BuildRecipes.
  static const QStringList names = [] {
    QStringList n{"ActAC",         "ActFileOpen", "ActFileSave",  "ActFileSaveAs", "ActPrint",
                  "FileExit1",     "ActC",        "ActModosu",    "ActCut",        "ActCopy",
                  "ActCopykugiri", "ActPaste",    "ActSelAll",    "ActIns",        "ActDelRow",
                  "ActFind",       "ActMeWa",     "ActMeKeyplus", "ActMeHiku",     "ActMeKakeru",
                  "ActMeWaru",     "ActMplus",    "ActMminus",    "ActMR",         "ActMW",
                  "ActMC",         "ActPC",       "ActEqPC",      "ActSqrt",       "ActSign",
                  "Act00",         "Act000",      "ActTaxIn",     "ActTaxOut",     "ActOrikaesi",
                  "ActMojiL",      "ActMojiS",    "ActSiyoMoji"};
    for (int d = 0; d <= 6; ++d)
      n << QStringLiteral("ActV%1").arg(d);
    n << "ActVStsBar"
      << "ActBtns"
      << "ActF11"
      << "ActKeys"
      << "ActYokokeisan"
      << "ActKenzan"
      << "ActShukei"
      << "ActShosu"
      << "ActSettei"
      << "ActHelp"
      << "ActVer"
      << "ActFopen"
      << "ActFpaste"
      << "ActFdel"
      << "ActFInpFile"
      << "ActFInpLine"
      << "ActFInpShuukei"
      << "ActShukeiAns"
      << "ActDInpFile"
      << "ActDInpLine"
      << "ActDdel";
    for (int i = 0; i <= 9; ++i)
      n << QStringLiteral("ActFL%1").arg(i);
    return n;
  }();
  return names;
}

TIconGroup ActionIconGroup(const QString& actionName) {
  // Rebuilds the whole recipe table on each call. Unknown names report igOther.
  const QHash<QString, TIconRecipe> recipes = BuildRecipes();
  const auto it = recipes.constFind(actionName);
  return it == recipes.constEnd() ? TIconGroup::igOther : it->Group;
}

QIcon ActionIcon(const QString& actionName) {
  // Each call rebuilds the table and renders both sizes afresh. Unknown names get GenericIcon.
  const QHash<QString, TIconRecipe> recipes = BuildRecipes();
  const auto it = recipes.constFind(actionName);
  if (it == recipes.constEnd())
    return GenericIcon();
  return MakeIcon(it->Draw);
}

QIcon GenericIcon() {
  return MakeIcon(DrawGeneric);
}

QIcon ListImage(int index) {
  switch (index) {
  case kImageMemo: return MakeIcon(MemoPad);
  case kImageCalcColumn: return MakeIcon(Calculator);
  // The decimal image reuses the ActShosu action picture. Indices with no case get the generic
  // picture.
  case kImageDecimal: return ActionIcon(QStringLiteral("ActShosu"));
  default: return GenericIcon();
  }
}

} // namespace quorvin
