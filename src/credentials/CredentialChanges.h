#pragma once

#include "store/StoreOps.h"
#include "store/StoredRows.h"
#include "store/RowProgress.h"

#include <QObject>
#include <QStringList>
#include <vector>

namespace credentials {
class SearchIndex;
}  // namespace credentials

// Every change the list's commands make to credentials goes through here:
// written to the store, one operation per credential, and repeated in the
// search index so that the next search finds the credentials as they now are.
class CredentialChanges : public QObject {
    Q_OBJECT
public:
    CredentialChanges(credentials::SearchIndex& index, QObject* parent);

    // Returns the new credential's id.
    QString add(const QString& userName, const QString& keyId, const store::EntryFields& fields);
    void update(const QString& userName, const QString& dataId, const store::EntryFields& fields);
    void setFavourite(const QString& userName, const QString& dataId, bool favourite);
    void remove(const QString& userName, const QStringList& dataIds);
    // All in one transaction; returns the ids given, in order.
    QStringList import(const QString& userName, const QString& keyId, const std::vector<store::Credential>& entries,
                       const store::RowProgress& progress);

signals:
    // These credentials were added, changed or deleted; a favourite flag is
    // not a change of what they hold.
    void changed(const QStringList& dataIds);

private:
    credentials::SearchIndex& index_;
};
