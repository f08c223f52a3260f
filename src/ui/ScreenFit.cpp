/*
 * Rectangle arithmetic that keeps a saved window frame within one screen's usable area.
 */
#include "ui/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace ui {

QRect fittedInto(const QRect& frame, const QRect& area) {
    const QSize size = frame.size().boundedTo(area.size());
    // size never exceeds the area, so the upper bound is never below the lower one; for example,
    // area x 0..1920 and a frame 400 wide at x 1800 lands at x 1520.
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width());
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height());
    return {QPoint(left, top), size};
}

QRect availableAreaAround(const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all the result is an empty rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace ui
