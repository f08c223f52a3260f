#include "credentials/CredentialSearch.h"

#include <algorithm>

namespace credentials {

namespace {

// Joins the fields; a search text holding it is refused, so a match never
// runs from the end of one field into the next.
constexpr QChar fieldSeparator = QChar(u'\u001F');

void wipeText(QString& text) {
    text.fill(QChar(u'\0'));
    text.clear();
}

void wipeEntry(CredentialSearch::Entry& entry) {
    store::Credential& c = entry.credential.entry;
    for (QString* text : {&c.id, &c.user, &c.password, &c.url, &c.description, &c.fav, &entry.credential.keyId,
                          &entry.searchable})
        wipeText(*text);
}

const QString favouriteFlag = QStringLiteral("1");

}  // namespace

CredentialSearch::~CredentialSearch() { wipe(); }

QString CredentialSearch::searchableText(const store::Credential& credential) {
    return (credential.user + fieldSeparator + credential.url + fieldSeparator + credential.description)
        .toCaseFolded();
}

void CredentialSearch::load(std::vector<store::KeyedCredential> rows) {
    wipe();
    entries_.reserve(rows.size());
    for (store::KeyedCredential& row : rows) {
        QString searchable = searchableText(row.entry);
        entries_.push_back({std::move(row), std::move(searchable)});
    }
    loaded_ = true;
}

void CredentialSearch::wipe() {
    for (Entry& entry : entries_) wipeEntry(entry);
    entries_.clear();
    entries_.shrink_to_fit();
    loaded_ = false;
}

std::vector<const CredentialSearch::Entry*> CredentialSearch::matching(const QString& text) const {
    std::vector<const Entry*> found;
    if (text.isEmpty() || text.contains(fieldSeparator)) return found;
    const QString needle = text.toCaseFolded();
    for (const Entry& entry : entries_)
        if (entry.searchable.contains(needle)) found.push_back(&entry);
    return found;
}

std::vector<const CredentialSearch::Entry*> CredentialSearch::favourites() const {
    std::vector<const Entry*> found;
    for (const Entry& entry : entries_)
        if (entry.credential.entry.fav == favouriteFlag) found.push_back(&entry);
    return found;
}

const CredentialSearch::Entry* CredentialSearch::find(const QString& dataId) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.credential.entry.id == dataId; });
    return it == entries_.end() ? nullptr : &*it;
}

CredentialSearch::Entry* CredentialSearch::findMutable(const QString& dataId) {
    return const_cast<Entry*>(std::as_const(*this).find(dataId));
}

void CredentialSearch::add(const QString& keyId, const store::Credential& credential) {
    if (!loaded_) return;
    entries_.push_back({{credential, keyId}, searchableText(credential)});
}

void CredentialSearch::update(const QString& dataId, const QString& user, const QString& password,
                              const QString& url, const QString& description) {
    Entry* entry = findMutable(dataId);
    if (!entry) return;
    store::Credential& c = entry->credential.entry;
    c.user = user;
    c.password = password;
    c.url = url;
    c.description = description;
    entry->searchable = searchableText(c);
}

void CredentialSearch::setFavourite(const QString& dataId, bool favourite) {
    if (Entry* entry = findMutable(dataId)) entry->credential.entry.fav = favourite ? favouriteFlag : QStringLiteral("0");
}

void CredentialSearch::remove(const QString& dataId) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.credential.entry.id == dataId; });
    if (it == entries_.end()) return;
    wipeEntry(*it);
    entries_.erase(it);
}

void CredentialSearch::removeKeyFiles(const QStringList& keyIds) {
    const auto gone = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !keyIds.contains(e.credential.keyId);
    });
    for (auto it = gone; it != entries_.end(); ++it) wipeEntry(*it);
    entries_.erase(gone, entries_.end());
}

}  // namespace credentials
