#pragma once

#include "ui/Form.h"

class QLineEdit;

// "Create new profile": a new account, signed in at once.
class TFrmNewProfile : public ui::Form {
    Q_OBJECT
public:
    explicit TFrmNewProfile(QWidget* parent = nullptr);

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
    void createProfile();
    void returnToSignIn();

    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLineEdit* repeatEdit_ = nullptr;
};
