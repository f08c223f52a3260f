#pragma once

#include "store/AccountCredentials.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace credentials {

// Every credential of the signed-in account, deciphered once and held in
// memory for searching. It is kept in step by the commands that change the
// store, and wiped when the session ends. No widgets: the benchmark and the
// tests drive it alone.
class CredentialSearch {
public:
    struct Entry {
        store::KeyedCredential credential;
        // User name, address and description, case-folded, between separators
        // that no search text can span: never the password.
        QString searchable;
    };

    CredentialSearch() = default;
    ~CredentialSearch();
    CredentialSearch(const CredentialSearch&) = delete;
    CredentialSearch& operator=(const CredentialSearch&) = delete;

    bool loaded() const { return loaded_; }
    void load(std::vector<store::KeyedCredential> rows);
    // Overwrites every text with zeros, then forgets the rows.
    void wipe();

    // Rows whose user name, address or description holds `text`, ignoring
    // case, in stored order. Pointers stay valid until the next change.
    std::vector<const Entry*> matching(const QString& text) const;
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
    static QString searchableText(const store::Credential& credential);

    std::vector<Entry> entries_;
    bool loaded_ = false;
};

}  // namespace credentials
