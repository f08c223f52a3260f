#pragma once

#include "BenchData.h"

#include <QAbstractTableModel>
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
// The same for a list of credentials in four columns, as the list was made
// before it had a model: one item per row.
void fillList(QTreeWidget& view, const std::vector<store::Credential>& rows, const QIcon& icon);

// The least a model for a view of credentials is: the rows in a vector, four
// columns of text, a picture in the first, nothing made per row.
class BareCredentialModel : public QAbstractTableModel {
public:
    explicit BareCredentialModel(const QIcon& icon) : icon_(icon) {}
    void setRows(std::vector<store::Credential> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<store::Credential> rows_;
    QIcon icon_;
};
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
