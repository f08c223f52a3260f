/*
 * Reads an account's credentials from the data table, deciphering the text columns with a
 * FieldCipher built from the session key. The read helpers splice one of two fixed column lists
 * into the query and map each row through keyedCredentialAt, so the list order and that function's
 * column indexes must stay in step. Rows come in rowid order. storedPasswordHash reads the users
 * table instead, under accountId(userName) rather than the bare name.
 */
#include "AccountCredentials.h"

#include "Database.h"
#include "Digest.h"
#include "FieldCipher.h"
#include "Session.h"
#include "StoreConnection.h"

namespace store {

namespace {

// The columns keyedCredentialAt reads, in its order; without the
// description, an empty text stands in its place and costs no deciphering.
const QString keyedColumns = QStringLiteral("data_id, parent_id, username, password, url, description, fav");
// Must keep seven columns in the same places as keyedColumns, because keyedCredentialAt reads them
// by index.
const QString keyedColumnsWithoutDescription = QStringLiteral("data_id, parent_id, username, password, url, '', fav");

KeyedCredential keyedCredentialAt(const Statement& row, const FieldCipher& cipher) {
    // Column 1, parent_id, becomes keyId. Columns 2 to 5 are deciphered as UTF-8, while data_id
    // and fav pass through as stored.
    return {{row.column(0), cipher.decryptUtf8(row.columnUtf8(2)), cipher.decryptUtf8(row.columnUtf8(3)),
             cipher.decryptUtf8(row.columnUtf8(4)), cipher.decryptUtf8(row.columnUtf8(5)), row.column(6)},
            row.column(1)};
}

std::vector<KeyedCredential> readKeyedCredentials(const QString& userName, const QString& columns,
                                                  const RowProgress& progress) {
    // One key from start to end, even if the session changes meanwhile.
    const FieldCipher cipher(Session::instance().key());
    Connection connection = detail::openStore();
    Statement query(connection,
                    QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM data WHERE user_id = ? ORDER BY rowid"));
    std::vector<KeyedCredential> credentials;
    query.forEach({userName}, [&](const Statement& row) {
        credentials.push_back(keyedCredentialAt(row, cipher));
        // Reported after the row has been added, so a progress callback sees each row once it is
        // read.
        reportRow(progress);
    });
    return credentials;
}

}  // namespace

std::vector<KeyedCredential> readAccountCredentials(const QString& userName, const RowProgress& progress) {
    return readKeyedCredentials(userName, keyedColumns, progress);
}

std::vector<KeyedCredential> readAccountLogins(const QString& userName, const RowProgress& progress) {
    return readKeyedCredentials(userName, keyedColumnsWithoutDescription, progress);
}

std::optional<KeyedCredential> readAccountCredential(const QString& userName, const QString& dataId) {
    const FieldCipher cipher(Session::instance().key());
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT ") + keyedColumns +
                                    QStringLiteral(" FROM data WHERE user_id = ? AND data_id = ? ORDER BY rowid"));
    std::optional<KeyedCredential> found;
    query.forEach({userName, dataId}, [&](const Statement& row) {
        // Should several rows share the id, the first in rowid order wins and the rest are passed
        // over.
        if (!found) found = keyedCredentialAt(row, cipher);
    });
    return found;
}

QHash<QString, std::vector<Credential>> readAccountCredentialsByKeyFile(const QString& userName) {
    QHash<QString, std::vector<Credential>> byKeyFile;
    // The entries are moved out of the temporary list; the order within each key file's list stays
    // the rowid order of the read.
    for (KeyedCredential& found : readAccountCredentials(userName))
        byKeyFile[found.keyId].push_back(std::move(found.entry));
    return byKeyFile;
}

QString storedPasswordHash(const QString& userName) {
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT password FROM users WHERE userid = ?"));
    QString hash;
    // The users row is looked up by accountId(userName), whereas the data rows above match the
    // bare user name.
    query.forEach({accountId(userName)}, [&](const Statement& row) {
        // The first row with a non-empty password wins; with no row at all the result stays empty.
        if (hash.isEmpty()) hash = row.column(0);
    });
    return hash;
}

}  // namespace store
