/*
 * Paints the shared bar look in two calls. paintBarTrough draws a bevelled, gradient-filled trough
 * over the area and returns the well inside it. paintBarFill paints a glossy fill into a rectangle
 * the caller places within that well.
 */
#include "ui/BarPainting.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

QRectF paintBarTrough(QPainter& painter, const QRect& area) {
    // The half-pixel inset puts the one-pixel bevel lines on pixel centres, so they stay sharp and
    // inside the area.
    const QRectF outer = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);

    // Sunken bevel: dark upper-left, light lower-right.
    painter.fillRect(area, QColor(244, 245, 247));
    painter.setPen(QColor(128, 132, 140));
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());

    // The well sits 2 pixels inside the bevel on each side: a 244 by 16 area gives a 240 by 12
    // well.
    const QRectF well = QRectF(area).adjusted(2, 2, -2, -2);
    QLinearGradient trough(well.topLeft(), well.bottomLeft());
    trough.setColorAt(0, QColor(214, 217, 222));
    trough.setColorAt(1, QColor(248, 249, 251));
    painter.fillRect(well, trough);
    return well;
}

void paintBarFill(QPainter& painter, const QRectF& fill, const QColor& colour) {
    // A fill of zero or negative width paints nothing, not even its edge line.
    if (fill.width() <= 0) return;
    QLinearGradient shine(fill.topLeft(), fill.bottomLeft());
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(0.49, colour.lighter(115));
    // Stops at 0.49 and 0.5 make a sharp step halfway down, the light upper half giving the gloss.
    shine.setColorAt(0.5, colour);
    shine.setColorAt(1, colour.darker(115));
    painter.fillRect(fill, shine);
    painter.setPen(colour.darker(150));
    painter.drawLine(QPointF(fill.right() - 0.5, fill.top()), QPointF(fill.right() - 0.5, fill.bottom()));
}

}  // namespace ui
