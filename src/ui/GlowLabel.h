#pragma once

#include <QLabel>

namespace ui {

// A label with black text on a soft silver halo, which keeps captions
// readable on the gradient bars and pictures they sit on. Plain text only.
class GlowLabel : public QLabel {
    Q_OBJECT
public:
    // Room on every side for the halo, in device-independent pixels.
    static constexpr int GlowMargin = 3;

    explicit GlowLabel(QWidget* parent = nullptr);
    GlowLabel(const QString& text, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
