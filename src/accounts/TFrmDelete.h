#pragma once

#include "ui/Form.h"

#include <functional>

class QLabel;
class QTimer;
namespace ui {
class FlatButton;
}  // namespace ui

// The ten-second countdown that guards what cannot be undone. It can be left
// only through its two buttons: every caller takes any other way out as a
// confirmation, so there is none.
class TFrmDelete : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmDelete(QWidget* parent = nullptr);

    // "1": "Yes" deletes the signed-in account; "2": it only answers.
    QString mode;
    // Left through "No way".
    bool canceled = false;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;  // the warning; the first "%ACCOUNT%" becomes the user name
    ui::FlatButton* SpeedButton1 = nullptr;  // "No way"
    ui::FlatButton* spok = nullptr;          // "Yes"
    QTimer* Timer = nullptr;

    // Shows the window application-modal and returns once it has closed.
    void showModal();
    // What "Yes" does in mode "1": deletes the signed-in account.
    void setAccountDeletion(std::function<void()> deleteAccount) { deleteAccount_ = std::move(deleteAccount); }
    // Leaves as "No way" does, when what it guards is no longer there.
    void cancel();

    void TimerTimer();
    void SpeedButton1Click();
    void spokClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeThroughButton();

    int i = 10;
    bool buttonClosing_ = false;
    std::function<void()> deleteAccount_;
};
