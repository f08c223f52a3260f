#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// A progress control that shows its fill and its position as a whole
// percentage of the range. The position is always kept inside the range.
class PercentBar : public QWidget {
    Q_OBJECT
public:
    explicit PercentBar(QWidget* parent = nullptr);

    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return pos_; }
    QColor colour() const { return colour_; }

    void setMinimum(int value);
    void setMaximum(int value);
    void setRange(int minimum, int maximum);
    void setPosition(int value);
    void setColour(const QColor& colour);

    // The position as a rounded whole percentage of the range and "%";
    // "0%" when the range is empty (maximum not above minimum).
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Fraction of the range covered, 0..1.
    double fraction() const;
    void clampPosition();

    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    QColor colour_ = QColor(0, 255, 0);
};

}  // namespace ui
