/*
 * Draws a progress bar for a position within a range, with its percentage as text. Every setter
 * stores its value, clamps the position back into the range and schedules a repaint. As a result,
 * paintEvent and text only ever see a clamped position.
 */
#include "ui/PercentBar.h"

#include "ui/BarPainting.h"

#include <QPainter>

#include <cmath>

namespace ui {

PercentBar::PercentBar(QWidget* parent) : QWidget(parent) {
    // Tells Qt the paint event covers every pixel, so the background is not erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PercentBar::setMinimum(int value) { setRange(value, max_); }
void PercentBar::setMaximum(int value) { setRange(min_, value); }

void PercentBar::setRange(int minimum, int maximum) {
    min_ = minimum;
    max_ = maximum;
    clampPosition();
    update();
}

void PercentBar::setPosition(int value) {
    pos_ = value;
    clampPosition();
    update();
}

void PercentBar::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void PercentBar::clampPosition() {
    // An empty range pins the position to the minimum.
    pos_ = qMax(min_, qMin(pos_, max_));
}

double PercentBar::fraction() const {
    // max_ <= min_ also covers a range set backwards; clampPosition has then pinned the position
    // to the minimum.
    if (max_ <= min_) return 0.0;
    // 64-bit differences: the full int range must not overflow.
    return double(qint64(pos_) - min_) / double(qint64(max_) - min_);
}

QString PercentBar::text() const {
    // Example: range 0..200 and position 50 give 50 / 200 = 0.25, shown as "25%"; a fraction of
    // 1/8 gives 12.5, which std::lround rounds up to "13%".
    return QString::number(static_cast<long long>(std::lround(fraction() * 100.0))) + QLatin1Char('%');
}

QSize PercentBar::sizeHint() const { return QSize(283, 33); }

void PercentBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF well = paintBarTrough(p, rect());
    paintBarFill(p, QRectF(well.topLeft(), QSizeF(well.width() * fraction(), well.height())), colour_);

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A translucent white copy one pixel down and right sits under the black text as a highlight.
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(well.translated(1, 1), Qt::AlignCenter, text());
    p.setPen(Qt::black);
    p.drawText(well, Qt::AlignCenter, text());
}

}  // namespace ui
