/*
 * Keeps the account's deciphered credentials in one vector, each with a folded search text, and
 * overwrites every text with zeros before a row is dropped. load replaces the whole contents and
 * marks the index loaded. matching and favourites scan in stored order and return pointers into
 * the vector. The change methods keep rows in step with the store; add does nothing until a load.
 */
#include "credentials/SearchIndex.h"

#include "core/SearchRule.h"

#include <algorithm>

namespace credentials {

namespace {

void wipeText(QString& text) {
    text.fill(QChar(u'\0'));
    text.clear();
}

// The folded search text is wiped too, since it holds the user name, address and description.
void wipeEntry(SearchIndex::Entry& entry) {
    store::Credential& c = entry.credential.entry;
    for (QString* text : {&c.id, &c.user, &c.password, &c.url, &c.description, &c.fav, &entry.credential.keyId,
                          &entry.searchable})
        wipeText(*text);
}

const QString favouriteFlag = QStringLiteral("1");

}  // namespace

SearchIndex::~SearchIndex() { wipe(); }

SearchIndex::Entry SearchIndex::makeEntry(store::KeyedCredential credential) {
    const store::Credential& c = credential.entry;
    QString searchable = core::SearchRule::searchableText(c.user, c.url, c.description);
    return {std::move(credential), std::move(searchable)};
}

void SearchIndex::load(std::vector<store::KeyedCredential> rows) {
    // Wiping first makes a second load replace the rows rather than add to them, without leaving
    // the old texts behind.
    wipe();
    entries_.reserve(rows.size());
    for (store::KeyedCredential& row : rows) entries_.push_back(makeEntry(std::move(row)));
    loaded_ = true;
}

void SearchIndex::wipe() {
    for (Entry& entry : entries_) wipeEntry(entry);
    entries_.clear();
    entries_.shrink_to_fit();
    loaded_ = false;
}

std::vector<const SearchIndex::Entry*> SearchIndex::matching(const core::SearchRule& rule) const {
    std::vector<const Entry*> result;
    // A rule that finds nothing returns an empty list without scanning.
    if (rule.findsNothing()) return result;
    for (const Entry& entry : entries_)
        if (rule.findsIn(entry.searchable)) result.push_back(&entry);
    return result;
}

std::vector<const SearchIndex::Entry*> SearchIndex::favourites() const {
    std::vector<const Entry*> result;
    for (const Entry& entry : entries_)
        if (entry.credential.entry.isFavourite()) result.push_back(&entry);
    return result;
}

const SearchIndex::Entry* SearchIndex::find(const QString& dataId) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.credential.entry.id == dataId; });
    return it == entries_.end() ? nullptr : &*it;
}

SearchIndex::Entry* SearchIndex::findMutable(const QString& dataId) {
    // The cast only removes the const that std::as_const added to reach the shared lookup.
    return const_cast<Entry*>(std::as_const(*this).find(dataId));
}

void SearchIndex::add(const QString& keyId, const store::Credential& credential) {
    // A row added before loading would be wiped by the load that builds the index, so it is not
    // kept.
    if (!loaded_) return;
    entries_.push_back(makeEntry({credential, keyId}));
}

void SearchIndex::update(const QString& dataId, const QString& user, const QString& password, const QString& url,
                         const QString& description) {
    Entry* entry = findMutable(dataId);
    // An unknown id is ignored. Otherwise the folded text is rebuilt because user, address or
    // description may have changed.
    if (!entry) return;
    store::Credential& c = entry->credential.entry;
    c.user = user;
    c.password = password;
    c.url = url;
    c.description = description;
    entry->searchable = core::SearchRule::searchableText(c.user, c.url, c.description);
}

void SearchIndex::setFavourite(const QString& dataId, bool favourite) {
    if (Entry* entry = findMutable(dataId))
        entry->credential.entry.fav = favourite ? favouriteFlag : QStringLiteral("0");
}

void SearchIndex::remove(const QString& dataId) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.credential.entry.id == dataId; });
    if (it == entries_.end()) return;
    wipeEntry(*it);
    // Erasing shifts the later rows, so pointers taken from matching, favourites or find are stale
    // afterwards.
    entries_.erase(it);
}

void SearchIndex::removeKeyFiles(const QStringList& keyIds) {
    // stable_partition keeps the remaining rows in stored order and gathers the removed key files'
    // rows at the end. There they are wiped, then erased in one call.
    const auto gone = std::stable_partition(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !keyIds.contains(e.credential.keyId);
    });
    for (auto it = gone; it != entries_.end(); ++it) wipeEntry(*it);
    entries_.erase(gone, entries_.end());
}

}  // namespace credentials
