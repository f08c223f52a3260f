/*
 * Searches a credential by folding its user name, address and description into one case-folded
 * text split by a separator, then scanning it with a matcher made once from the folded search
 * text.
 */
#include "core/SearchRule.h"

namespace core {

namespace {
constexpr QChar fieldSeparator = QChar(u'\u001F');
}  // namespace

QString SearchRule::searchableText(const QString& user, const QString& url, const QString& description) {
    return (user + fieldSeparator + url + fieldSeparator + description).toCaseFolded();
}

SearchRule::SearchRule(const QString& text) {
    // A text holding the separator keeps needle_ empty, so findsNothing() is true and no match can
    // span two fields.
    if (text.contains(fieldSeparator)) return;
    needle_ = text.toCaseFolded();
    matcher_.setPattern(needle_);
}

bool SearchRule::findsIn(const QString& searchableText) const {
    return !findsNothing() && matcher_.indexIn(searchableText) >= 0;
}

bool SearchRule::finds(const QString& user, const QString& url, const QString& description) const {
    return findsIn(searchableText(user, url, description));
}

}  // namespace core
