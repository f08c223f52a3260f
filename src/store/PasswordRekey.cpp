#include "PasswordRekey.h"

#include "Cipher.h"
#include "Database.h"
#include "DatabasePath.h"
#include "Digest.h"

#include <QFile>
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
    int cipheredColumns;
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

void rekeyTable(const RekeyedTable& table, Connection& queries, Connection& updates, const QString& userName,
                const QString& oldKey, const QString& newKey, RekeyProgress& progress) {
    const ResultSet rows = queries.query(table.select, {userName});
    progress.tableStarted(table.table, rows.rowCount());
    Statement update(updates, table.update);
    for (int row = 0; row < rows.rowCount(); ++row) {
        QStringList values;
        for (int column = 1; column <= table.cipheredColumns; ++column)
            values << encryptWithKey(decryptWithKey(rows.fieldAt(row, column), oldKey), newKey);
        values << rows.fieldAt(row, 0);
        update.run(values);
        progress.rowDone(table.table);
    }
    progress.tableDone(table.table);
}

}  // namespace

QString rekeyAccount(const QString& userName, const QString& oldKey, const QString& newPassword,
                     RekeyProgress& progress) {
    requireDatabaseFile();
    Connection queries(databasePath());
    Connection updates(databasePath());
    const QString newKey = sessionKey(userName, newPassword);

    Transaction transaction(updates);
    updates.execute(QStringLiteral("UPDATE users SET password = ? WHERE userid = ?"),
                    {passwordHash(newPassword), accountId(userName)});
    progress.passwordRewritten();
    for (const RekeyedTable& table : rekeyedTables)
        rekeyTable(table, queries, updates, userName, oldKey, newKey, progress);
    transaction.commit();
    return newKey;
}

}  // namespace store
