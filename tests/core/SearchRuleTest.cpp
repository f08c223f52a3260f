#include "core/SearchRule.h"
#include "support/core/TestRegistry.h"

#include <QTest>

using core::SearchRule;

// The rule the window's search and keyfold-cli share.
class SearchRuleTest : public QObject {
    Q_OBJECT

private slots:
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
};

KEYFOLD_TEST_GUILESS_MAIN(SearchRuleTest)
#include "SearchRuleTest.moc"
