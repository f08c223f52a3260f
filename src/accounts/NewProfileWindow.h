#pragma once

#include "ui/Form.h"

class QLineEdit;

// "Create new profile": a new account, signed in at once.
class NewProfileWindow : public ui::Form {
    Q_OBJECT
public:
    explicit NewProfileWindow(QWidget* parent = nullptr);

signals:
    // The account is stored; whoever holds sessions opens it.
    void profileCreated(const QString& userName, const QString& key);
    void cancelled();
    // Closed through the title bar.
    void closedByUser();

protected:
    void onShown() override;
    void onClosing() override;

private:
    void createProfile();
    void returnToSignIn();

    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLineEdit* repeatEdit_ = nullptr;
};
