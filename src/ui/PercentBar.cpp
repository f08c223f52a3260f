#include "ui/PercentBar.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace ui {

PercentBar::PercentBar(QWidget* parent) : QWidget(parent) {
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
    if (max_ <= min_) return 0.0;
    // 64-bit differences: the full int range must not overflow.
    return double(qint64(pos_) - min_) / double(qint64(max_) - min_);
}

QString PercentBar::text() const {
    return QString::number(static_cast<long long>(std::lround(fraction() * 100.0))) + QLatin1Char('%');
}

QSize PercentBar::sizeHint() const { return QSize(283, 33); }

void PercentBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // Sunken bevel: dark upper-left, light lower-right.
    p.fillRect(rect(), QColor(244, 245, 247));
    p.setPen(QColor(128, 132, 140));
    p.drawLine(outer.topLeft(), outer.topRight());
    p.drawLine(outer.topLeft(), outer.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(outer.bottomLeft(), outer.bottomRight());
    p.drawLine(outer.topRight(), outer.bottomRight());

    const QRectF well = QRectF(rect()).adjusted(2, 2, -2, -2);
    QLinearGradient trough(well.topLeft(), well.bottomLeft());
    trough.setColorAt(0, QColor(214, 217, 222));
    trough.setColorAt(1, QColor(248, 249, 251));
    p.fillRect(well, trough);

    const QRectF fill(well.topLeft(), QSizeF(well.width() * fraction(), well.height()));
    if (fill.width() > 0) {
        QLinearGradient shine(fill.topLeft(), fill.bottomLeft());
        shine.setColorAt(0, colour_.lighter(160));
        shine.setColorAt(0.49, colour_.lighter(115));
        shine.setColorAt(0.5, colour_);
        shine.setColorAt(1, colour_.darker(115));
        p.fillRect(fill, shine);
        p.setPen(colour_.darker(150));
        p.drawLine(QPointF(fill.right() - 0.5, fill.top()), QPointF(fill.right() - 0.5, fill.bottom()));
    }

    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(well.translated(1, 1), Qt::AlignCenter, text());
    p.setPen(Qt::black);
    p.drawText(well, Qt::AlignCenter, text());
}

}  // namespace ui
