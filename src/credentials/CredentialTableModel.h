#pragma once

#include "credentials/CredentialRow.h"

#include <QAbstractTableModel>
#include <vector>

// The credential list's rows: a key file's credentials, search results or
// favourites, deciphered, in one vector. Commands change a row in place and
// the view repaints that row alone; nothing is rebuilt after one edit. It
// also knows which password mask each row shows.
class CredentialTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CredentialTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const credentials::CredentialRow& row(int position) const { return rows_[size_t(position)]; }
    int size() const { return int(rows_.size()); }
    // The position of the credential with this id, or -1.
    int positionOf(const QString& dataId) const;

    // Replaces every row; rows made while passwords are hidden show the
    // seven-asterisk mask.
    void replaceRows(std::vector<credentials::CredentialRow> rows);
    void appendRows(std::vector<credentials::CredentialRow> rows);
    void clear();
    // `positions` in any order.
    void removeRowsAt(std::vector<int> positions);

    void setFields(int position, const store::EntryFields& fields);
    void setUser(int position, const QString& user);
    // A password edited while passwords are hidden shows six asterisks.
    void setPassword(int position, const QString& password);
    void setUrl(int position, const QString& url);
    void setDescription(int position, const QString& description);
    void setFavourite(int position, bool favourite);

    bool passwordsHidden() const { return passwordsHidden_; }
    // Every row shows six asterisks, or its plain password.
    void setPasswordsHidden(bool hidden);

    // Search results show the key file of each row in one more column.
    bool showsKeyFileColumn() const { return showKeyFile_; }
    void setShowsKeyFileColumn(bool shown);

    // What the Password column shows for a row.
    static QString shownPassword(const credentials::CredentialRow& row);
    // The description on one line, each line break marked by a pilcrow.
    static QString oneLine(const QString& description);

private:
    void markNewRows(std::vector<credentials::CredentialRow>& rows) const;
    void rowChanged(int position, int firstColumn, int lastColumn);

    std::vector<credentials::CredentialRow> rows_;
    bool passwordsHidden_ = true;
    bool showKeyFile_ = false;
};
