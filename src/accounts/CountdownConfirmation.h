#pragma once

#include "ui/Form.h"

#include <functional>

class QLabel;
class QTimer;
namespace ui {
class BottomPanel;
class FlatButton;
}  // namespace ui

// The ten-second countdown that guards what cannot be undone. It can be left
// only through its two buttons, and only "Yes" counts as a confirmation.
class CountdownConfirmation : public ui::Form {
    Q_OBJECT
public:
    explicit CountdownConfirmation(QWidget* parent = nullptr);

    // Shows `warning`, whose first "%ACCOUNT%" becomes the signed-in user's
    // name, application-modal and counts down; true once "Yes" was pressed.
    // The window is titled as for an account's deletion unless it is given a
    // title of its own.
    bool confirm(const QString& warning, const QString& ownTitle = QString());
    // The same, but "Yes" deletes the signed-in account before the window
    // closes; a deletion that fails keeps the window open.
    bool confirmAccountDeletion(const QString& warning);
    // Whether the window on screen guards the signed-in account's deletion,
    // which has no meaning once that session ends.
    bool confirmingAccountDeletion() const { return isVisible() && deletesAccount_; }

    // What "Yes" does while it guards the account's deletion.
    void setAccountDeletion(std::function<void()> deleteAccount) { deleteAccount_ = std::move(deleteAccount); }
    // Leaves as "No way" does, when what it guards is no longer there.
    void cancel();

protected:
    void onShown() override;
    void onHidden() override;
    bool canClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ask(const QString& warning, const QString& ownTitle, bool deletesAccount);
    void fitWording();
    void tickCountdown();
    void refuse();
    void agree();

    QLabel* warningLabel_ = nullptr;
    ui::BottomPanel* bottom_ = nullptr;
    ui::FlatButton* noWayButton_ = nullptr;
    ui::FlatButton* yesButton_ = nullptr;
    QTimer* countdownTimer_ = nullptr;
    int secondsLeft_ = 0;
    bool deletesAccount_ = false;
    QString ownTitle_;
    std::function<void()> deleteAccount_;
};
