#pragma once

#include <QString>

namespace cli {

// Signs in as the sign-in window does: both texts trimmed, the account
// checked by its digests, then the store's session opened with the key of
// that name and password. Throws a user error for an unknown name or a
// wrong password.
void signIn(const QString& userName, const QString& password);

// Wipes the session key when the command is done, however it ends.
class SessionGuard {
public:
    SessionGuard() = default;
    ~SessionGuard();
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;
};

}  // namespace cli
