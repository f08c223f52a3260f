/*
 * Draws every picture the program uses in code with QPainter, each on a small logical grid, and
 * renders it to pixmaps or icons at the size asked for. A drawing is a Draw function. renderPixels
 * scales the painter so the grid fills the target pixels, renderScaled adds the screen's device
 * pixel ratio, and iconAt gathers several pixel sizes into one QIcon. img16Drawing and
 * buttonDrawing choose a Draw by list index or by ButtonPicture, composing it from shared helpers
 * such as shaded, rimmedStroke and polygonPath. The 16-pixel list is built once on the first call
 * to img16.
 */
#include "ui/Icons.h"

#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <functional>

namespace ui {
namespace {

using Draw = std::function<void(QPainter&)>;

// Pictures are designed on a small logical grid (16 units for list icons)
// with one-unit strokes on half-unit coordinates, so that both the 1x and
// the exact 2x rendering land on whole pixels.
QPixmap renderPixels(const Draw& draw, const QSizeF& logical, const QSize& pixels) {
    // A new pixmap's contents are undefined, so it is cleared to transparent before drawing, which
    // keeps icon corners see-through.
    QPixmap pm(pixels);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The two axes scale separately. A 16-unit grid drawn into 32x32 pixels gets a factor of 2, so
    // a one-unit pen at 1.5 covering pixels 1 to 2 becomes a two-pixel pen covering 2 to 4. Drawn
    // into a size with a different aspect ratio, the picture is stretched to match it.
    p.scale(pixels.width() / logical.width(), pixels.height() / logical.height());
    draw(p);
    return pm;
}

// This gives 1.0 before a QGuiApplication exists. Ratios below 1 are raised to 1.
qreal screenRatio() { return qGuiApp ? qMax<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0; }

// A pixmap of `size` device-independent pixels, drawn at the screen's ratio.
QPixmap renderScaled(const Draw& draw, const QSizeF& logical, const QSize& size) {
    const qreal ratio = screenRatio();
    // A 24x24 request at ratio 1.5 is drawn into 36x36 pixels. The pixmap is then tagged with 1.5
    // so layouts still treat it as 24x24.
    QPixmap pm = renderPixels(draw, logical, (QSizeF(size) * ratio).toSize());
    pm.setDevicePixelRatio(ratio);
    return pm;
}

// Each size gets its own rendering of the same drawing, rather than one scaled bitmap. QIcon then
// picks the nearest size when painting. These pixmaps carry no device pixel ratio.
QIcon iconAt(const Draw& draw, qreal logical, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int s : sizes) icon.addPixmap(renderPixels(draw, QSizeF(logical, logical), QSize(s, s)));
    return icon;
}

// List and button icons come in 16 and 32 pixels from the same 16-unit grid, so the larger one is
// an exact 2x.
QIcon icon16(const Draw& draw) { return iconAt(draw, 16, {16, 32}); }

// ---- shared shading -------------------------------------------------------

QColor outlineOf(const QColor& c) { return c.darker(210); }

// The shade is lightest at the top, ends slightly darker than the base at the bottom, and passes
// through a near-base tone at 45% of the height.
QLinearGradient verticalShade(const QRectF& r, const QColor& base) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(145));
    g.setColorAt(0.45, base.lighter(110));
    g.setColorAt(1, base.darker(112));
    return g;
}

