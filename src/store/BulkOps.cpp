#include "BulkOps.h"

#include "FieldCipher.h"
#include "Database.h"
#include "FreeIds.h"
#include "IdTable.h"
#include "StoreConnection.h"
#include "Session.h"
#include "StoreSql.h"

namespace store {

namespace {

// A bulk operation works under one key from start to end, even if the
// session changes meanwhile.
FieldCipher sessionCipher() { return FieldCipher(Session::instance().key()); }

// The columns credentialAt reads, in its order.
const QString credentialColumns = QStringLiteral("data_id, username, password, url, description, fav");

Credential credentialAt(const Statement& row, const FieldCipher& cipher) {
    return {row.column(0), cipher.decryptUtf8(row.columnUtf8(1)), cipher.decryptUtf8(row.columnUtf8(2)),
            cipher.decryptUtf8(row.columnUtf8(3)), cipher.decryptUtf8(row.columnUtf8(4)), row.column(5)};
}

QStringList storedDataIds(Connection& connection, const QString& userName) {
    QStringList ids;
    Statement query(connection, sql::dataIdsOf);
    query.forEach({userName}, [&](const Statement& row) { ids << row.column(0); });
    return ids;
}

}  // namespace

std::vector<StoredFolder> readFolders(const QString& userName) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    // Depth compared as a whole number, so that 10 follows 9; rowid keeps
    // rows of equal depth in stored order.
    Statement query(connection, QStringLiteral("SELECT folder_id, parent_id, child_index, color, name FROM folders "
                                               "WHERE user_id = ? ORDER BY CAST(child_index AS INTEGER), rowid"));
    std::vector<StoredFolder> folders;
    query.forEach({userName}, [&](const Statement& row) {
        folders.push_back({row.column(0), row.column(1), row.column(2), row.column(3),
                           cipher.decryptUtf8(row.columnUtf8(4))});
    });
    return folders;
}

std::vector<StoredKey> readKeys(const QString& userName) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Statement query(connection,
                    QStringLiteral("SELECT key_id, parent_id, name FROM keys WHERE user_id = ? ORDER BY rowid"));
    std::vector<StoredKey> keys;
    query.forEach({userName}, [&](const Statement& row) {
        keys.push_back({row.column(0), row.column(1), cipher.decryptUtf8(row.columnUtf8(2))});
    });
    return keys;
}

std::vector<Credential> readCredentials(const QString& userName, const QString& keyId,
                                        const RowProgress& progress) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT ") + credentialColumns +
                                    QStringLiteral(" FROM data WHERE user_id = ? AND parent_id = ? ORDER BY rowid"));
    std::vector<Credential> credentials;
    query.forEach({userName, keyId}, [&](const Statement& row) {
        credentials.push_back(credentialAt(row, cipher));
        reportRow(progress);
    });
    return credentials;
}

void rewriteTree(const QString& userName, const std::vector<TreeRow>& rows, const QStringList& removedKeyIds) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    connection.execute(sql::deleteFoldersOf, {userName});
    connection.execute(sql::deleteKeysOf, {userName});

    detail::removeEntriesOf(connection, userName, removedKeyIds);

    Statement addFolder(connection, sql::insertFolder);
    Statement addKey(connection, sql::insertKey);
    const QByteArray user = userName.toUtf8();
    for (const TreeRow& row : rows) {
        const QByteArray name = cipher.encryptToAscii(row.name);
        if (row.isKey)
            addKey.runUtf8({user, row.id.toUtf8(), row.parentId.toUtf8(), name});
        else
            addFolder.runUtf8(
                {row.id.toUtf8(), row.parentId.toUtf8(), row.depth.toUtf8(), user, row.colour.toUtf8(), name});
    }
    transaction.commit();
}

void moveFolderTree(const QString& userName, const QString& folderId, const QString& parentId,
                    const std::vector<FolderDepth>& depths) {
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE folders SET parent_id = ? WHERE user_id = ? AND folder_id = ?"),
                       {parentId, userName, folderId});
    QStringList ids, newDepths;
    for (const FolderDepth& entry : depths) {
        ids << entry.folderId;
        newDepths << entry.depth;
    }
    detail::fillIdTable(connection, QStringLiteral("moved_folders"), ids, newDepths);
    connection.execute(QStringLiteral("UPDATE folders SET child_index = (SELECT value FROM temp.moved_folders "
                                      "WHERE id = folders.folder_id) WHERE user_id = ? AND folder_id IN "
                                      "(SELECT id FROM temp.moved_folders)"),
                       {userName});
    transaction.commit();
}

QStringList insertEntries(const QString& userName, const QString& keyId, const std::vector<Credential>& entries,
                          const RowProgress& progress) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    detail::FreeIds freeIds(storedDataIds(connection, userName), int(entries.size()));

    Statement insert(connection, sql::insertEntry);
    QStringList ids;
    ids.reserve(qsizetype(entries.size()));
    const QByteArray user = userName.toUtf8();
    const QByteArray parent = keyId.toUtf8();
    const QByteArray notFavourite = sql::notFavourite.toUtf8();
    for (const Credential& entry : entries) {
        const int id = freeIds.take();
        // Column order as in sql::insertEntry.
        insert.runUtf8({QByteArray::number(id), parent, user, cipher.encryptToAscii(entry.user),
                        cipher.encryptToAscii(entry.password), cipher.encryptToAscii(entry.url),
                        cipher.encryptToAscii(entry.description), notFavourite});
        ids << QString::number(id);
        reportRow(progress);
    }
    transaction.commit();
    return ids;
}

}  // namespace store
