#pragma once

#include "store/ExchangeFile.h"
#include "store/StoredRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace bench {

// One account in a database of its own, made for a size N:
// - a key file (id 0) holding N credentials;
// - a tree of N nodes: N/2 folders, eight to a parent, and N/2 key files
//   spread over them;
// - a snapshot of the database with one more root folder that holds N/10
//   key files of one credential each, for the folder-tree deletion.
class Dataset {
public:
    explicit Dataset(int n);
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Points the store and the session at this dataset.
    void activate() const;
    // Puts back the database as it was made, with the doomed folder tree.
    void restoreWithDoomedTree() const;
    // Puts back the database as it was made, without it.
    void restoreBase() const;

    int n() const { return n_; }
    QString folder() const;  // with its trailing separator
    QString databasePath() const;
    QString scratchFile(const QString& name) const;

    QString user = QStringLiteral("bench");
    QString password = QStringLiteral("correct horse battery");
    QString key;                                           // session key
    QString listedKeyId = QStringLiteral("0");             // the key file of N credentials
    QString importKeyId = QStringLiteral("999999");        // where imports land
    std::vector<store::TreeRow> tree;                      // N nodes, in write-back order
    std::vector<store::Credential> credentials;            // N, as stored in key file 0
    std::vector<store::ExchangeRecord> records;            // the same N, as exported
    QByteArray exchangeBytes;                              // exchangeFileText(records), narrowed
    QStringList doomedKeyIds;                              // N/10 key files under the doomed folder
    QStringList dataIds;                                   // every data_id of the account

private:
    void build();
    int n_;
    QTemporaryDir dir_;
};

// The dataset of size n, made on first use and kept for the whole run.
Dataset& dataset(int n);

}  // namespace bench