// Fills a shape with a top-lit shade of `base` and a darker rim.
void shaded(QPainter& p, const QPainterPath& path, const QColor& base, qreal rim = 1.0) {
    // The pen and brush are restored afterwards, so a drawing that calls this several times keeps
    // its own painter settings.
    p.save();
    p.setBrush(verticalShade(path.boundingRect(), base));
    // A rim of zero or less draws no outline. Square caps and miter joins keep the corners of
    // folders and boxes sharp.
    p.setPen(rim > 0 ? QPen(outlineOf(base), rim, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
    p.drawPath(path);
    p.restore();
}

void shadedRect(QPainter& p, const QRectF& r, const QColor& base, qreal radius = 0) {
    QPainterPath path;
    // With a radius of zero or less the rectangle keeps square corners.
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    shaded(p, path, base);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Closing the subpath joins the last point back to the first, so the rim is drawn on every
    // side.
    path.closeSubpath();
    return path;
}

// A thick stroke drawn with a darker rim, for crosses, checks and cursors.
void rimmedStroke(QPainter& p, const QPainterPath& path, const QColor& c, qreal width) {
    p.save();
    p.setBrush(Qt::NoBrush);
    // The dark pass is 1.6 units wider than the coloured pass drawn over it, leaving a 0.8-unit
    // rim on each side. A 2.6-wide cross gets a 4.2-wide dark stroke underneath.
    p.setPen(QPen(outlineOf(c), width + 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

const QColor kGold(236, 184, 40);
const QColor kGreen(56, 170, 60);
const QColor kBlue(46, 112, 214);
const QColor kRed(214, 42, 36);
const QColor kPaper(252, 252, 248);
const QColor kSteel(172, 180, 190);

// ---- folders -------------------------------------------------------------

const std::array<QColor, 10> kFolderColours = {
    QColor(242, 196, 64),   // normal (yellow)
    QColor(52, 104, 212),   // blue
    QColor(48, 156, 56),    // green
    QColor(104, 190, 240),  // light blue
    QColor(160, 214, 30),   // lime
    QColor(240, 128, 186),  // pink
    QColor(210, 44, 40),    // red
    QColor(24, 148, 148),   // teal
    QColor(136, 74, 190),   // purple
    QColor(246, 136, 26),   // orange
};

// The back sheet with its tab is drawn first in a darker tone, then the lower front flap in the
// full colour, then a light line along the top of the flap.
void drawFolder(QPainter& p, const QColor& c) {
    // Back sheet with the tab, in a darker tone so the front flap reads.
    shaded(p, polygonPath({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}), c.darker(118));
    shaded(p, polygonPath({{1.5, 6.5}, {14.5, 6.5}, {14.5, 13.5}, {1.5, 13.5}}), c);
    // Semi-transparent white, so the highlight tints whichever folder colour lies beneath it.
    p.setPen(QPen(QColor(255, 255, 255, 130), 1));
    p.drawLine(QPointF(2.5, 7.5), QPointF(13.5, 7.5));
}

// ---- keys ------------------------------------------------------------------

// A key lying from its bow at the lower left to its tip at the upper right.
void drawKey(QPainter& p, const QColor& c) {
    p.save();
    // The key is built lying along the positive x axis, with its bow at the origin. Moving the
    // origin to (5, 11) and turning by -45 degrees makes it point to the upper right.
    p.translate(5, 11);
    p.rotate(-45);
    QPainterPath key;
    key.setFillRule(Qt::WindingFill);  // overlapping parts must merge, not cancel
    key.addEllipse(QPointF(0, 0), 3.6, 3.6);
    key.addRect(QRectF(2.6, -1.1, 9.4, 2.2));
    key.addRect(QRectF(7.6, 0.5, 1.5, 2.9));
    key.addRect(QRectF(10.3, 0.5, 1.7, 2.2));
    // Simplifying merges the bow, shaft and bits into one outline, so the rim follows only the
    // outer edge and is not drawn across the overlaps.
    key = key.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(-0.9, 0), 1.25, 1.25);
    // The hole is cut after the merge, so it shows through the shaded fill.
    key = key.subtracted(hole);
    shaded(p, key, c, 0.9);
    p.restore();
}

// ---- badges ---------------------------------------------------------------

// One outline, not two overlapping bars: an odd-even fill would punch a
// hole where the bars cross.
QPainterPath plusShape(const QPointF& c, qreal half, qreal arm) {
    // half is the distance from the centre to the end of each arm, and arm is half the bar
    // thickness. For centre (12, 12), half 4 and arm 1.5, the bars run from 8 to 16 and are 3
    // units thick.
    const qreal x = c.x(), y = c.y();
    return polygonPath({{x - arm, y - half},
                        {x + arm, y - half},
                        {x + arm, y - arm},
                        {x + half, y - arm},
                        {x + half, y + arm},
                        {x + arm, y + arm},
                        {x + arm, y + half},
                        {x - arm, y + half},
                        {x - arm, y + arm},
                        {x - half, y + arm},
                        {x - half, y - arm},
                        {x - arm, y - arm}});
}

// The badge sits in the lower-right quarter of the 16-unit grid, over whatever picture was drawn
// first.
void plusBadge(QPainter& p, const QColor& c = kGreen) { shaded(p, plusShape(QPointF(12, 12), 4, 1.5), c); }

// An I-beam with short serifs at both ends. It is drawn wide in white and then thin in black, so
// it stays visible on both light and dark pictures.
void textCursor(QPainter& p, qreal x, qreal top, qreal bottom) {
    QPainterPath beam;
    beam.moveTo(x - 1.5, top);
    beam.lineTo(x + 1.5, top);
    beam.moveTo(x, top);
    beam.lineTo(x, bottom);
    beam.moveTo(x - 1.5, bottom);
    beam.lineTo(x + 1.5, bottom);
    p.save();
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(beam);
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(beam);
    p.restore();
}

// ---- arrows ----------------------------------------------------------------

// A block arrow from `tail` to `tip`, shaded in `c`.
void drawArrow(QPainter& p, const QColor& c, const QPointF& tail, const QPointF& tip, qreal shaft = 3.0,
               qreal head = 5.0, qreal headWidth = 9.0) {
    // The arrow is built along the x axis from 0 to the line's length, with the head taking the
    // last head units, and is then moved and rotated into place.
    const QLineF line(tail, tip);
    const qreal len = line.length();
    QPainterPath arrow = polygonPath({{0, -shaft / 2},
                                      {len - head, -shaft / 2},
                                      {len - head, -headWidth / 2},
                                      {len, 0},
                                      {len - head, headWidth / 2},
                                      {len - head, shaft / 2},
                                      {0, shaft / 2}});
    p.save();
    p.translate(tail);
    // QLineF::angle counts counter-clockwise with y pointing up, while QPainter::rotate turns
    // clockwise on screen, hence the minus. For tail (8, 3.5) and tip (8, 12.5) the angle is 270,
    // and rotate(-270) turns the x axis to point down the screen.
    p.rotate(-line.angle());
    p.setBrush(c);
    // The gradient runs across the arrow's width in its own rotated coordinates, so its light edge
    // stays on the same side relative to the arrow's direction.
    QLinearGradient g(0, -headWidth / 2, 0, headWidth / 2);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(110));
    p.setBrush(g);
    p.setPen(QPen(outlineOf(c), 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(arrow);
    p.restore();
}

// ---- stars -----------------------------------------------------------------

void drawStar(QPainter& p, const QColor& c) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between an outer radius of 7.2 and an inner
        // radius of 3.0. The first corner points straight up. The centre is at y 8.6, a little
        // below the grid's middle.
        const qreal r = (i % 2 == 0) ? 7.2 : 3.0;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        star << QPointF(8 + r * qCos(a), 8.6 + r * qSin(a));
    }
    QPainterPath path;
    path.addPolygon(star);
    path.closeSubpath();
    shaded(p, path, c, 0.9);
}

// ---- sheets, boxes and windows ---------------------------------------------

void drawPage(QPainter& p, const QRectF& r, const QColor& c = kPaper, int lines = 3) {
    // The top-right corner is cut off by fold units, and a darker triangle drawn over it forms the
    // turned-down corner.
    const qreal fold = 3;
    shaded(
        p,
        polygonPath(
            {r.topLeft(), {r.right() - fold, r.top()}, {r.right(), r.top() + fold}, r.bottomRight(), r.bottomLeft()}),
        c);
    p.save();
    p.setPen(QPen(outlineOf(c), 0.8));
    p.setBrush(c.darker(112));
    p.drawPath(
        polygonPath({{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}}));
    p.setPen(QPen(QColor(120, 130, 150), 1));
    for (int i = 0; i < lines; ++i) {
        // Text lines start 4 units below the top and are 2 apart, so a page with top 1.5 gets
        // lines at 5.5, 7.5 and 9.5. A line closer than 1.5 to the bottom stops the loop, and the
        // last line is 2 units shorter.
        const qreal y = r.top() + 4 + 2 * i;
        if (y > r.bottom() - 1.5) break;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2 - (i == lines - 1 ? 2 : 0), y));
    }
    p.restore();
}

void drawBox(QPainter& p) { shadedRect(p, QRectF(1.5, 1.5, 13, 13), QColor(226, 230, 236), 1.5); }

void drawWindow(QPainter& p, const QRectF& r) {
    shadedRect(p, r, QColor(240, 244, 250));
    // The title bar is a 3-unit blue band along the top of the window.
    shaded(p, polygonPath({r.topLeft(), r.topRight(), {r.right(), r.top() + 3}, {r.left(), r.top() + 3}}), kBlue);
}

void drawCross(QPainter& p, const QColor& c, const QRectF& r, qreal width = 2.6) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.bottomRight());
    path.moveTo(r.topRight());
    path.lineTo(r.bottomLeft());
    rimmedStroke(p, path, c, width);
}

