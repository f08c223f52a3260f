#pragma once

#include "ui/Form.h"

class QLineEdit;
namespace ui {
class FlatButton;
}  // namespace ui

// "Create new profile": a new account, signed in at once.
class TFrmNewProfile : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmNewProfile(QWidget* parent = nullptr);

    QLineEdit* edtuser = nullptr;
    QLineEdit* edtpwd1 = nullptr;
    QLineEdit* edtpwd2 = nullptr;
    ui::FlatButton* spcancel = nullptr;
    ui::FlatButton* spadd = nullptr;

    void spaddClick();
    void spcancelClick();

signals:
    // The account is stored; whoever holds sessions opens it.
    void profileCreated(const QString& userName, const QString& key);
    void cancelled();
    // Closed through the title bar.
    void closedByUser();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QLineEdit* addField(const char* name, const char* caption, int labelTop, int editTop, bool secret);
};
