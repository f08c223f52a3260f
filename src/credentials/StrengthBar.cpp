/*
 * Draws the strength bar. setStrength stores the value, sets its word as the accessible
 * description and asks for a repaint. paintEvent fills a light frame, then a share of it in the
 * level's colour.
 */
#include "credentials/StrengthBar.h"

#include <QPainter>
#include <algorithm>

namespace {
// The bar is full from this many bits on.
constexpr double fullBits = 100;
}  // namespace

StrengthBar::StrengthBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("strengthbar"));
    setAccessibleName(QStringLiteral("Password strength"));
}

void StrengthBar::setStrength(const credentials::PasswordStrength& strength) {
    strength_ = strength;
    setAccessibleDescription(strength.word);
    update();
}

QColor StrengthBar::colourOf(credentials::PasswordStrength::Level level) {
    using Level = credentials::PasswordStrength::Level;
    switch (level) {
    case Level::Weak: return QColor(204, 51, 51);
    case Level::Fair: return QColor(230, 145, 30);
    case Level::Strong: return QColor(110, 170, 50);
    case Level::VeryStrong: return QColor(30, 130, 60);
    case Level::None: break;
    }
    // None, and any value outside the listed levels, gets neutral grey.
    return QColor(200, 200, 200);
}

void StrengthBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, QColor(235, 235, 235));
    // For the add form's 69-pixel bar the frame is 68 wide; 63 bits fill int(0.63 × 67) = 42
    // pixels inside the one-pixel border.
    const double share = std::clamp(strength_.bits / fullBits, 0.0, 1.0);
    QRect filled = frame.adjusted(1, 1, 0, 0);
    filled.setWidth(int(share * (frame.width() - 1)));
    painter.fillRect(filled, colourOf(strength_.level));
    painter.setPen(QColor(190, 190, 190));
    painter.drawRect(frame);
}