void drawCheck(QPainter& p, const QColor& c) {
    QPainterPath path;
    path.moveTo(3, 8.5);
    path.lineTo(6.5, 12);
    path.lineTo(13, 4);
    rimmedStroke(p, path, c, 2.6);
}

// The light centre sits up and to the left of the middle by a third of the radius, and the
// gradient reaches 1.5 times the radius, so the disc looks lit from the upper left.
void drawDisc(QPainter& p, const QColor& c, const QPointF& centre = {8, 8}, qreal r = 6.8) {
    QRadialGradient g(centre - QPointF(r / 3, r / 3), r * 1.5);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c.darker(115));
    p.save();
    p.setBrush(g);
    p.setPen(QPen(outlineOf(c), 0.9));
    p.drawEllipse(centre, r, r);
    p.restore();
}

void drawDoorLeaving(QPainter& p) {
    shadedRect(p, QRectF(1.5, 1.5, 8, 13), QColor(150, 104, 60));
    shaded(p, polygonPath({{1.5, 1.5}, {6.5, 3.5}, {6.5, 15.5}, {1.5, 14.5}}), QColor(196, 140, 82));
    drawArrow(p, kGreen, QPointF(6, 8), QPointF(15.5, 8), 3, 4.5, 8);
}

void drawPaintCan(QPainter& p) {
    const QColor paint(226, 40, 120);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(80, 86, 96), 1));
    // QPainter measures arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half
    // circle that forms the handle.
    p.drawArc(QRectF(2.5, 0.5, 9, 9), 0, 180 * 16);
    p.restore();
    QPainterPath body;
    body.moveTo(2.5, 5.5);
    body.lineTo(3.5, 14.5);
    body.quadTo(7, 15.8, 10.5, 14.5);
    body.lineTo(11.5, 5.5);
    body.closeSubpath();
    shaded(p, body, kSteel);
    QPainterPath surface;
    surface.setFillRule(Qt::WindingFill);  // the drip must merge with the surface
    surface.addEllipse(QRectF(2.5, 4, 9, 3));
    surface.addRoundedRect(QRectF(3.6, 5, 2.2, 5.5), 1.1, 1.1);
    shaded(p, surface.simplified(), paint, 0.8);
    QPainterPath drop;
    // The falling drop is made of three cubic curves: a pointed top at (13.5, 9) and a round
    // bottom near y 15.
    drop.moveTo(13.5, 9);
    drop.cubicTo(14.5, 11, 15.5, 12, 15.5, 13);
    drop.cubicTo(15.5, 15, 11.5, 15, 11.5, 13);
    drop.cubicTo(11.5, 12, 12.5, 11, 13.5, 9);
    shaded(p, drop, paint, 0.8);
}

void drawPadlock(QPainter& p) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 96, 108), 3.2, Qt::SolidLine, Qt::FlatCap));
    // The shackle is a thick dark arc with two short legs down into the body. A thin light arc
    // drawn over it gives the metal a highlight.
    p.drawArc(QRectF(4.8, 1.8, 6.4, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.8, 6.3), QPointF(4.8, 8));
    p.drawLine(QPointF(11.2, 6.3), QPointF(11.2, 8));
    p.setPen(QPen(QColor(196, 202, 212), 1.2, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(4.8, 1.8, 6.4, 9), 0, 180 * 16);
    p.restore();
    shadedRect(p, QRectF(2.5, 7.5, 11, 7), kGold, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 10));
    // The keyhole is a small circle with a narrow slot under it, drawn without a pen so they
    // merge.
    p.drawEllipse(QPointF(8, 10.3), 1.2, 1.2);
    p.drawRect(QRectF(7.5, 10.5, 1, 2.5));
}

void drawPerson(QPainter& p, const QColor& c) {
    QPainterPath body;
    body.moveTo(1.5, 15);
    body.cubicTo(1.5, 9.5, 12.5, 9.5, 12.5, 15);
    body.closeSubpath();
    shaded(p, body, c, 0.9);
    QPainterPath head;
    head.addEllipse(QPointF(7, 5.5), 3.3, 3.6);
    shaded(p, head, QColor(240, 196, 150), 0.9);
}

