#pragma once

#include <QImage>
#include <vector>

// Ripples on a water surface drawn over a picture. The surface is a grid of
// heights, one per pixel, advanced by a damped wave step; rendering takes
// each pixel from a place displaced by the slope of the water and shades it
// by that slope. Flat water renders the source unchanged.
class RippleEffect {
public:
    static constexpr int DefaultDamping = 20;

    RippleEffect() = default;

    // A flat surface of the given size in pixels.
    void setSize(int width, int height);
    // Raises the water by `height` in a disc of `radius` around (x, y); a
    // coordinate outside the surface is replaced by a random one on it.
    void splash(int x, int y, int radius, int height);
    // Advances the ripples one step, then draws `source` into `destination`
    // (both of the surface's size, handled as 24 bits per pixel).
    void render(const QImage& source, QImage& destination);
    void calm();
    // How fast ripples die out, 1 (slowly) to 99 (at once); other values
    // are ignored.
    void setDamping(int value);

    int damping() const { return damping_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether every height is zero.
    bool isFlat() const;

private:
    void step();
    void draw(const QImage& source, QImage& destination) const;
    int at(const std::vector<int>& surface, int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    int damping_ = DefaultDamping;
    std::vector<int> current_;
    std::vector<int> previous_;
};
