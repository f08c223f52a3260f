#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace ui {

// What a strength line shows; whoever knows the password works it out.
struct StrengthFigure {
    QString text;    // "Strength : 63 bits, strong"; empty when nothing is typed
    int score = -1;  // zxcvbn's scale, 0 to 4; -1 when nothing is typed
};

// A thin bar beside a password's strength line: one fifth more of it filled
// for each step of the score, coloured as the line's words are.
class StrengthBar : public QWidget {
    Q_OBJECT
public:
    explicit StrengthBar(QWidget* parent = nullptr);
    void setScore(int score);
    int score() const { return score_; }

    static QColor colourOf(int score);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int score_ = -1;
};

// The line of text and its bar, coloured alike.
void showStrength(QLabel* line, StrengthBar* bar, const StrengthFigure& figure);

}  // namespace ui
