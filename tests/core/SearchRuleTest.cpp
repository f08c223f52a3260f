/*
 * Checks SearchRule, which is built from the typed text and asked whether a credential's user
 * name, address and description contain it. The first table fixes which fields are searched and
 * that case is ignored, accented letters included. The second probes the substring matcher on
 * inputs where a skipping search can miss or misfire.
 */
#include "core/SearchRule.h"
#include "support/core/TestRegistry.h"

#include <QTest>

using core::SearchRule;

// The rule the window's search and keyfold-cli share.
class SearchRuleTest : public QObject {
    Q_OBJECT

private slots:
    // The password is not among finds' arguments, so "hunter" never matches. A match may not run
    // from one field into the next ("...com" + "Personal"), and both the U+001F character and
    // empty text find nothing.
    void findsTheSearchedFieldsOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // The credential: "Alice.Smith", password "hunter2", "mail.example.com",
        // "Personal ÜNÏ inbox".
        QTest::newRow("user name, other case") << "SMITH" << true;
        QTest::newRow("address") << "Example.COM" << true;
        QTest::newRow("description, accented, other case") << "üNï" << true;
        QTest::newRow("password") << "hunter" << false;
        QTest::newRow("end of one field into the next") << "compersonal" << false;
        QTest::newRow("the separator itself") << QString(QChar(u'\u001F')) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absent") << "bob" << false;
    }
    void findsTheSearchedFieldsOnly() {
        QFETCH(QString, text);
        QFETCH(bool, found);
        const SearchRule rule(text);
        QCOMPARE(rule.finds(QStringLiteral("Alice.Smith"), QStringLiteral("mail.example.com"),
                            QStringLiteral("Personal ÜNÏ inbox")),
                 found);
    }

    // The typed text is looked for with a matcher that skips ahead; these
    // are the places where a skip table goes wrong.
    void findsTheTextWhereverItStands_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // U+0100 and U+0200 share the low byte 0x00, so a table keyed on low bytes alone must not
        // treat them as equal. U+0100 and U+0101 are the upper- and lower-case A with macron, so
        // case folding has to reach beyond Latin-1.
        QTest::newRow("the whole field") << "aaab" << "AAAB" << true;
        QTest::newRow("after a false start") << "aaaab" << "aaab" << true;
        QTest::newRow("the last letter") << "xyz" << "z" << true;
        QTest::newRow("longer than the field") << "ab" << "abc" << false;
        QTest::newRow("same low byte, other letter") << "\u0100b" << "\u0200b" << false;
        QTest::newRow("beyond Latin-1, other case") << "\u0100b" << "\u0101B" << true;
    }
    void findsTheTextWhereverItStands() {
        QFETCH(QString, user);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Only the user field is filled, so any match must come from it.
        QCOMPARE(SearchRule(text).finds(user, QString(), QString()), found);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(SearchRuleTest)
#include "SearchRuleTest.moc"
