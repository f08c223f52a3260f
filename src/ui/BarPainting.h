#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace ui {

// The look the program's bars share: a sunken well and a glossy fill.

// Paints the bevel and the trough over `area`; returns the well inside it.
QRectF paintBarTrough(QPainter& painter, const QRect& area);

// Paints a glossy fill of `colour` over `fill`, with a darker right edge.
void paintBarFill(QPainter& painter, const QRectF& fill, const QColor& colour);

}  // namespace ui
