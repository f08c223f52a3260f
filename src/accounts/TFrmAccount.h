#pragma once

#include "ui/Form.h"

class QGroupBox;
class TFrmDelete;
class QLineEdit;
class QPushButton;
namespace ui {
class FlatButton;
}  // namespace ui

// The account window: the way back to the sign-in window, the password
// change and the deletion of the whole account.
class TFrmAccount : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmAccount(QWidget* parent = nullptr);

    QPushButton* SpeedButton1 = nullptr;  // "Go to login process"
    QPushButton* SpeedButton2 = nullptr;  // "Delete this whole account"
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* edtpwd = nullptr;
    QLineEdit* edtpwd1 = nullptr;
    QLineEdit* edtpwd2 = nullptr;
    ui::FlatButton* splog = nullptr;

    // The countdown that guards the deletion of the account.
    void setCountdown(TFrmDelete* countdown) { countdown_ = countdown; }

    void SpeedButton1Click();
    void SpeedButton2Click();
    void splogClick();

signals:
    // "Go to login process".
    void signInRequested();
    // The checks passed; the change itself is the caller's.
    void passwordChangeRequested(const QString& newPassword);

protected:
    void FormShow() override;

private:
    void buildPasswordGroup();
    void alignPasswordFields();
    QLineEdit* addPasswordField(const char* name, const char* caption, int labelTop, int editTop);
    // The first failed check's box; false when the change may go ahead.
    bool refusedChange();

    TFrmDelete* countdown_ = nullptr;
};
