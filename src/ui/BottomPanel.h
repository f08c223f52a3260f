#pragma once

#include <QWidget>

class QLabel;

namespace ui {

// The 41-pixel strip along the bottom of a window, with the gradient bar
// behind whatever buttons or labels are placed on it.
class BottomPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 41;

    explicit BottomPanel(QWidget* parent);

    QLabel* background() const { return imgback_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* imgback_;
};

}  // namespace ui
