#pragma once

#include "accounts/AccountWindow.h"
#include "accounts/CountdownConfirmation.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/PasswordChangeWorker.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "support/gui/SignedInFixture.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"

#include <QLineEdit>
#include <QObject>

// The account window of a signed-in account, beside the main window's
// stand-in, with the two windows it leads to: the progress of a password
// change and the countdown before the account is deleted. They are joined
// as the program joins them, without the program's backups and waits.
class AccountFixture {
public:
    explicit AccountFixture(const QString& user, const QString& password) : account(user, password) {
        PasswordChangePauses::set(PasswordChangePauses::none());
        accountWindow.setCountdown(&countdown);
        countdown.setAccountDeletion([] { store::deleteAccount(store::Session::instance().userName()); });
        QObject::connect(&accountWindow, &AccountWindow::passwordChangeRequested, &progress,
                         [this](const QString& newPassword) { progress.startChange(newPassword); });
        account.host().show();
    }
    ~AccountFixture() { PasswordChangeWorker::waitForChange(); }

    // Shows the account window as the main window's "Account" button does.
    AccountWindow* openAccountWindow() {
        accountWindow.centreOver(&account.host());
        accountWindow.show();
        return &accountWindow;
    }

    // Types the three passwords into the account window and presses "OK".
    AccountWindow* submitPasswords(const QString& current, const QString& next, const QString& repeat) {
        openAccountWindow();
        child<QLineEdit>(&accountWindow, QStringLiteral("edtpwd"))->setText(current);
        child<QLineEdit>(&accountWindow, QStringLiteral("edtpwd1"))->setText(next);
        child<QLineEdit>(&accountWindow, QStringLiteral("edtpwd2"))->setText(repeat);
        child<ui::FlatButton>(&accountWindow, QStringLiteral("splog"))->click();
        return &accountWindow;
    }

    SignedInFixture account;
    AccountWindow accountWindow;
    PasswordChangeProgress progress;
    CountdownConfirmation countdown;
};