void drawGear(QPainter& p, const QColor& c) {
    QPolygonF teeth;
    const int n = 8;
    // Eight teeth give 32 points, 11.25 degrees apart. In each group of four, two sit at the outer
    // radius of 7.3 and two at the inner radius of 5.4, which makes flat-topped teeth. The
    // half-step offset centres each tooth on its angle.
    for (int i = 0; i < n * 4; ++i) {
        const qreal a = qDegreesToRadians(360.0 * (i - 0.5) / (n * 4));
        const qreal r = (i % 4 < 2) ? 7.3 : 5.4;
        teeth << QPointF(8 + r * qCos(a), 8 + r * qSin(a));
    }
    QPainterPath gear;
    gear.addPolygon(teeth);
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(8, 8), 2.2, 2.2);
    // Subtracting the hole leaves a real opening, so the background shows through the middle.
    shaded(p, gear.subtracted(hole), c, 0.9);
}

void drawGlobe(QPainter& p) {
    drawDisc(p, QColor(60, 140, 220));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 170), 0.8));
    // A narrow ellipse stands for a meridian, and four straight lines for the axis, the equator
    // and two parallels.
    p.drawEllipse(QPointF(8, 8), 3, 6.8);
    p.drawLine(QPointF(8, 1.2), QPointF(8, 14.8));
    p.drawLine(QPointF(1.2, 8), QPointF(14.8, 8));
    p.drawLine(QPointF(2.3, 4.5), QPointF(13.7, 4.5));
    p.drawLine(QPointF(2.3, 11.5), QPointF(13.7, 11.5));
    p.restore();
}

void drawCylinder(QPainter& p, const QRectF& r, const QColor& c) {
    const qreal cap = 3;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + cap / 2);
    body.lineTo(r.left(), r.bottom() - cap / 2);
    // The bottom of the body is the lower half of a cap-high ellipse, swept 180 degrees from the
    // left side, so the cylinder has a rounded base.
    body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
    body.lineTo(r.right(), r.top() + cap / 2);
    body.closeSubpath();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, c.darker(105));
    g.setColorAt(0.35, c.lighter(140));
    g.setColorAt(1, c.darker(125));
    p.save();
    p.setPen(QPen(outlineOf(c), 0.9));
    p.setBrush(g);
    p.drawPath(body);
    p.setBrush(c.lighter(150));
    // The top cap is drawn last, as a full lighter ellipse, so it covers the upper edge of the
    // body.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
    p.restore();
}

void drawClipboard(QPainter& p) {
    shadedRect(p, QRectF(2.5, 2.5, 11, 13), QColor(176, 122, 70), 1);
    drawPage(p, QRectF(4.5, 4.5, 7, 9.5), kPaper, 3);
    // The clip is drawn after the page, so it overlaps the page's top edge.
    shadedRect(p, QRectF(5.5, 1.5, 5, 3), kSteel, 1);
}

void drawDie(QPainter& p) {
    shadedRect(p, QRectF(1.5, 1.5, 13, 13), QColor(246, 246, 250), 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 40));
    // Five pips in the usual five-spot layout.
    for (const QPointF pt : {QPointF(5, 5), QPointF(11, 5), QPointF(8, 8), QPointF(5, 11), QPointF(11, 11)})
        p.drawEllipse(pt, 1.4, 1.4);
}

void drawBin(QPainter& p) {
    shaded(p, polygonPath({{3.5, 4.5}, {12.5, 4.5}, {11.5, 15}, {4.5, 15}}), QColor(150, 160, 174));
    shadedRect(p, QRectF(2, 2.5, 12, 2), QColor(120, 130, 146));
    shadedRect(p, QRectF(6.5, 1, 3, 1.5), QColor(120, 130, 146));
    p.setPen(QPen(QColor(80, 88, 100), 0.9));
    for (qreal x : {6.0, 8.0, 10.0}) p.drawLine(QPointF(x, 6.5), QPointF(x, 13));
}

void letterOnDisc(QPainter& p, const QColor& c, const QString& letter) {
    drawDisc(p, c);
    // DejaVu Serif is requested by name, and Qt falls back to another font if it is missing. The
    // pixel size is fixed at 11 grid units.
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0.5, 16, 16), Qt::AlignCenter, letter);
}

// ---- the 16x16 list --------------------------------------------------------

