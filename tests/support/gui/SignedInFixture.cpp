/*
 * Gives a feature test a signed-in account without the program's windows. signInAs creates the
 * account through the store if it is missing and opens the session with the key that key() derives
 * from the stored name and password. The destructor ends that session.
 */
#include "support/gui/SignedInFixture.h"

#include "store/Digest.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "store/StoreOps.h"

SignedInFixture::SignedInFixture(const QString& user, const QString& password) { signInAs(user, password); }

SignedInFixture::~SignedInFixture() { signOut(); }

QString SignedInFixture::key() const { return store::sessionKey(user_, password_); }

void SignedInFixture::signOut() { store::Session::instance().end(); }

void SignedInFixture::signInAs(const QString& user, const QString& password) {
    // The account is looked up by accountId, so signing in twice as the same user creates its row
    // only once.
    if (!store::userExists(store::accountId(user))) createAccount(user, password);
    user_ = user;
    password_ = password;
    // key() reads user_ and password_, so both must be assigned before the session is opened.
    store::Session::instance().open(user, key());
}

void SignedInFixture::createAccount(const QString& user, const QString& password) {
    // ensureDatabase runs first, so the users table exists in a fresh folder before the insert.
    store::ensureDatabase();
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(user), store::passwordHash(password)});
}
