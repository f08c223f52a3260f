#pragma once

#include "support/gui/HostWindow.h"
#include "support/gui/WindowTestScope.h"

#include <QString>

// A feature test's signed-in account, without the program around it: the
// account is created through the store and its session opened in the store's
// session holder, as signing in does; the panel or window under test is
// built by the test and placed in the host window.
class SignedInFixture : public WindowTestScope {
public:
    explicit SignedInFixture(const QString& user = QStringLiteral("ann"),
                             const QString& password = QStringLiteral("pw"));
    ~SignedInFixture();

    const QString& user() const { return user_; }
    const QString& password() const { return password_; }
    // The key of the account as signing in computes it.
    QString key() const;

    HostWindow& host() { return host_; }

    // Ends the session, as logging off does: whatever is bound to it lets go.
    void signOut();
    // Opens a session of `user` with `password`, creating the account first
    // when the store does not hold it; ends the open session first.
    void signInAs(const QString& user, const QString& password);

    // Stores an account as the new-profile window does.
    static void createAccount(const QString& user, const QString& password);

private:
    QString user_;
    QString password_;
    HostWindow host_;
};
