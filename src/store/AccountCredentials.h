#pragma once

#include "StoredRows.h"

#include <QHash>
#include <QString>
#include <vector>

namespace store {

// A credential together with the key file that holds it.
struct KeyedCredential {
    Credential entry;
    QString keyId;  // parent_id
};

// Every credential of the account, of every key file, deciphered under the
// session key; in stored order, on one connection.
std::vector<KeyedCredential> readAccountCredentials(const QString& userName);
// The same by key file (parent_id as stored), each list in stored order.
QHash<QString, std::vector<Credential>> readAccountCredentialsByKeyFile(const QString& userName);

}  // namespace store