Draw img16Drawing(int index) {
    if (index >= img::FolderFirst && index <= img::FolderLast) {
        // Inside the folder range, the list index is used directly as the position in the
        // ten-colour table.
        const QColor c = kFolderColours[static_cast<size_t>(index)];
        return [c](QPainter& p) { drawFolder(p, c); };
    }
    switch (index) {
        case img::FolderAdd:
            return [](QPainter& p) {
                drawFolder(p, kFolderColours[0]);
                plusBadge(p);
            };
        case img::PaintCan:
            return drawPaintCan;
        case img::RootFolderAdd:
            return [](QPainter& p) {
                drawFolder(p, kFolderColours[1]);
                plusBadge(p);
            };
        case img::KeyAdd:
            return [](QPainter& p) {
                drawKey(p, kGold);
                plusBadge(p);
            };
        case img::Key:
            return [](QPainter& p) { drawKey(p, kGold); };
        case img::Padlock:
            return drawPadlock;
        case img::RootKeyAdd:
            return [](QPainter& p) {
                drawKey(p, QColor(70, 130, 226));
                plusBadge(p);
            };
        case img::ExpandAll:
            return [](QPainter& p) {
                drawBox(p);
                drawArrow(p, kBlue, QPointF(8, 3.5), QPointF(8, 12.5), 3, 4.5, 8);
            };
        case img::CollapseAll:
            return [](QPainter& p) {
                drawBox(p);
                shadedRect(p, QRectF(3.5, 6.5, 9, 3), kBlue);
            };
        case img::RenameField:
            return [](QPainter& p) {
                shadedRect(p, QRectF(0.5, 4.5, 15, 7), kPaper);
                p.setPen(QPen(QColor(70, 80, 100), 1));
                p.drawLine(QPointF(2.5, 8), QPointF(8.5, 8));
                textCursor(p, 11.5, 2, 14);
            };
        case img::RenameFolder:
            return [](QPainter& p) {
                drawFolder(p, kFolderColours[0]);
                textCursor(p, 12.5, 5.5, 15);
            };
        case img::Cross:
            return [](QPainter& p) { drawCross(p, kRed, QRectF(3.5, 3.5, 9, 9)); };
        case img::Restore:
            return [](QPainter& p) {
                drawWindow(p, QRectF(4.5, 1.5, 10, 8));
                drawWindow(p, QRectF(1.5, 5.5, 10, 9));
            };
        case img::Logoff:
            return drawDoorLeaving;
        case img::AddDisc:
            return [](QPainter& p) {
                drawDisc(p, kGreen);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawPath(plusShape(QPointF(8, 8), 4, 1.2));
            };
        case img::Copy:
            return [](QPainter& p) {
                drawPage(p, QRectF(1.5, 0.5, 9, 11));
                drawPage(p, QRectF(5.5, 4.5, 9, 11));
            };
        case img::BlueArrow:
            return [](QPainter& p) { drawArrow(p, kBlue, QPointF(1.5, 8), QPointF(14.5, 8)); };
        case img::GreenArrow:
            return [](QPainter& p) { drawArrow(p, kGreen, QPointF(1.5, 8), QPointF(14.5, 8)); };
        case img::Import:
            return [](QPainter& p) { drawArrow(p, kBlue, QPointF(14, 2), QPointF(2.5, 13.5), 3.2, 5.5, 9); };
        case img::Export:
            return [](QPainter& p) { drawArrow(p, kGreen, QPointF(2, 2), QPointF(13.5, 13.5), 3.2, 5.5, 9); };
        case img::StarGrey:
            return [](QPainter& p) { drawStar(p, QColor(178, 178, 182)); };
        case img::StarOrange:
            return [](QPainter& p) { drawStar(p, QColor(250, 158, 20)); };
        case img::Open:
            return [](QPainter& p) {
                drawArrow(p, kGreen, QPointF(0.5, 8), QPointF(11.5, 8), 3, 5, 9);
                shadedRect(p, QRectF(12.5, 1.5, 2.5, 13), kBlue);
            };
        case img::Note:
            return [](QPainter& p) { drawPage(p, QRectF(2.5, 1.5, 11, 13), QColor(255, 232, 120), 5); };
        default:
            return {};
    }
}

Draw buttonDrawing(ButtonPicture picture) {
    switch (picture) {
        case ButtonPicture::Settings:
            return [](QPainter& p) { drawGear(p, QColor(140, 150, 166)); };
        case ButtonPicture::Cancel:
            // The Cancel and Add buttons reuse drawings from the 16-pixel list, so they match
            // their list counterparts.
            return img16Drawing(img::Cross);
        case ButtonPicture::Delete:
            return drawBin;
        case ButtonPicture::Login:
            return [](QPainter& p) { drawKey(p, kGold); };
        case ButtonPicture::Create:
            return [](QPainter& p) {
                drawPerson(p, kBlue);
                plusBadge(p);
            };
        case ButtonPicture::Account:
            return [](QPainter& p) { drawPerson(p, kBlue); };
        case ButtonPicture::Add:
            return img16Drawing(img::AddDisc);
        case ButtonPicture::Ok:
            return [](QPainter& p) { drawCheck(p, kGreen); };
        case ButtonPicture::Apply:
            return [](QPainter& p) {
                drawPage(p, QRectF(1.5, 0.5, 10, 13));
                p.save();
                p.translate(3, 3);
                // The check is shrunk to 80% and moved 3 units in, so it fits on the page drawn
                // behind it.
                p.scale(0.8, 0.8);
                drawCheck(p, kGreen);
                p.restore();
            };
        case ButtonPicture::Updates:
            return drawGlobe;
        case ButtonPicture::Logoff:
            return drawDoorLeaving;
        case ButtonPicture::About:
            return [](QPainter& p) { letterOnDisc(p, kBlue, QStringLiteral("i")); };
        case ButtonPicture::Export:
            return [](QPainter& p) {
                drawCylinder(p, QRectF(1, 2.5, 8, 12), QColor(120, 150, 190));
                drawArrow(p, kGreen, QPointF(6, 8.5), QPointF(15.5, 8.5), 3, 4.5, 8);
            };
        case ButtonPicture::Import:
            return [](QPainter& p) {
                drawCylinder(p, QRectF(1, 2.5, 8, 12), QColor(120, 150, 190));
                drawArrow(p, kBlue, QPointF(15.5, 8.5), QPointF(6, 8.5), 3, 4.5, 8);
            };
        case ButtonPicture::Paste:
            return drawClipboard;
        case ButtonPicture::NoWay:
            return [](QPainter& p) {
                drawDisc(p, kRed);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawRect(QRectF(3.5, 6.5, 9, 3));
            };
        case ButtonPicture::Yes:
            return [](QPainter& p) {
                drawDisc(p, kGreen);
                QPainterPath path;
                path.moveTo(4.5, 8.2);
                path.lineTo(7, 10.8);
                path.lineTo(11.5, 5.2);
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(path);
            };
        case ButtonPicture::Generate:
            return drawDie;
    }
    // A value outside the listed enumerators gets an empty Draw.
    return {};
}

// ---- larger pictures ---------------------------------------------------------

