#pragma once

#include "RowProgress.h"
#include "StoredRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Operations that read or write many rows: each runs on one connection and,
// when it writes, inside one transaction, so that it is all or nothing.
namespace store {

// Folders ordered by depth compared as whole numbers (stable), then keys in
// stored order; names deciphered under the session key.
std::vector<StoredFolder> readFolders(const QString& userName);
std::vector<StoredKey> readKeys(const QString& userName);

// Credentials of one key file in stored order, deciphered.
std::vector<Credential> readCredentials(const QString& userName, const QString& keyId,
                                        const RowProgress& progress = {});
// The same, each handed to `take` as soon as it is deciphered: a caller that
// keeps them in a shape of its own never holds a second copy of a large key
// file.
void forEachCredential(const QString& userName, const QString& keyId,
                       const std::function<void(Credential&&)>& take);

// Replaces every folders and keys row of the account by `rows` and removes the
// credentials of the key files named in `removedKeyIds`.
void rewriteTree(const QString& userName, const std::vector<TreeRow>& rows,
                 const QStringList& removedKeyIds = {});

// Moves one folder under `parentId` and sets the depth of every folder listed
// in `depths`: the moved folder itself and every folder below it.
struct FolderDepth {
    QString folderId;
    QString depth;
};
void moveFolderTree(const QString& userName, const QString& folderId, const QString& parentId,
                    const std::vector<FolderDepth>& depths);

// Inserts credentials into a key file with fresh ids, each the smallest one
// still free, and never as favourites; returns the ids given, in order.
QStringList insertEntries(const QString& userName, const QString& keyId,
                          const std::vector<Credential>& entries, const RowProgress& progress = {});

// New folders, key files and credentials stored together by an import. A new
// folder or key file lies in a stored folder (`parentId`, "-1" at the root
// level) or, when `newParent` is set, in a new folder listed before it; a
// credential goes into a stored key file (`keyId`) or a new one.
struct ImportBatch {
    struct Folder {
        QString name;
        int newParent = -1;
        QString parentId;
        QString depth;
    };
    struct KeyFile {
        QString name;
        int newParent = -1;
        QString parentId;
    };
    struct Entry {
        int newKeyFile = -1;
        QString keyId;
        Credential credential;  // its id is not used; fav "1" or "0"
    };
    std::vector<Folder> folders;
    std::vector<KeyFile> keyFiles;
    std::vector<Entry> entries;
};

// The ids given, in the order of the batch's lists.
struct ImportedIds {
    QStringList folderIds, keyIds, dataIds;
};

// Stores the whole batch in one transaction, or nothing of it. Every id is
// the smallest one still free in its table, as nextFreeId gives them one
// after the other; rows are written as insertFolder, insertKey and
// insertEntry write them (new folders "Normal"), favourites flagged.
ImportedIds storeImport(const QString& userName, const ImportBatch& batch, const RowProgress& progress = {});

// The credentials of these key files in stored order, by key file, on one
// connection; the others are not deciphered.
QHash<QString, std::vector<Credential>> readCredentialsOfKeyFiles(const QString& userName, const QSet<QString>& keyIds);

}  // namespace store
