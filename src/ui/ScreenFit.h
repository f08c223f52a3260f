#pragma once

#include <QRect>

namespace ui {

// A window's frame shrunk to what `area` can hold and moved inside it, so
// that its title bar and its bottom edge can be reached: a place saved at
// another scale, or on a larger screen, would otherwise open partly out of
// sight.
QRect fittedInto(const QRect& frame, const QRect& area);

// The area windows may take (the screen less its panels) on the screen that
// holds the centre of `frame`, or on the primary screen when none does.
QRect availableAreaAround(const QRect& frame);

}  // namespace ui
