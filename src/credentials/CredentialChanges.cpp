/*
 * Each method writes to the store first and then repeats the same change in the shared search
 * index. add, update, remove and import then emit changed with the ids concerned, while
 * setFavourite emits nothing. The index is held by reference and must outlive this object.
 */
#include "credentials/CredentialChanges.h"

#include "credentials/SearchIndex.h"
#include "store/BulkOps.h"

CredentialChanges::CredentialChanges(credentials::SearchIndex& index, QObject* parent)
    : QObject(parent), index_(index) {}

QString CredentialChanges::add(const QString& userName, const QString& keyId, const store::EntryFields& fields) {
    const QString dataId = store::addEntry(userName, keyId, fields);
    // The new credential enters the index under the id the store returned, with "0" as its last
    // field, the same text setFavourite writes for "not a favourite".
    index_.add(keyId, {dataId, fields.user, fields.password, fields.url, fields.description, QStringLiteral("0")});
    emit changed({dataId});
    return dataId;
}

void CredentialChanges::update(const QString& userName, const QString& dataId, const store::EntryFields& fields) {
    store::updateEntry(userName, dataId, fields);
    index_.update(dataId, fields.user, fields.password, fields.url, fields.description);
    emit changed({dataId});
}

void CredentialChanges::setFavourite(const QString& userName, const QString& dataId, bool favourite) {
    // The store keeps the flag as the text "1" or "0".
    store::setEntryFavourite(userName, dataId, favourite ? QStringLiteral("1") : QStringLiteral("0"));
    index_.setFavourite(dataId, favourite);
}

void CredentialChanges::remove(const QString& userName, const QStringList& dataIds) {
    // Credentials are deleted one at a time, but changed is emitted once, with every id, after the
    // loop.
    for (const QString& dataId : dataIds) {
        store::deleteEntry(userName, dataId);
        index_.remove(dataId);
    }
    emit changed(dataIds);
}

QStringList CredentialChanges::import(const QString& userName, const QString& keyId,
                                      const std::vector<store::Credential>& entries,
                                      const store::RowProgress& progress) {
    const QStringList ids = store::insertEntries(userName, keyId, entries, progress);
    // The i-th returned id is given to the i-th entry, so ids must match entries position by
    // position. Each entry is copied, which leaves the caller's vector as it was.
    for (size_t i = 0; i < entries.size(); ++i) {
        store::Credential stored = entries[i];
        stored.id = ids.at(qsizetype(i));
        index_.add(keyId, stored);
    }
    emit changed(ids);
    return ids;
}