void drawShield(QPainter& p, const QRectF& r) {
    QPainterPath shield;
    const qreal cx = r.center().x();
    shield.moveTo(cx, r.top());
    // The outline is four cubic curves, running clockwise from the top centre: across the top
    // right, down to the point, back up the left, and back to the top. The pen width is a
    // twenty-second of the width, so the gold rim keeps its proportion at any size.
    shield.cubicTo(cx + r.width() * 0.25, r.top() + r.height() * 0.08, r.right(), r.top() + r.height() * 0.08,
                   r.right(), r.top() + r.height() * 0.1);
    shield.cubicTo(r.right(), r.top() + r.height() * 0.62, cx + r.width() * 0.2, r.bottom() - r.height() * 0.08, cx,
                   r.bottom());
    shield.cubicTo(cx - r.width() * 0.2, r.bottom() - r.height() * 0.08, r.left(), r.top() + r.height() * 0.62,
                   r.left(), r.top() + r.height() * 0.1);
    shield.cubicTo(r.left(), r.top() + r.height() * 0.08, cx - r.width() * 0.25, r.top() + r.height() * 0.08, cx,
                   r.top());
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(58, 76, 112));
    g.setColorAt(1, QColor(20, 28, 46));
    p.save();
    p.setBrush(g);
    p.setPen(QPen(QColor(214, 170, 60), r.width() / 22));
    p.drawPath(shield);
    p.restore();
}

void drawAppIcon(QPainter& p) {
    drawShield(p, QRectF(1, 0.6, 14, 14.8));
    p.save();
    // Translating to the centre, scaling by 0.74 and translating back shrinks the key about the
    // grid's centre (8, 8), so it stays centred inside the shield.
    p.translate(8, 8);
    p.scale(0.74, 0.74);
    p.translate(-8, -8);
    drawKey(p, QColor(246, 196, 50));
    p.restore();
}

// The safe is painted back to front: floor shadow, feet, body, door with bevel, hinges, bolts,
// dial and lever. Each later part covers the earlier ones.
void drawSafe(QPainter& p) {
    // Designed on a 128-unit square.
    p.setPen(Qt::NoPen);
    QRadialGradient shadow(QPointF(64, 121), 58);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    // The shadow is an ellipse 116 wide and 12 high under the feet, fading from black at alpha 70
    // to fully transparent.
    p.drawEllipse(QPointF(64, 121), 58, 6);

    for (const qreal x : {20.0, 92.0}) shadedRect(p, QRectF(x, 112, 16, 9), QColor(60, 64, 72), 2);

    const QRectF body(10, 6, 108, 108);
    QLinearGradient steel(body.topLeft(), body.topRight());
    steel.setColorAt(0, QColor(150, 158, 170));
    steel.setColorAt(0.3, QColor(214, 220, 228));
    steel.setColorAt(0.7, QColor(170, 178, 190));
    steel.setColorAt(1, QColor(120, 128, 140));
    p.setBrush(steel);
    p.setPen(QPen(QColor(70, 76, 88), 2));
    p.drawRoundedRect(body, 9, 9);

    // Door with a bevel: light upper-left rim, dark lower-right rim.
    const QRectF door(20, 16, 86, 88);
    p.setPen(QPen(QColor(90, 96, 108), 1.5));
    QLinearGradient doorShade(door.topLeft(), door.bottomRight());
    doorShade.setColorAt(0, QColor(196, 204, 214));
    doorShade.setColorAt(1, QColor(140, 148, 160));
    p.setBrush(doorShade);
    p.drawRoundedRect(door, 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    // A semi-transparent white outline 2.5 units inside the door gives the light inner rim of the
    // bevel.
    p.drawRoundedRect(door.adjusted(2.5, 2.5, -2.5, -2.5), 4, 4);

    // The two hinges sit on the left edge of the door, half over the body.
    for (const qreal y : {28.0, 80.0}) shadedRect(p, QRectF(13, y, 8, 20), QColor(96, 102, 114), 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 108));
    for (const QPointF pt : {QPointF(27, 23), QPointF(99, 23), QPointF(27, 97), QPointF(99, 97)})
        p.drawEllipse(pt, 2, 2);

    // Dial with graduations.
    const QPointF c(58, 60);
    QRadialGradient ring(c - QPointF(8, 8), 34);
    ring.setColorAt(0, QColor(120, 128, 140));
    ring.setColorAt(1, QColor(40, 44, 52));
    p.setBrush(ring);
    p.setPen(QPen(QColor(30, 32, 38), 1.5));
    p.drawEllipse(c, 23, 23);
    QRadialGradient face(c - QPointF(6, 6), 26);
    face.setColorAt(0, QColor(236, 240, 244));
    face.setColorAt(1, QColor(160, 168, 180));
    p.setBrush(face);
    p.setPen(QPen(QColor(60, 64, 72), 1));
    p.drawEllipse(c, 18.5, 18.5);
    // There are 40 marks, 9 degrees apart, all ending at radius 17.5. Every fifth mark starts at
    // 13 instead of 15.5 and has a heavier pen, so eight long marks stand out.
    for (int i = 0; i < 40; ++i) {
        const qreal a = qDegreesToRadians(9.0 * i);
        const qreal inner = (i % 5 == 0) ? 13.0 : 15.5;
        p.setPen(QPen(QColor(40, 44, 52), i % 5 == 0 ? 1.6 : 0.9));
        p.drawLine(c + QPointF(inner * qCos(a), inner * qSin(a)), c + QPointF(17.5 * qCos(a), 17.5 * qSin(a)));
    }
    QRadialGradient knob(c - QPointF(3, 3), 11);
    knob.setColorAt(0, QColor(120, 126, 138));
    knob.setColorAt(1, QColor(36, 40, 48));
    p.setBrush(knob);
    p.setPen(QPen(QColor(24, 26, 30), 1));
    p.drawEllipse(c, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 36));
    // The red pointer sits at the top of the dial, from 27.5 to 23 above the centre, which is just
    // outside the ring of radius 23.
    p.drawPath(polygonPath({{c.x() - 3, c.y() - 27.5}, {c.x() + 3, c.y() - 27.5}, {c.x(), c.y() - 23}}));

    // Lever handle.
    QLinearGradient lever(QPointF(89, 0), QPointF(97, 0));
    // The gradient runs across the lever's 8-unit width, from light at x 89 to dark at x 97.
    lever.setColorAt(0, QColor(230, 234, 240));
    lever.setColorAt(1, QColor(100, 106, 118));
    p.setBrush(lever);
    p.setPen(QPen(QColor(50, 54, 62), 1.2));
    p.drawRoundedRect(QRectF(89, 42, 8, 38), 4, 4);
    p.setBrush(QColor(60, 64, 72));
    p.drawEllipse(QPointF(93, 61), 5, 5);
}

