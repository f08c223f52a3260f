#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

// A bar for work of unknown length: a block that travels to and fro, one
// stride per advance(), so that it moves exactly as often as work reports.
class BusyBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int strides = 20;  // from one end to the other

    explicit BusyBar(QWidget* parent = nullptr);

    void advance();
    // 0 .. 2 * strides - 1: the first half goes right, the second comes back.
    int phase() const { return phase_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int phase_ = 0;
    QColor colour_ = QColor(0, 128, 255);
};

}  // namespace ui
