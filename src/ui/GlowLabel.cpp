/*
 * Paints label text in black over a blurred light halo. paintEvent draws the text several times,
 * each offset by one pixel, into a transparent premultiplied image at the device pixel ratio. It
 * blurs that image twice in each direction with boxBlurPass, stacks the result three times, and
 * draws the sharp text on top. sizeHint adds GlowMargin on every side so the halo has room.
 */
#include "ui/GlowLabel.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace ui {

namespace {

// One horizontal or vertical pass of a box blur over every channel; with a
// premultiplied single-colour image that softens the alpha and colour alike.
void boxBlurPass(QImage& image, int radius, bool horizontal) {
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb* {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l)) + i
                              : reinterpret_cast<QRgb*>(image.scanLine(i)) + l;
        };
        for (int i = 0; i < length; ++i) line[static_cast<size_t>(i)] = *at(i);
        const int window = 2 * radius + 1;
        for (int i = 0; i < length; ++i) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int k = i - radius; k <= i + radius; ++k) {
                // Samples outside the line add nothing, but the sum is still divided by the full
                // window. Pixels within radius of an edge therefore come out fainter. With radius
                // 2, the first pixel averages only three of five samples.
                if (k < 0 || k >= length) continue;
                const QRgb px = line[static_cast<size_t>(k)];
                a += qAlpha(px);
                r += qRed(px);
                g += qGreen(px);
                b += qBlue(px);
            }
            *at(i) = qRgba(r / window, g / window, b / window, a / window);
        }
    }
}

}  // namespace

GlowLabel::GlowLabel(QWidget* parent) : QLabel(parent) {}

GlowLabel::GlowLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { adjustSize(); }

QSize GlowLabel::sizeHint() const {
    const QSize textSize = fontMetrics().size(0, text());
    const QMargins m = contentsMargins();
    // For text measuring 40x14 with zero contents margins, the hint is 46x20.
    return textSize + QSize(2 * GlowMargin + m.left() + m.right(), 2 * GlowMargin + m.top() + m.bottom());
}

QSize GlowLabel::minimumSizeHint() const { return sizeHint(); }

void GlowLabel::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect().adjusted(GlowMargin, GlowMargin, -GlowMargin, -GlowMargin);
    const Qt::Alignment align = alignment();
    const qreal ratio = devicePixelRatioF();

    QImage halo((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    halo.setDevicePixelRatio(ratio);
    {
        QPainter hp(&halo);
        hp.setFont(font());
        hp.setPen(QColor(250, 250, 252));
        // A fattened copy of the text so that the halo survives the blur.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) hp.drawText(area.translated(dx, dy), align.toInt(), text());
    }
    // The radius follows the device ratio: ratio 1 gives 2, ratio 2 gives 4, and 1.25 gives
    // qRound(2.5), which is 3. It never drops below 1. Two rounds of horizontal and vertical box
    // passes give a smoother falloff than one wider pass.
    const int radius = qMax(1, qRound(2 * ratio));
    for (int pass = 0; pass < 2; ++pass) {
        boxBlurPass(halo, radius, true);
        boxBlurPass(halo, radius, false);
    }

    QPainter p(this);
    // The blur thins the halo out; stacking it restores a visible rim.
    for (int layer = 0; layer < 3; ++layer) p.drawImage(QPoint(0, 0), halo);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(area, align.toInt(), text());
}

}  // namespace ui
