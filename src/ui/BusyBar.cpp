/*
 * Draws a bar for work of unknown length. Each advance moves phase_ one step through a cycle of 2
 * * strides, and paintEvent maps the phase to a block a quarter of the well wide that sweeps
 * right, then back.
 */
#include "ui/BusyBar.h"

#include "ui/BarPainting.h"

#include <QPainter>

namespace ui {

namespace {
constexpr double blockShare = 0.25;  // of the well's width
}

BusyBar::BusyBar(QWidget* parent) : QWidget(parent) {
    // The trough fills the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BusyBar::advance() {
    phase_ = (phase_ + 1) % (2 * strides);
    update();
}

QSize BusyBar::sizeHint() const { return QSize(244, 16); }

void BusyBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF well = paintBarTrough(p, rect());
    // Phase 25 gives stride 15, on the way back; phase 20 gives stride 20, the right end.
    const int stride = phase_ < strides ? phase_ : 2 * strides - phase_;
    const double blockWidth = well.width() * blockShare;
    const double left = well.left() + (well.width() - blockWidth) * stride / strides;
    paintBarFill(p, QRectF(left, well.top(), blockWidth, well.height()), colour_);
}

}  // namespace ui
