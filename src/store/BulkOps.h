#pragma once

#include "RowProgress.h"
#include "StoredRows.h"

#include <QHash>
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

}  // namespace store
