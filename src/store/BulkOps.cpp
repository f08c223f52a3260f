/*
 * Reads and writes an account's folders, key files and credentials in bulk. Each call opens its
 * own connection with detail::openStore() and builds one FieldCipher from the session key, which
 * then deciphers or enciphers every name and field it touches. Readers run one query and map each
 * row through Statement::forEach. Writers open a Transaction, run prepared inserts or updates row
 * by row and commit at the end; an exception before commit leaves the Transaction destructor to
 * roll back. storeImport writes folders, then key files, then credentials, so that each later list
 * can refer to ids given out earlier in the same call.
 */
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

// `first`: the column where they begin.
Credential credentialAt(const Statement& row, const FieldCipher& cipher, int first = 0) {
    // Reads six columns starting at `first`: the id and fav come back as stored and the four text
    // fields are deciphered. readCredentialsOfKeyFiles passes 1 because its column 0 is parent_id,
    // so the credential spans columns 1 to 6.
    return {row.column(first), cipher.decryptUtf8(row.columnUtf8(first + 1)),
            cipher.decryptUtf8(row.columnUtf8(first + 2)), cipher.decryptUtf8(row.columnUtf8(first + 3)),
            cipher.decryptUtf8(row.columnUtf8(first + 4)), row.column(first + 5)};
}

// `idsOf` is one of the fixed id queries of sql::.
QStringList storedIds(Connection& connection, const QString& idsOf, const QString& userName) {
    // Collects column 0 of every row the query returns for this user. These are the ids already
    // taken, which seed a FreeIds.
    QStringList ids;
    Statement query(connection, idsOf);
    query.forEach({userName}, [&](const Statement& row) { ids << row.column(0); });
    return ids;
}

// Writes credentials on a connection inside its transaction, each with the
// smallest data id still free.
class EntryWriter {
public:
    // Members are initialised in declaration order, so the cipher exists before the statement. The
    // data ids are read on the caller's connection, inside its open transaction, so they match the
    // table the inserts will write to.
    EntryWriter(Connection& connection, const QString& userName, std::size_t wanted)
        : cipher_(sessionCipher()),
          freeIds_(storedIds(connection, sql::dataIdsOf, userName), int(wanted)),
          insert_(connection, sql::insertEntry),
          user_(userName.toUtf8()) {}

    QString write(const QByteArray& keyId, const Credential& entry, const QByteArray& favourite) {
        // Each call takes one id from FreeIds. Calling it more often than `wanted` goes beyond
        // what the constructor asked for.
        const QByteArray id = QByteArray::number(freeIds_.take());
        // Column order as in sql::insertEntry.
        insert_.runUtf8({id, keyId, user_, cipher_.encryptToAscii(entry.user), cipher_.encryptToAscii(entry.password),
                         cipher_.encryptToAscii(entry.url), cipher_.encryptToAscii(entry.description), favourite});
        // The id text came from QByteArray::number, which gives only digits, so reading it back as
        // Latin-1 is exact.
        return QString::fromLatin1(id);
    }

private:
    const FieldCipher cipher_;
    detail::FreeIds freeIds_;
    Statement insert_;
    // The user name is converted to UTF-8 once here and bound to every insert.
    QByteArray user_;
};

}  // namespace

std::vector<StoredFolder> readFolders(const QString& userName) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    // Depth compared as a whole number, so that 10 follows 9; rowid keeps
    // rows of equal depth in stored order.
    Statement query(connection, QStringLiteral("SELECT folder_id, parent_id, child_index, color, name FROM folders "
                                               "WHERE user_id = ? ORDER BY CAST(child_index AS INTEGER), rowid"));
    std::vector<StoredFolder> folders;
    // Only the name is deciphered; ids, depth and colour stay as stored text.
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
        // Rows come back in insertion (rowid) order, and only the name is enciphered.
        keys.push_back({row.column(0), row.column(1), cipher.decryptUtf8(row.columnUtf8(2))});
    });
    return keys;
}

void forEachCredential(const QString& userName, const QString& keyId,
                       const std::function<void(Credential&&)>& take) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT ") + credentialColumns +
                                    QStringLiteral(" FROM data WHERE user_id = ? AND parent_id = ? ORDER BY rowid"));
    // Each row is deciphered and handed to `take` before the next row is stepped. An exception
    // from `take` or from deciphering ends the query with nothing written.
    query.forEach({userName, keyId}, [&](const Statement& row) { take(credentialAt(row, cipher)); });
}

std::vector<Credential> readCredentials(const QString& userName, const QString& keyId,
                                        const RowProgress& progress) {
    std::vector<Credential> credentials;
    forEachCredential(userName, keyId, [&](Credential&& credential) {
        credentials.push_back(std::move(credential));
        // Progress is reported once per credential, after it has been stored in the vector.
        reportRow(progress);
    });
    return credentials;
}

