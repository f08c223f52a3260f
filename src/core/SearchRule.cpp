#include "core/SearchRule.h"

namespace core {

namespace {
constexpr QChar fieldSeparator = QChar(u'\u001F');
}  // namespace

QString SearchRule::searchableText(const QString& user, const QString& url, const QString& description) {
    return (user + fieldSeparator + url + fieldSeparator + description).toCaseFolded();
}

SearchRule::SearchRule(const QString& text) {
    if (!text.contains(fieldSeparator)) needle_ = text.toCaseFolded();
}

bool SearchRule::findsIn(const QString& searchableText) const {
    return !findsNothing() && searchableText.contains(needle_);
}

bool SearchRule::finds(const QString& user, const QString& url, const QString& description) const {
    return findsIn(searchableText(user, url, description));
}

}  // namespace core