void drawBar(QPainter& p, const QSizeF& s) {
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(250, 251, 253));
    g.setColorAt(0.5, QColor(236, 239, 244));
    g.setColorAt(1, QColor(214, 219, 227));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    p.setPen(QPen(QColor(178, 186, 198), 1));
    // Placing the lines on half units makes each one-unit pen cover exactly one pixel row at ratio
    // 1. The dark line and the white line under it give the bar a crisp top edge.
    p.drawLine(QPointF(0, 0.5), QPointF(s.width(), 0.5));
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(QPointF(0, 1.5), QPointF(s.width(), 1.5));
}

void drawWarning(QPainter& p) {
    // 32-unit grid.
    QPainterPath tri;
    tri.moveTo(16, 2.5);
    tri.lineTo(30, 28.5);
    tri.lineTo(2, 28.5);
    tri.closeSubpath();
    p.save();
    QLinearGradient g(0, 2, 0, 29);
    g.setColorAt(0, QColor(255, 230, 90));
    g.setColorAt(1, QColor(240, 180, 10));
    p.setBrush(g);
    p.setPen(QPen(QColor(140, 96, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    // The exclamation mark is a tapering bar, wider at the top, with a dot below.
    p.drawPath(polygonPath({{14.4, 10}, {17.6, 10}, {16.8, 20}, {15.2, 20}}));
    p.drawEllipse(QPointF(16, 24), 1.8, 1.8);
    p.restore();
}

void drawHeader(QPainter& p) {
    // The header is a fixed 332x71 design, matching the logical size that aboutHeader asks for.
    const QRectF r(0, 0, 332, 71);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(46, 55, 72));
    g.setColorAt(1, QColor(34, 41, 54));
    p.fillRect(r, g);

    // Faint concentric arcs behind the key give the ripple effect texture.
    p.setBrush(Qt::NoBrush);
    // Six rings around (286, 36), with radii from 14 to 64 in steps of 10. Their alpha rises from
    // 14 to 29, so the outer rings are slightly stronger.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 14 + 3 * i), 1));
        p.drawEllipse(QPointF(286, 36), 14.0 + 10 * i, 14.0 + 10 * i);
    }
    p.save();
    // The key is drawn on its 16-unit grid scaled 3.5 times, starting at (258, 8), over the rings.
    p.translate(258, 8);
    p.scale(3.5, 3.5);
    drawKey(p, QColor(242, 190, 50));
    p.restore();

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    // Each text is drawn twice: a half-transparent black copy one unit down and right, then the
    // coloured text, which gives a drop shadow.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QPointF(17, 39), QStringLiteral("Korvane"));
    p.setPen(QColor(236, 240, 246));
    p.drawText(QPointF(16, 38), QStringLiteral("Korvane"));
    // The second word starts where the first word plus a trailing space ends, measured in the same
    // font.
    const qreal korvaneWidth = QFontMetricsF(title).horizontalAdvance(QStringLiteral("Korvane "));
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QPointF(17 + korvaneWidth, 39), QStringLiteral("Keyfold"));
    p.setPen(QColor(242, 190, 50));
    p.drawText(QPointF(16 + korvaneWidth, 38), QStringLiteral("Keyfold"));

    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(11);
    p.setFont(sub);
    p.setPen(QColor(160, 172, 192));
    p.drawText(QPointF(17, 57), QStringLiteral("Credential vault  \u00b7  version 1.0"));

    p.setPen(QPen(QColor(242, 190, 50, 160), 1));
    // A half-transparent gold line on the last pixel row closes off the header.
    p.drawLine(QPointF(0, 70.5), QPointF(332, 70.5));
}

