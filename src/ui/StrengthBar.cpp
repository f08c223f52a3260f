/*
 * Paints the strength bar and pairs it with its text line. showStrength sets the label's text and
 * colour and the bar's score from one StrengthFigure, and colourOf supplies the colour for both.
 */
#include "ui/StrengthBar.h"

#include <QLabel>
#include <QPainter>

namespace ui {

namespace {
constexpr int steps = 5;  // scores 0 to 4
}  // namespace

StrengthBar::StrengthBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("strengthBar"));
    setAccessibleName(QStringLiteral("Password strength"));
}

void StrengthBar::setScore(int score) {
    score_ = score;
    update();
}

QColor StrengthBar::colourOf(int score) {
    switch (score) {
    case 0:
    case 1: return QColor(204, 51, 51);
    case 2: return QColor(200, 120, 20);
    case 3: return QColor(90, 150, 40);
    case 4: return QColor(30, 130, 60);
    // Grey for -1 (nothing typed) and for any score outside 0..4.
    default: return QColor(200, 200, 200);
    }
}

void StrengthBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrunk by one so the one-pixel outline, drawn last, stays inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, QColor(235, 235, 235));
    QRect filled = frame.adjusted(1, 1, 0, 0);
    // The fill is (score + 1) fifths of the inner width: with a frame 101 wide, score 2 gives 3 *
    // 100 / 5 = 60 pixels, and score -1 gives 0, an empty bar.
    filled.setWidth((score_ + 1) * (frame.width() - 1) / steps);
    painter.fillRect(filled, colourOf(score_));
    painter.setPen(QColor(190, 190, 190));
    painter.drawRect(frame);
}

void showStrength(QLabel* line, StrengthBar* bar, const StrengthFigure& figure) {
    line->setText(figure.text);
    QPalette colours = line->palette();
    colours.setColor(QPalette::WindowText, StrengthBar::colourOf(figure.score));
    line->setPalette(colours);
    bar->setScore(figure.score);
    bar->setAccessibleDescription(figure.text);
}

}  // namespace ui