void rewriteTree(const QString& userName, const std::vector<TreeRow>& rows, const QStringList& removedKeyIds) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    // Every folder and key row of the account is deleted before any is inserted, inside the same
    // transaction. If anything throws before commit, the old tree comes back on rollback.
    connection.execute(sql::deleteFoldersOf, {userName});
    connection.execute(sql::deleteKeysOf, {userName});

    detail::removeEntriesOf(connection, userName, removedKeyIds);

    Statement addFolder(connection, sql::insertFolder);
    Statement addKey(connection, sql::insertKey);
    const QByteArray user = userName.toUtf8();
    for (const TreeRow& row : rows) {
        const QByteArray name = cipher.encryptToAscii(row.name);
        // The two inserts take their parameters in different orders. Key rows bind user, id,
        // parent, name; folder rows bind id, parent, depth, user, colour, name.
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
    // Only the moved folder's parent changes; its descendants keep their parents and get only new
    // depths.
    connection.execute(QStringLiteral("UPDATE folders SET parent_id = ? WHERE user_id = ? AND folder_id = ?"),
                       {parentId, userName, folderId});
    QStringList ids, newDepths;
    for (const FolderDepth& entry : depths) {
        ids << entry.folderId;
        newDepths << entry.depth;
    }
    // The ids and depths go into a temporary table as pairs, so that one UPDATE can set them all.
    detail::fillIdTable(connection, QStringLiteral("moved_folders"), ids, newDepths);
    // The IN filter limits the update to listed folders; without it, the subquery would set
    // child_index to NULL for every other folder. Example: depths {A:"2", B:"3"} set A to "2" and
    // B to "3" and leave the rest unchanged.
    connection.execute(QStringLiteral("UPDATE folders SET child_index = (SELECT value FROM temp.moved_folders "
                                      "WHERE id = folders.folder_id) WHERE user_id = ? AND folder_id IN "
                                      "(SELECT id FROM temp.moved_folders)"),
                       {userName});
    transaction.commit();
}

QStringList insertEntries(const QString& userName, const QString& keyId, const std::vector<Credential>& entries,
                          const RowProgress& progress) {
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    // The writer reads the stored data ids inside this transaction, before any insert.
    EntryWriter writer(connection, userName, entries.size());
    QStringList ids;
    ids.reserve(qsizetype(entries.size()));
    const QByteArray parent = keyId.toUtf8();
    // No inserted entry is ever a favourite, whatever its own fav says.
    const QByteArray notFavourite = sql::notFavourite.toUtf8();
    for (const Credential& entry : entries) {
        ids << writer.write(parent, entry, notFavourite);
        reportRow(progress);
    }
    transaction.commit();
    return ids;
}

ImportedIds storeImport(const QString& userName, const ImportBatch& batch, const RowProgress& progress) {
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Transaction transaction(connection);
    ImportedIds ids;
    const QByteArray user = userName.toUtf8();
    // A newParent of 0 or more indexes ids already given in this call. Example: with folders
    // [A(-1, "-1"), B(0)], A is stored under "-1" and B under A's new id. An index must point to
    // an earlier element, because later ids are not yet in newIds.
    const auto parentOf = [](int newParent, const QString& parentId, const QStringList& newIds) {
        return (newParent >= 0 ? newIds.at(newParent) : parentId).toUtf8();
    };

    // Folder ids are drawn from stored folder ids, separately from key and data ids, and only as
    // many are asked for as the batch has folders.
    detail::FreeIds folderIds(storedIds(connection, sql::folderIdsOf, userName), int(batch.folders.size()));
    Statement addFolder(connection, sql::insertFolder);
    // Every imported folder gets the same colour, whatever colour it had at its source.
    const QByteArray colour = sql::normalColour.toUtf8();
    for (const ImportBatch::Folder& folder : batch.folders) {
        const QByteArray id = QByteArray::number(folderIds.take());
        addFolder.runUtf8({id, parentOf(folder.newParent, folder.parentId, ids.folderIds), folder.depth.toUtf8(), user,
                           colour, cipher.encryptToAscii(folder.name)});
        ids.folderIds << QString::fromLatin1(id);
    }

    // Key ids are reserved only after all folders are written, and they are independent of folder
    // ids.
    detail::FreeIds keyIds(storedIds(connection, sql::keyIdsOf, userName), int(batch.keyFiles.size()));
    Statement addKey(connection, sql::insertKey);
    for (const ImportBatch::KeyFile& keyFile : batch.keyFiles) {
        const QByteArray id = QByteArray::number(keyIds.take());
        addKey.runUtf8({user, id, parentOf(keyFile.newParent, keyFile.parentId, ids.folderIds),
                        cipher.encryptToAscii(keyFile.name)});
        ids.keyIds << QString::fromLatin1(id);
    }

    EntryWriter writer(connection, userName, batch.entries.size());
    ids.dataIds.reserve(qsizetype(batch.entries.size()));
    const QByteArray favourite = sql::favourite.toUtf8(), notFavourite = sql::notFavourite.toUtf8();
    for (const ImportBatch::Entry& entry : batch.entries) {
        // newKeyFile indexes keys given earlier in this call; otherwise the stored keyId is used.
        const QByteArray keyId = parentOf(entry.newKeyFile, entry.keyId, ids.keyIds);
        // Only a fav equal to sql::favourite is kept; any other value is written as not a
        // favourite.
        ids.dataIds << writer.write(keyId, entry.credential,
                                    entry.credential.fav == sql::favourite ? favourite : notFavourite);
        reportRow(progress);
    }
    transaction.commit();
    return ids;
}

QHash<QString, std::vector<Credential>> readCredentialsOfKeyFiles(const QString& userName, const QSet<QString>& keyIds) {
    QHash<QString, std::vector<Credential>> byKeyFile;
    // An empty set returns at once, without opening the store.
    if (keyIds.isEmpty()) return byKeyFile;
    const FieldCipher cipher = sessionCipher();
    Connection connection = detail::openStore();
    Statement query(connection, QStringLiteral("SELECT parent_id, ") + credentialColumns +
                                    QStringLiteral(" FROM data WHERE user_id = ? ORDER BY rowid"));
    // One pass over all the account's credentials, filtered here rather than in SQL. Only rows
    // whose parent is in the set are deciphered. A key file with no credentials gets no entry in
    // the hash.
    query.forEach({userName}, [&](const Statement& row) {
        const QString keyId = row.column(0);
        if (!keyIds.contains(keyId)) return;
        byKeyFile[keyId].push_back(credentialAt(row, cipher, 1));
    });
    return byKeyFile;
}

}  // namespace store
