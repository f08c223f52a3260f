#pragma once

#include "accounts/PasswordChangeWorker.h"
#include "ui/Form.h"

namespace ui {
class GlowLabel;
class PercentBar;
}  // namespace ui

// Progress of a password change. It stays up, refusing to be closed, until
// the change has ended; then it hands the new key to the session the change
// was started in and tells how the change went, in a box that nothing waits
// for.
class PasswordChangeProgress : public ui::Form, public PasswordChangeView {
    Q_OBJECT
public:
    explicit PasswordChangeProgress(QWidget* parent = nullptr);

    // Re-enciphers the open session's account under the new password.
    void startChange(const QString& newPassword);

    // The worker's synchronised steps; each runs on the main thread.
    void setPhaseMaximum(int maximum) override;
    void setPhase(int position) override;
    void setRowMaximum(int maximum) override;
    void setRowPosition(int position) override;
    void stepRow() override;

signals:
    // After every change of either bar.
    void barsChanged();
    void changeStarted();
    // The bars are reset and the window hidden; the session holds the key
    // that the database holds. The box that tells the outcome comes after.
    void changeFinished();

protected:
    void onShown() override;
    bool canClose() override;

private:
    void endChange(const PasswordChangeResult& result);
    // Resets both bars and hides the window.
    void finishChange();

    ui::PercentBar* rowBar_ = nullptr;    // the rows of the current step
    ui::PercentBar* phaseBar_ = nullptr;  // the four steps
    ui::GlowLabel* statusLabel_ = nullptr;
    bool changing_ = false;
};
