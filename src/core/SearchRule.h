#pragma once

#include <QString>
#include <QStringMatcher>

namespace core {

// The one rule by which the window's search field and `keyfold-cli search`
// find credentials: a credential is found when its user name, web address
// or description holds the typed text, letter case aside. The password is
// never searched, nor the name of the key file.
class SearchRule {
public:
    // The credential's searched fields, case-folded and joined by a
    // separator that no search text may hold, so that a match never runs
    // from the end of one field into the next. Made once per credential by
    // a caller that searches the same rows again and again.
    static QString searchableText(const QString& user, const QString& url, const QString& description);

    explicit SearchRule(const QString& text);

    // An empty text, or one holding the separator, finds nothing.
    bool findsNothing() const { return needle_.isEmpty(); }
    // In the text made by searchableText().
    bool findsIn(const QString& searchableText) const;
    bool finds(const QString& user, const QString& url, const QString& description) const;

private:
    QString needle_;
    // Made once per typed text: it skips along each credential's text
    // instead of comparing at every position, which a hundred thousand
    // credentials per keystroke notice.
    QStringMatcher matcher_;
};

}  // namespace core
