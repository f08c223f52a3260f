#pragma once

#include "ui/Form.h"

namespace ui {
class GlowLabel;
class PercentBar;
}  // namespace ui

// Progress of a password change: showing it starts the change.
class TFrmChangePwd : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmChangePwd(QWidget* parent = nullptr);

    ui::PercentBar* p1 = nullptr;  // the rows of the current step
    ui::PercentBar* p2 = nullptr;  // the four steps
    ui::GlowLabel* lbl = nullptr;

    // The worker's synchronised steps; each runs on the main thread.
    void setPhaseMaximum(int maximum);
    void setPhase(int position);
    void setRowMaximum(int maximum);
    void setRowPosition(int position);
    void stepRow();
    // Resets both bars and hides the window.
    void finishChange();

signals:
    // After every change of either bar.
    void barsChanged();

protected:
    void FormShow() override;
    void FormHide() override;
};
