#pragma once

#include "RowProgress.h"
#include "StoredRows.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace store {

// A credential together with the key file that holds it.
struct KeyedCredential {
    Credential entry;
    QString keyId;  // parent_id
};

// Every credential of the account, of every key file, deciphered under the
// session key; in stored order, on one connection.
// `progress` hears of each row and may throw to stop the read.
std::vector<KeyedCredential> readAccountCredentials(const QString& userName, const RowProgress& progress = {});
// The same without the descriptions (left empty), for a reader that needs
// only the user name, password and address: a quarter less deciphering.
std::vector<KeyedCredential> readAccountLogins(const QString& userName, const RowProgress& progress = {});
// One credential of the account by its id, deciphered; nothing when the
// account holds no credential of that id.
std::optional<KeyedCredential> readAccountCredential(const QString& userName, const QString& dataId);
// The same by key file (parent_id as stored), each list in stored order.
QHash<QString, std::vector<Credential>> readAccountCredentialsByKeyFile(const QString& userName);

// The password digest the account's users row holds; empty when the
// account has no row.
QString storedPasswordHash(const QString& userName);

}  // namespace store
