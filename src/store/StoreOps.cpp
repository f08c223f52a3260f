/*
 * Carries out the store's reads and writes for folders, key files, credentials and accounts, each
 * on a connection from detail::openStore that lives only for the call. Single-statement changes go
 * through write and read, with every value bound as text. Creation (addFolder, addKey, addEntry)
 * and the multi-statement deletions hold one Transaction on one connection, so their steps commit
 * together. New ids are the smallest free number per account and table, found by freeIdOn from the
 * stored ids. Plain names and credential fields pass through encryptText before they reach a
 * statement.
 */
#include "StoreOps.h"

#include "Cipher.h"
#include "Database.h"
#include "Digest.h"
#include "FreeIds.h"
#include "IdTable.h"
#include "StoreConnection.h"
#include "StoreSql.h"

#include <stdexcept>

namespace store {

namespace {

// Table and column names go into statement text, so only the fixed names
// are let through; values are always bound.
void requireKnownName(const QString& name, std::initializer_list<QString> known) {
    // Exact, case-sensitive comparison: "Folders" is refused like any other name not in the list.
    for (const QString& candidate : known)
        if (name == candidate) return;
    throw std::invalid_argument("unknown table or column name: " + name.toStdString());
}

// Only the two tables whose rows have both a parent and a name; data has no name column, so it is
// refused here.
void requireTreeTable(const QString& tableName) { requireKnownName(tableName, {table::folders, table::keys}); }

// One connection per statement. Operations whose statements must stand or fall together open their
// own connection and Transaction instead.
void write(const QString& statement, const QStringList& values) {
    Connection connection = detail::openStore();
    connection.execute(statement, values);
}

ResultSet read(const QString& statement, const QStringList& values) {
    Connection connection = detail::openStore();
    return connection.query(statement, values);
}

// A function-local static, so the hook exists on first use. It stays empty, and afterIdTaken does
// nothing, until testing::setAfterIdTaken sets it.
std::function<void()>& afterIdTakenStep() {
    static std::function<void()> step;
    return step;
}

void afterIdTaken() {
    if (afterIdTakenStep()) afterIdTakenStep()();
}

// The table and column names must be fixed ones (see requireKnownName).
QString freeIdOn(Connection& connection, const QString& userName, const QString& tableName, const QString& idColumn) {
    // Stepped rather than held as a result set: one text per id, not a row
    // of its own.
    Statement query(connection, QStringLiteral("SELECT %1 FROM %2 WHERE user_id = ?").arg(idColumn, tableName));
    // Ids arrive as stored text and smallestFreeId trims and converts them. For stored "0", "1"
    // and "3" the result is "2"; for no rows at all it is the smallest non-negative id.
    QStringList ids;
    query.forEach({userName}, [&](const Statement& row) { ids << row.column(0); });
    return QString::number(smallestFreeId(ids));
}

bool nameExistsOn(Connection& connection, const QString& userName, const QString& parentId, const QString& plainName,
                  const QString& tableName) {
    // The name is compared in enciphered form, as the column holds it, so a match needs
    // encryptText to give the same text for the same name each time. Any matching row counts.
    const ResultSet rows = connection.query(
        QStringLiteral("SELECT * FROM %1 WHERE user_id = ? AND name = ? AND parent_id = ?").arg(tableName),
        {userName, encryptText(plainName), parentId});
    return rows.rowCount() > 0;
}

// Pairs a table with its id column for createTreeRow. The members are references, bound to the
// fixed table:: and column:: constants the callers pass.
struct IdColumn {
    const QString& tableName;
    const QString& idColumn;
};

// The id is taken before the name is looked at, as the tree always did: a
// stored id that is no whole number is reported even for a taken name.
std::optional<QString> createTreeRow(const QString& userName, IdColumn where, const QString& parentId,
                                     const QString& plainName,
                                     const std::function<void(Connection&, const QString& id)>& insert) {
    Connection connection = detail::openStore();
    // Opened before the id is read, so the id, the name check and the insert form one transaction.
    // Leaving early, because the name is taken or something throws, ends without commit.
    Transaction transaction(connection);
    const QString id = freeIdOn(connection, userName, where.tableName, where.idColumn);
    if (nameExistsOn(connection, userName, parentId, plainName, where.tableName)) return std::nullopt;
    // The test hook's point: after the id is chosen and before the row is written.
    afterIdTaken();
    insert(connection, id);
    transaction.commit();
    return id;
}

// Column order as in sql::insertEntry.
QStringList entryValues(const QString& userName, const QString& dataId, const QString& parentId,
                        const EntryFields& fields) {
    // Position matters because the data table takes rows by column order. A new entry is always
    // stored as not favourite.
    return {dataId,
            parentId,
            userName,
            encryptText(fields.user),
            encryptText(fields.password),
            encryptText(fields.url),
            encryptText(fields.description),
            sql::notFavourite};
}

}  // namespace

// The pure rule that freeIdOn applies to the ids it reads.
int smallestFreeId(const QStringList& storedIds) { return detail::FreeIds(storedIds).take(); }

namespace testing {
void setAfterIdTaken(std::function<void()> step) { afterIdTakenStep() = std::move(step); }
}  // namespace testing

QString nextFreeId(const QString& userName, const QString& tableName, const QString& idColumn) {
    // Both names are spliced into statement text in freeIdOn, hence these checks before any
    // connection is opened. An unknown name throws std::invalid_argument.
    requireKnownName(tableName, {table::folders, table::keys, table::data});
    requireKnownName(idColumn, {column::folderId, column::keyId, column::dataId});
    Connection connection = detail::openStore();
    return freeIdOn(connection, userName, tableName, idColumn);
}

bool nameExists(const QString& userName, const QString& parentId, const QString& plainName,
                const QString& tableName) {
    requireTreeTable(tableName);
    Connection connection = detail::openStore();
    return nameExistsOn(connection, userName, parentId, plainName, tableName);
}

std::optional<QString> addFolder(const QString& userName, const QString& parentId, const QString& depth,
                                 const QString& plainName, const QString& colour) {
    return createTreeRow(
        userName, {table::folders, column::folderId}, parentId, plainName,
        [&](Connection& connection, const QString& id) {
            // Values follow sql::insertFolder's order: id, parent, depth, owner, colour,
            // enciphered name. The depth lands in the child_index column.
            connection.execute(sql::insertFolder, {id, parentId, depth, userName, colour, encryptText(plainName)});
        });
}

std::optional<QString> addKey(const QString& userName, const QString& parentId, const QString& plainName) {
    return createTreeRow(userName, {table::keys, column::keyId}, parentId, plainName,
                         [&](Connection& connection, const QString& id) {
                             // sql::insertKey takes the owner first, unlike the folder and data
                             // inserts.
                             connection.execute(sql::insertKey, {userName, id, parentId, encryptText(plainName)});
                         });
}

// No name check here, so this returns a plain id rather than an optional. keyId becomes the
// entry's parent_id.
QString addEntry(const QString& userName, const QString& keyId, const EntryFields& fields) {
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    const QString id = freeIdOn(connection, userName, table::data, column::dataId);
    afterIdTaken();
    connection.execute(sql::insertEntry, entryValues(userName, id, keyId, fields));
    transaction.commit();
    return id;
}

void insertFolder(const QString& userName, const QString& folderId, const QString& parentId,
                  const QString& depth, const QString& plainName, const QString& colour) {
    // The caller chooses the id; neither the id nor the name is checked for uniqueness.
    write(sql::insertFolder, {folderId, parentId, depth, userName, colour, encryptText(plainName)});
}

void moveFolder(const QString& userName, const QString& folderId, const QString& parentId,
                const QString& depth) {
    // The depth is written to child_index, the same column insertFolder fills from its depth.
    write(QStringLiteral("UPDATE folders SET parent_id = ?, child_index = ? WHERE user_id = ? AND folder_id = ?"),
          {parentId, depth, userName, folderId});
}

void updateFolder(const QString& userName, const QString& folderId, const QString& plainName,
                  const QString& colour) {
    write(QStringLiteral("UPDATE folders SET name = ?, color = ? WHERE user_id = ? AND folder_id = ?"),
          {encryptText(plainName), colour, userName, folderId});
}

void deleteAllFolders(const QString& userName) { write(sql::deleteFoldersOf, {userName}); }

void deleteAllKeys(const QString& userName) { write(sql::deleteKeysOf, {userName}); }

void insertKey(const QString& userName, const QString& keyId, const QString& parentId,
               const QString& plainName) {
    write(sql::insertKey, {userName, keyId, parentId, encryptText(plainName)});
}

void moveKey(const QString& userName, const QString& keyId, const QString& parentId) {
    write(QStringLiteral("UPDATE keys SET parent_id = ? WHERE user_id = ? AND key_id = ?"),
          {parentId, userName, keyId});
}

void renameKey(const QString& userName, const QString& keyId, const QString& plainName) {
    write(QStringLiteral("UPDATE keys SET name = ? WHERE user_id = ? AND key_id = ?"),
          {encryptText(plainName), userName, keyId});
}

void insertEntry(const QString& userName, const QString& dataId, const QString& parentId, const EntryFields& fields) {
    write(sql::insertEntry, entryValues(userName, dataId, parentId, fields));
}

void setEntryFavourite(const QString& userName, const QString& dataId, const QString& flag) {
    // The flag is stored as given. Only the text "1" reads back as a favourite (see
    // Credential::isFavourite).
    write(QStringLiteral("UPDATE data SET fav = ? WHERE user_id = ? AND data_id = ?"), {flag, userName, dataId});
}

void deleteEntry(const QString& userName, const QString& dataId) {
    write(QStringLiteral("DELETE FROM data WHERE user_id = ? AND data_id = ?"), {userName, dataId});
}

void updateEntry(const QString& userName, const QString& dataId, const EntryFields& fields) {
    write(QStringLiteral("UPDATE data SET username = ?, password = ?, url = ?, description = ? "
                         "WHERE user_id = ? AND data_id = ?"),
          {encryptText(fields.user), encryptText(fields.password), encryptText(fields.url),
           encryptText(fields.description), userName, dataId});
}

void deleteTreeNodes(const QString& userName, const QStringList& folderIds, const QStringList& keyIds) {
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    // The ids go into temporary tables and are matched with IN (SELECT ...), so the statement text
    // stays the same whatever the list length. Both deletes also filter by user_id, so ids
    // belonging to another account remove nothing.
    detail::fillIdTable(connection, QStringLiteral("removed_folders"), folderIds);
    connection.execute(
        QStringLiteral("DELETE FROM folders WHERE user_id = ? AND folder_id IN (SELECT id FROM temp.removed_folders)"),
        {userName});
    detail::fillIdTable(connection, QStringLiteral("removed_key_files"), keyIds);
    connection.execute(
        QStringLiteral("DELETE FROM keys WHERE user_id = ? AND key_id IN (SELECT id FROM temp.removed_key_files)"),
        {userName});
    // The last step, inside the same transaction: the key files' credentials are removed with them
    // or not at all.
    detail::removeEntriesOf(connection, userName, keyIds);
    transaction.commit();
}

void deleteAccount(const QString& userName) {
    // One transaction: an account is never left half deleted, with rows that
    // no sign-in can reach any more.
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    // The users table is keyed by the account id derived from the name; the other three tables are
    // keyed by the name as given.
    connection.execute(sql::deleteUser, {accountId(userName)});
    connection.execute(sql::deleteKeysOf, {userName});
    connection.execute(sql::deleteDataOf, {userName});
    connection.execute(sql::deleteFoldersOf, {userName});
    transaction.commit();
}

bool rowsUnderAnotherSpelling(const QString& userName) {
    // UNION drops duplicates, so each distinct owner name across the three tables is digested
    // once.
    const ResultSet owners = read(QStringLiteral("SELECT user_id FROM folders UNION SELECT user_id FROM keys "
                                                 "UNION SELECT user_id FROM data"),
                                  {});
    const QString id = accountId(userName);
    for (int row = 0; row < owners.rowCount(); ++row) {
        const QString owner = owners.fieldAt(row, 0);
        // An owner counts only when it differs from userName as text yet maps to the same account
        // id; userName's own rows never count.
        if (owner != userName && accountId(owner) == id) return true;
    }
    return false;
}

bool userExists(const QString& accountIdText) {
    // Takes the already derived account id, matched against users.userid as stored.
    return read(QStringLiteral("SELECT * FROM users WHERE userid = ?"), {accountIdText}).rowCount() > 0;
}

bool checkCredentials(const QString& accountIdText, const QString& passwordHashText) {
    // The account id and the password hash must both match one row.
    return read(QStringLiteral("SELECT * FROM users WHERE userid = ? AND password = ?"),
                {accountIdText, passwordHashText})
               .rowCount() > 0;
}

}  // namespace store
