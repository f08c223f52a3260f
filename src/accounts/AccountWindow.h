#pragma once

#include "ui/Form.h"

class QLineEdit;
class CountdownConfirmation;

// The account window: the way back to the sign-in window, the password
// change and the deletion of the whole account.
class AccountWindow : public ui::Form {
    Q_OBJECT
public:
    explicit AccountWindow(QWidget* parent = nullptr);

    // The countdown that guards the deletion of the account.
    void setCountdown(CountdownConfirmation* countdown) { countdown_ = countdown; }

signals:
    // "Go to login process".
    void signInRequested();
    // The checks passed; the change itself is the caller's.
    void passwordChangeRequested(const QString& newPassword);

protected:
    void onShown() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPasswordGroup();
    void goToSignIn();
    void deleteWholeAccount();
    void changePassword();
    // The first failed check's box; false when the change may go ahead.
    bool refusedChange();
    bool refusedForAnotherSpelling(const QString& title, const QString& refusal);

    QLineEdit* currentPasswordEdit_ = nullptr;
    QLineEdit* newPasswordEdit_ = nullptr;
    QLineEdit* repeatPasswordEdit_ = nullptr;
    CountdownConfirmation* countdown_ = nullptr;
};
