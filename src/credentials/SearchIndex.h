#pragma once

#include "store/AccountCredentials.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace core {
class SearchRule;
}  // namespace core

namespace credentials {

// Every credential of the signed-in account, deciphered once and held in
// memory for searching. It is kept in step by the commands that change the
// store, and wiped when the session ends. No widgets: the benchmark and the
// tests drive it alone.
class SearchIndex {
public:
    struct Entry {
        store::KeyedCredential credential;
        // The searched fields, folded once (core::SearchRule): never the password.
        QString searchable;
    };

    SearchIndex() = default;
    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    bool loaded() const { return loaded_; }
    void load(std::vector<store::KeyedCredential> rows);
    // Overwrites every text with zeros, then forgets the rows.
    void wipe();

    // Rows the rule finds, in stored order. Pointers stay valid until the
    // next change.
    std::vector<const Entry*> matching(const core::SearchRule& rule) const;
    std::vector<const Entry*> favourites() const;
    const Entry* find(const QString& dataId) const;
    int size() const { return int(entries_.size()); }

    // Changes made to the store, repeated here; no-ops until loaded.
    void add(const QString& keyId, const store::Credential& credential);
    void update(const QString& dataId, const QString& user, const QString& password, const QString& url,
                const QString& description);
    void setFavourite(const QString& dataId, bool favourite);
    void remove(const QString& dataId);
    void removeKeyFiles(const QStringList& keyIds);

private:
    Entry* findMutable(const QString& dataId);
    static Entry makeEntry(store::KeyedCredential credential);

    std::vector<Entry> entries_;
    bool loaded_ = false;
};

}  // namespace credentials
