/*
 * Checks a name and password against the account's stored digests and opens the process-wide store
 * session with a key made from both; SessionGuard clears that session when it goes out of scope.
 */
#include "cli/SignIn.h"

#include "cli/CliError.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "store/Text.h"

namespace cli {

void signIn(const QString& userName, const QString& password) {
    const QString user = store::trimmed(userName);
    const QString secret = store::trimmed(password);
    if (!store::checkCredentials(store::accountId(user), store::passwordHash(secret)))
        throw userError(QStringLiteral("Username doesn't exist or password is wrong !"));
    store::Session& session = store::Session::instance();
    session.setKey(store::sessionKey(user, secret));
    session.setUserName(user);
}

SessionGuard::~SessionGuard() { store::Session::instance().clear(); }

}  // namespace cli
