#include "AccountCredentials.h"

#include "Database.h"
#include "FieldCipher.h"
#include "Session.h"
#include "StoreConnection.h"

namespace store {

std::vector<KeyedCredential> readAccountCredentials(const QString& userName) {
    // One key from start to end, even if the session changes meanwhile.
    const FieldCipher cipher(Session::instance().key());
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT data_id, parent_id, username, password, url, description, fav "
                                               "FROM data WHERE user_id = ? ORDER BY rowid"));
    std::vector<KeyedCredential> credentials;
    query.forEach({userName}, [&](const Statement& row) {
        credentials.push_back({{row.column(0), cipher.decryptUtf8(row.columnUtf8(2)),
                                cipher.decryptUtf8(row.columnUtf8(3)), cipher.decryptUtf8(row.columnUtf8(4)),
                                cipher.decryptUtf8(row.columnUtf8(5)), row.column(6)},
                               row.column(1)});
    });
    return credentials;
}

QHash<QString, std::vector<Credential>> readAccountCredentialsByKeyFile(const QString& userName) {
    QHash<QString, std::vector<Credential>> byKeyFile;
    for (KeyedCredential& found : readAccountCredentials(userName))
        byKeyFile[found.keyId].push_back(std::move(found.entry));
    return byKeyFile;
}

}  // namespace store
