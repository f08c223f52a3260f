#include "AccountCredentials.h"

#include "Cipher.h"
#include "Database.h"
#include "Session.h"
#include "StoreConnection.h"

namespace store {

std::vector<KeyedCredential> readAccountCredentials(const QString& userName) {
    // One key from start to end, even if the session changes meanwhile.
    const QString key = Session::instance().key();
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT data_id, parent_id, username, password, url, description, fav "
                                               "FROM data WHERE user_id = ? ORDER BY rowid"));
    std::vector<KeyedCredential> credentials;
    query.forEach({userName}, [&](const Statement& row) {
        credentials.push_back({{row.column(0), decryptWithKey(row.column(2), key), decryptWithKey(row.column(3), key),
                                decryptWithKey(row.column(4), key), decryptWithKey(row.column(5), key), row.column(6)},
                               row.column(1)});
    });
    return credentials;
}

}  // namespace store
