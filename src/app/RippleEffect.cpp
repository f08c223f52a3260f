/*
 * Keeps two grids of integer heights, the current surface and the one before it. Each step
 * computes the next surface from current_ and previous_, writes it over previous_, then swaps the
 * two. Drawing samples the source at a place shifted by the local slope and brightens or darkens
 * it by the horizontal slope. setSize must come first: on a zero-sized surface splash does nothing
 * and drawing produces an empty image.
 */
#include "app/RippleEffect.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>

namespace {
// Heights are in 1/16 of a pixel of displacement and 1/8 of a shade step.
constexpr int displacementShift = 4;
// A slope of 80 shifts the sample 80 >> 4 = 5 pixels and adds 80 >> 3 = 10 to each colour channel.
constexpr int shadeShift = 3;
// A damping of 1..99 takes damping/512 of every height per step, and never less
// than one unit, so ripples always settle to flat water.
constexpr int dampingDivisor = 512;

// With damping 20, a height of 1000 loses 1000 * 20 / 512 = 39 and becomes 961. A height of 10
// loses the minimum of 1 and becomes 9. A height of -1 becomes 0.
int damped(int value, int damping) {
    if (value == 0) return 0;
    const int loss = std::max(1, std::abs(value) * damping / dampingDivisor);
    if (std::abs(value) <= loss) return 0;
    return value > 0 ? value - loss : value + loss;
}
}  // namespace

// Negative sizes become zero, and both grids start flat.
void RippleEffect::setSize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    current_.assign(size_t(width_) * size_t(height_), 0);
    previous_ = current_;
}

void RippleEffect::calm() {
    std::fill(current_.begin(), current_.end(), 0);
    std::fill(previous_.begin(), previous_.end(), 0);
}

void RippleEffect::setDamping(int value) {
    // Values outside 1..99 leave the current damping as it is.
    if (value >= 1 && value <= 99) damping_ = value;
}

bool RippleEffect::isFlat() const {
    return std::all_of(current_.begin(), current_.end(), [](int h) { return h == 0; }) &&
           std::all_of(previous_.begin(), previous_.end(), [](int h) { return h == 0; });
}

void RippleEffect::splash(int x, int y, int radius, int height) {
    if (width_ <= 0 || height_ <= 0) return;
    QRandomGenerator* random = QRandomGenerator::global();
    // bounded() gets a positive bound here because an empty surface has already returned.
    if (x < 0 || x >= width_) x = int(random->bounded(width_));
    if (y < 0 || y >= height_) y = int(random->bounded(height_));
    const int r = std::max(0, radius);
    // The square is clipped to the grid and then cut to a disc by the distance check; radius 0
    // raises only the centre pixel. Splashes add up, so repeated splashes on a spot stack.
    for (int cy = std::max(0, y - r); cy <= std::min(height_ - 1, y + r); ++cy)
        for (int cx = std::max(0, x - r); cx <= std::min(width_ - 1, x + r); ++cx)
            if ((cx - x) * (cx - x) + (cy - y) * (cy - y) <= r * r)
                current_[size_t(cy) * size_t(width_) + size_t(cx)] += height;
}

int RippleEffect::at(const std::vector<int>& surface, int x, int y) const {
    // The water beyond the edges stays flat.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return surface[size_t(y) * size_t(width_) + size_t(x)];
}

void RippleEffect::step() {
    // The previous surface is overwritten by the next one, then the two swap.
    for (int y = 0; y < height_; ++y) {
        // Writing in place is possible because each cell of previous_ is read once, just before it
        // is overwritten, and the neighbours come only from current_.
        int* next = previous_.data() + size_t(y) * size_t(width_);
        for (int x = 0; x < width_; ++x) {
            const int neighbours = at(current_, x - 1, y) + at(current_, x + 1, y) + at(current_, x, y - 1) +
                                   at(current_, x, y + 1);
            // For example, neighbours summing to 40 with an older height of 0 give 20 - 0 = 20. At
            // damping 20 the loss is 20 * 20 / 512 = 0, raised to the minimum of 1, so the cell
            // becomes 19.
            next[x] = damped(neighbours / 2 - next[x], damping_);
        }
    }
    // The swap makes the new surface current and keeps the old current surface for the next step.
    current_.swap(previous_);
}

void RippleEffect::draw(const QImage& sourceImage, QImage& destination) const {
    // Both images are handled as three bytes per pixel, which the offset 3 * sx relies on.
    const QImage source = sourceImage.format() == QImage::Format_RGB888
                              ? sourceImage
                              : sourceImage.convertToFormat(QImage::Format_RGB888);
    // The destination is reallocated only when its size or format differs from the surface.
    if (destination.size() != QSize(width_, height_) || destination.format() != QImage::Format_RGB888)
        destination = QImage(width_, height_, QImage::Format_RGB888);
    for (int y = 0; y < height_; ++y) {
        uchar* out = destination.scanLine(y);
        for (int x = 0; x < width_; ++x) {
            const int slopeX = at(current_, x - 1, y) - at(current_, x + 1, y);
            const int slopeY = at(current_, x, y - 1) - at(current_, x, y + 1);
            // Clamping keeps displaced samples on the image near the edges.
            const int sx = std::clamp(x + (slopeX >> displacementShift), 0, width_ - 1);
            const int sy = std::clamp(y + (slopeY >> displacementShift), 0, height_ - 1);
            const uchar* in = source.constScanLine(sy) + 3 * sx;
            // Only the horizontal slope shades the pixel. On flat water both slopes are zero, so
            // each pixel is copied unchanged.
            const int shade = slopeX >> shadeShift;
            for (int channel = 0; channel < 3; ++channel)
                out[3 * x + channel] = uchar(std::clamp(in[channel] + shade, 0, 255));
        }
    }
}

void RippleEffect::render(const QImage& source, QImage& destination) {
    step();
    // On a size mismatch the water still advances one step, but the destination is left untouched.
    if (source.size() != QSize(width_, height_)) return;
    draw(source, destination);
}