void drawLink(QPainter& p, int i) {
    // 24-unit grid; every glyph sits on the same soft rounded tile.
    const QColor tiles[] = {QColor(200, 56, 48), QColor(52, 98, 176), QColor(40, 150, 200), QColor(96, 84, 180),
                            QColor(70, 140, 80)};
    // i picks the tile colour directly. Only 0 to 4 are valid, which linkPicture checks before
    // drawing.
    const QColor tile = tiles[i];
    QPainterPath box;
    box.addRoundedRect(QRectF(1, 1, 22, 22), 5, 5);
    shaded(p, box, tile, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    switch (i) {
        case 0:  // a screen with a play mark
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.6));
            p.drawRoundedRect(QRectF(5, 6.5, 14, 10), 1.5, 1.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(polygonPath({{10, 8.8}, {15, 11.5}, {10, 14.2}}));
            p.drawRect(QRectF(9, 17.8, 6, 1.4));
            break;
        case 1: {  // a speech bubble
            QPainterPath bubble;
            bubble.setFillRule(Qt::WindingFill);
            bubble.addRoundedRect(QRectF(5, 6, 14, 9.5), 3, 3);
            // With the winding fill and simplified(), the tail and the body of the bubble merge
            // into one white shape.
            bubble.addPolygon(QPolygonF({QPointF(8, 14), QPointF(8, 19), QPointF(12.5, 14)}));
            p.drawPath(bubble.simplified());
            p.setBrush(tile);
            // The three dots are drawn in the tile colour, so they look like holes in the white
            // bubble.
            for (const qreal x : {8.5, 12.0, 15.5}) p.drawEllipse(QPointF(x, 10.8), 1.1, 1.1);
            break;
        }
        case 2:  // two people
            for (const auto& [x, scale] : {std::pair{9.0, 1.0}, std::pair{15.5, 0.85}}) {
                // The second figure is drawn at 0.85 scale, with its head lowered by (1 - 0.85) *
                // 4 = 0.6, so it looks slightly behind the first.
                p.drawEllipse(QPointF(x, 9.5 + (1 - scale) * 4), 2.8 * scale, 2.8 * scale);
                QPainterPath torso;
                torso.moveTo(x - 5 * scale, 18.5);
                torso.cubicTo(x - 5 * scale, 12.5, x + 5 * scale, 12.5, x + 5 * scale, 18.5);
                torso.closeSubpath();
                p.drawPath(torso);
            }
            break;
        case 3: {  // three linked nodes
            const QPointF a(7, 12), b(16.5, 7), c(16.5, 17);
            p.setPen(QPen(Qt::white, 1.6));
            p.drawLine(a, b);
            p.drawLine(a, c);
            p.setPen(Qt::NoPen);
            for (const QPointF pt : {a, b, c}) p.drawEllipse(pt, 2.6, 2.6);
            break;
        }
        case 4:  // an envelope
            p.drawRect(QRectF(4.5, 7, 15, 10.5));
            p.setPen(QPen(tile, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            // The flap is a polyline in the tile colour over the white envelope.
            p.drawPolyline(QPolygonF({QPointF(5, 7.6), QPointF(12, 13), QPointF(19, 7.6)}));
            break;
        default:
            break;
    }
}

void drawGeneratorStrip(QPainter& p) {
    // 23 x 127 grid.
    QLinearGradient g(0, 0, 0, 127);
    g.setColorAt(0, QColor(60, 78, 112));
    g.setColorAt(1, QColor(28, 36, 54));
    p.setPen(QPen(QColor(20, 26, 40), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 22, 126), 3, 3);

    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    const QString glyphs = QStringLiteral("A7#k%2?");
    for (int i = 0; i < glyphs.size(); ++i) {
        // Seven glyphs in 13-unit rows from y 4. Their alpha climbs by 20 per row, from 80 to 200,
        // so they brighten toward the key below.
        p.setPen(QColor(214, 226, 246, 80 + 20 * i));
        p.drawText(QRectF(0, 4 + 13 * i, 23, 13), Qt::AlignCenter, glyphs.mid(i, 1));
    }
    p.save();
    // The key is drawn at its own 16-unit size near the bottom of the 127-unit strip.
    p.translate(3.5, 98);
    drawKey(p, kGold);
    p.restore();
}

}  // namespace

const QList<QIcon>& img16() {
    // The lambda runs only once, on the first call, as C++ guarantees for function-local statics.
    // It builds one icon per index from 0 to img::Count - 1, so each position in the list matches
    // its index.
    static const QList<QIcon> list = [] {
        QList<QIcon> icons;
        for (int i = 0; i < img::Count; ++i) icons.append(icon16(img16Drawing(i)));
        return icons;
    }();
    return list;
}

QIcon img16Icon(int index) {
    const QList<QIcon>& list = img16();
    // An index outside the list gives a null QIcon.
    return (index >= 0 && index < list.size()) ? list.at(index) : QIcon();
}

QColor folderColour(int index) {
    // Outside the folder range the result is an invalid QColor.
    if (index < img::FolderFirst || index > img::FolderLast) return {};
    return kFolderColours[static_cast<size_t>(index)];
}

QPixmap safePicture(const QSize& size) { return renderScaled(drawSafe, QSizeF(128, 128), size); }

QPixmap backgroundBar(const QSize& size) {
    // The logical size equals the requested size, so each device-independent pixel is one unit.
    // The gradient and edge lines are drawn to fit the exact size asked for, rather than being
    // stretched.
    const QSizeF logical(size);
    return renderScaled([logical](QPainter& p) { drawBar(p, logical); }, logical, size);
}

// The application icon is offered at five pixel sizes, all from the same 16-unit drawing.
QIcon appIcon() { return iconAt(drawAppIcon, 16, {16, 22, 32, 48, 64}); }

// The image is exactly pixels by pixels, with no screen ratio applied.
QImage appIconImage(int pixels) { return renderPixels(drawAppIcon, QSizeF(16, 16), QSize(pixels, pixels)).toImage(); }

void paintAppIcon(QPainter& painter, qreal side) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // This draws on the caller's painter, scaled by side / 16, so a side of 48 draws at 3x. save
    // and restore return the painter to its earlier state.
    painter.scale(side / 16, side / 16);
    drawAppIcon(painter);
    painter.restore();
}

// Button icons are built the same way as list icons, at 16 and 32 pixels.
QIcon buttonIcon(ButtonPicture picture) { return icon16(buttonDrawing(picture)); }

QPixmap warningSign() { return renderScaled(drawWarning, QSizeF(32, 32), QSize(32, 32)); }

QPixmap aboutHeader(qreal pixelRatio) {
    // Drawn on exactly the device pixels it will show on: the About window's
    // ripple works pixel by pixel on it, and scaling it up would blur it.
    const QSizeF logical(332, 71);
    // At ratio 2 the header is drawn into 664x142 pixels and tagged 2, so it still lays out as
    // 332x71.
    QPixmap pm = renderPixels(drawHeader, logical, (logical * pixelRatio).toSize());
    pm.setDevicePixelRatio(pixelRatio);
    return pm;
}

QPixmap linkPicture(int i) {
    // Indices outside 0 to 4 give a null pixmap before drawLink can index its tile table.
    if (i < 0 || i > 4) return {};
    return renderScaled([i](QPainter& p) { drawLink(p, i); }, QSizeF(24, 24), QSize(24, 24));
}

// The 23x127 grid is stretched separately in each direction to the requested size, so a size with
// a different aspect ratio distorts the strip.
QPixmap generatorStrip(const QSize& size) { return renderScaled(drawGeneratorStrip, QSizeF(23, 127), size); }

}  // namespace ui
