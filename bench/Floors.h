#pragma once

#include "BenchData.h"

#include <QIcon>
#include <QString>
#include <QTreeWidget>
#include <QStringList>
#include <vector>

// The least work each measured operation's result needs on this machine:
// raw SQLite on one connection, one transaction for writes, one prepared
// statement per kind of row, and a minimal field cipher and digest of their
// own (FloorCipher.h): no code of the program. Each yields the same rows or
// file as the operation it stands beside, which checkStoreFloors verifies.
namespace bench::floor {

bool signIn(const Dataset& d);
struct TreeRows {
    std::vector<store::StoredFolder> folders;
    std::vector<store::StoredKey> keys;
};
TreeRows readTree(const Dataset& d);
// The least a tree view needs for the same nodes: one item per row, placed
// under its parent found by id in a hash, labels and pictures set.
void fillTree(QTreeWidget& view, const TreeRows& rows, const QIcon& folderIcon, const QIcon& keyIcon);
// The same for a list of credentials in four columns.
void fillList(QTreeWidget& view, const std::vector<store::Credential>& rows, const QIcon& icon);
std::vector<store::Credential> readCredentials(const Dataset& d, const QString& keyId);
void rewriteTree(const Dataset& d, const std::vector<store::TreeRow>& rows, const QStringList& removedKeyIds);
void exportFile(const QString& path, const std::vector<store::ExchangeRecord>& records);
size_t importFile(const Dataset& d, const QByteArray& fileBytes, const QString& keyId);
int nextFreeDataId(const Dataset& d);
// Rewrites the password hash and re-enciphers every name and field from
// `oldKey` to `newKey`, each row updated by its rowid.
void rekey(const Dataset& d, const QString& oldKey, const QString& newPassword, const QString& newKey);
// Where each tree row goes: the index of its parent among the placed rows.
std::vector<int> planTree(const TreeRows& rows);

}  // namespace bench::floor
