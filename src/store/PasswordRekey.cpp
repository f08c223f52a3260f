#include "PasswordRekey.h"

#include "FieldCipher.h"
#include "Database.h"
#include "DatabasePath.h"
#include "Digest.h"
#include "Session.h"

#include <QFile>
#include <array>
#include <vector>
#include <sqlite3.h>

namespace store {

namespace {

// How one table's enciphered columns are found and rewritten. Rows are
// rewritten by rowid: the tables have no index, so an update found by user
// and id read the whole table for every row, and 10,000 credentials took
// fifty seconds. The rowid also keeps two rows that share an id (a damaged
// file) from being overwritten with each other's fields.
struct RekeyedTable {
    RekeyTable table;
    QString select;          // rowid first, then the enciphered columns
    QString update;          // enciphered columns, then the rowid
    int cipheredColumns;     // at most 4
};

const RekeyedTable rekeyedTables[] = {
    {RekeyTable::Folders, QStringLiteral("SELECT rowid, name FROM folders WHERE user_id = ?"),
     QStringLiteral("UPDATE folders SET name = ? WHERE rowid = ?"), 1},
    {RekeyTable::Keys, QStringLiteral("SELECT rowid, name FROM keys WHERE user_id = ?"),
     QStringLiteral("UPDATE keys SET name = ? WHERE rowid = ?"), 1},
    {RekeyTable::Credentials,
     QStringLiteral("SELECT rowid, username, password, url, description FROM data WHERE user_id = ?"),
     QStringLiteral("UPDATE data SET username = ?, password = ?, url = ?, description = ? WHERE rowid = ?"), 4},
};

// The change works on the database as it is: a missing file is an error,
// not a reason to create an empty one.
void requireDatabaseFile() {
    if (!QFile::exists(databasePath()))
        throw DatabaseError(QStringLiteral("open"), SQLITE_CANTOPEN,
                            QStringLiteral("unable to open database file ") + databasePath());
}

// One table's rows as read before any of them is rewritten: the rowid and
// the enciphered columns, as SQLite's UTF-8.
struct ReadRow {
    QByteArray rowid;
    std::array<QByteArray, 4> ciphered;
};

// A table is read in full before its first row is rewritten, on the same
// connection: a query on a second connection held a shared lock that the
// writer needs once its changes outgrow its page cache, and a large account
// failed with "database is locked".
std::vector<ReadRow> readRows(const RekeyedTable& table, Connection& connection, const QString& userName) {
    std::vector<ReadRow> rows;
    Statement query(connection, table.select);
    query.forEach({userName}, [&](const Statement& row) {
        ReadRow read{row.columnUtf8(0).toByteArray(), {}};
        for (int column = 0; column < table.cipheredColumns; ++column)
            read.ciphered[size_t(column)] = row.columnUtf8(column + 1).toByteArray();
        rows.push_back(std::move(read));
    });
    return rows;
}

void rekeyTable(const RekeyedTable& table, Connection& connection, const QString& userName,
                const FieldCipher& oldCipher, const FieldCipher& newCipher, RekeyProgress& progress) {
    const std::vector<ReadRow> rows = readRows(table, connection, userName);
    progress.tableStarted(table.table, int(rows.size()));
    Statement update(connection, table.update);
    const size_t columns = size_t(table.cipheredColumns);
    std::array<QByteArray, 4> rekeyed;
    std::array<QByteArrayView, 5> values;  // the columns, then the rowid
    for (const ReadRow& row : rows) {
        for (size_t column = 0; column < columns; ++column) {
            rekeyed[column] = newCipher.encryptToAscii(oldCipher.decryptUtf8(row.ciphered[column]));
            values[column] = rekeyed[column];
        }
        values[columns] = row.rowid;
        update.runUtf8(std::span(values.data(), columns + 1));
        progress.rowDone(table.table);
    }
    progress.tableDone(table.table);
}

}  // namespace

QString rekeyAccount(const QString& userName, const QString& oldKey, const QString& newPassword,
                     RekeyProgress& progress) {
    Session::instance().requireItsDatabase();
    requireDatabaseFile();
    Connection connection(databasePath());
    const QString newKey = sessionKey(userName, newPassword);

    Transaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE users SET password = ? WHERE userid = ?"),
                    {passwordHash(newPassword), accountId(userName)});
    progress.passwordRewritten();
    const FieldCipher oldCipher(oldKey);
    const FieldCipher newCipher(newKey);
    for (const RekeyedTable& table : rekeyedTables)
        rekeyTable(table, connection, userName, oldCipher, newCipher, progress);
    transaction.commit();
    return newKey;
}

}  // namespace store
