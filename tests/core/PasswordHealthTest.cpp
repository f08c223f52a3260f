/*
 * Tests for the password health check. A PasswordHealth is built from the digest of the account
 * password and given a list of HealthInput credentials through load. load rates each distinct
 * password once, reports its progress through an optional callback, and can be stopped by throwing
 * HealthCancelled from that callback. The report holds a row only for each credential with a
 * reason, sorted by severity, plus a summary text. update, removeKeyFiles and wipe keep the report
 * in step without a full reload, and healthReportCsv turns a report into CSV bytes.
 */
#include "core/HealthReportCsv.h"
#include "core/PasswordHealth.h"
#include "store/AccountCredentials.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QTest>
#include <map>

using namespace core;

namespace {

// Given to the report only as its digest. Entry 5 reuses it to show the check still finds it.
const QString accountPassword = QStringLiteral("Vault-Key-2024!");
const QString strong = QStringLiteral("Xk8#vR2!pQ7z-Lm4");
const QString shared = QStringLiteral("Qz7!mK2#vL9@wN5$");

HealthInput entry(const QString& id, const QString& user, const QString& password, const QString& url,
                  const QString& keyId = QStringLiteral("0")) {
    // The key file's name is "Key " followed by its id, which is what the CSV test finds in its
    // first column.
    return {id, keyId, QStringLiteral("Key ") + keyId, user, password, url};
}

// One credential for each reason, and one that has none.
std::vector<HealthInput> onePerReason() {
    // Entries 6 and 7 are duplicates although their passwords differ. The user differs by a
    // leading space and letter case, and the address by the case of its scheme and a trailing
    // space. Entry 0 is the only one with no reason.
    return {
        entry("0", "alice", strong, "https://a.example"),
        entry("1", "bob", "", "https://b.example"),
        entry("2", "carol", "password1234", "https://c.example"),
        entry("3", "dave", shared, "https://d.example"),
        entry("4", "erin", shared, "https://e.example"),
        entry("5", "gina", accountPassword, "https://g.example"),
        entry("6", "frank", "Pt4&xW9!cB6^hJ2*", "https://f.example"),
        entry("7", " Frank", "Mv3%yR8(kD5)sG1+", "HTTPS://F.example "),
        entry("8", "hugo", "Ld6@nQ3!tF8#zC5&", "http://h.example"),
    };
}

std::map<QString, QStringList> reasonsById(const HealthReport& report) {
    std::map<QString, QStringList> byId;
    // Only rows with a problem are in the report, so a credential with no reasons has no key here.
    for (const HealthRow& row : report.rows) byId[row.id] = row.reasons();
    return byId;
}

}  // namespace

// The report's analysis: each reason, the summary, the order, and a report
// kept in step with single changes.
class PasswordHealthTest : public QObject {
    Q_OBJECT

private slots:
    void eachReasonIsFoundAndAStrongUniqueHttpsEntryHasNone() {
        PasswordHealth health(store::passwordHash(accountPassword));
        health.load(onePerReason());
        const HealthReport report = health.report();
        const std::map<QString, QStringList> expected = {
            {"1", {"empty"}},
            {"2", {QStringLiteral("weak (%1 bits)").arg(qRound(estimatedStrength("password1234").bits))}},
            {"3", {"reused 2\u00D7"}},
            {"4", {"reused 2\u00D7"}},
            {"5", {"same as the account password"}},
            {"6", {"duplicate"}},
            {"7", {"duplicate"}},
            {"8", {"not https"}},
        };
        QCOMPARE(reasonsById(report), expected);
        // The summary counts one credential once per reason. Eight credentials have problems, and
        // 1 + 1 + 2 + 1 + 2 + 1 = 8 reasons.
        QCOMPARE(report.summary.text(), QStringLiteral("9 credentials checked, 8 with problems: 1 empty, 1 weak, 2 reused, "
                                                       "1 same as the account password, 2 duplicate, 1 not https."));
    }

    void severityOrdersTheRowsAndReasonsJoinInOneLine() {
        PasswordHealth health(store::passwordHash(accountPassword));
        std::vector<HealthInput> rows = onePerReason();
        // Ivan has the same weak password as carol, which makes it reused 2× too, and his address
        // is plain http.
        rows.push_back(entry("9", "ivan", "password1234", "http://i.example"));
        health.load(rows);
        const HealthReport report = health.report();
        QCOMPARE(report.rows.front().id, QStringLiteral("9"));  // weak, reused and plain http
        // Reasons are joined with " · ". Weak comes first, with its bits, then reused and not
        // https.
        QCOMPARE(report.rows.front().reasonsText().section(QStringLiteral(" \u00B7 "), 1),
                 QStringLiteral("reused 2\u00D7 \u00B7 not https"));
        QCOMPARE(report.rows.front().reasonsText().section(QStringLiteral(" \u00B7 "), 0, 0).left(4),
                 QStringLiteral("weak"));
        // Rows must not go up in severity from one row to the next.
        for (size_t i = 1; i < report.rows.size(); ++i)
            QVERIFY(report.rows[i - 1].severity >= report.rows[i].severity);
        QCOMPARE(report.rows.back().id, QStringLiteral("6"));  // a duplicate entry matters least
    }

    // The account's stored digest is all the check needs: the password is
    // never handed to the report, and a store read gives the digest.
    void sameAsAccountFoundFromTheStoredDigestAlone() {
        const auto database = store::test::startStoreTest();
        store::ensureDatabase();
        store::test::addUser(database->path(), QStringLiteral("kim"));  // password "kim"
        PasswordHealth health(store::storedPasswordHash(QStringLiteral("kim")));
        health.load({entry("0", "web", QStringLiteral("kim"), "https://w.example"),
                     entry("1", "other", strong, "https://o.example")});
        // A seven-letter password equal to the account's gets both reasons, and the strong one
        // gets none.
        QCOMPARE(reasonsById(health.report()),
                 (std::map<QString, QStringList>{{"0", {"weak (7 bits)", "same as the account password"}}}));
        // An unknown user gives an empty digest rather than a throw.
        QCOMPARE(store::storedPasswordHash(QStringLiteral("nobody")), QString());
    }

    void nothingFound() {
        PasswordHealth health(store::passwordHash(accountPassword));
        health.load({entry("0", "alice", strong, "https://a.example")});
        QVERIFY(health.report().rows.empty());
        QCOMPARE(health.report().summary.text(), QStringLiteral("1 credential checked: no problems found."));
    }

    void eachDistinctPasswordIsJudgedOnce() {
        PasswordHealth health(store::passwordHash(accountPassword));
        std::vector<int> totals;
        int calls = 0;
        health.load(onePerReason(), [&](int done, int total) {
            ++calls;
            // done counts up from 1 with each password rated.
            QCOMPARE(done, calls);
            totals.push_back(total);
        });
        // Entries 3 and 4 share a password, so nine credentials give eight ratings, and total
        // reports the same eight.
        QCOMPARE(calls, 8);  // nine credentials, two of them sharing a password
        QCOMPARE(totals.back(), 8);
        calls = 0;
        health.update(QStringLiteral("0"), entry("0", "alice", shared, "https://a.example"));
        health.load(onePerReason(), [&](int, int) { ++calls; });
        // Ratings are kept across loads. The update gave entry 0 a password already rated, so the
        // second load rates nothing.
        QCOMPARE(calls, 0);  // every password judged already
    }

    void cancelledLoadStopsAtTheProgress() {
        PasswordHealth health(store::passwordHash(accountPassword));
        int calls = 0;
        QVERIFY_THROWS_EXCEPTION(HealthCancelled, health.load(onePerReason(), [&](int, int) {
            // The throw from the callback leaves load at once, so no further ratings follow the
            // third.
            if (++calls == 3) throw HealthCancelled{};
        }));
        QCOMPARE(calls, 3);
    }

    // A credential changed, added or removed moves the rows of the others
    // that shared its password or its entry.
    void rowsFollowSingleChanges() {
        PasswordHealth health(store::passwordHash(accountPassword));
        health.load(onePerReason());
        // Carol now has a strong password, and dave's change leaves erin's password unshared, so
        // both lose their reasons.
        health.update(QStringLiteral("2"), entry("2", "carol", "Rb7^gT1!wS4&", "https://c.example"));
        health.update(QStringLiteral("3"), entry("3", "dave", "Hc2*uY6#qE9!", "https://d.example"));
        // Removing entry 7 leaves frank without a duplicate. The new entry 10 is in key file 1 and
        // has an empty password.
        health.update(QStringLiteral("7"), std::nullopt);
        health.update(QStringLiteral("10"), entry("10", "new", QString(), "https://n.example", "1"));
        const std::map<QString, QStringList> expected = {
            {"1", {"empty"}}, {"5", {"same as the account password"}}, {"8", {"not https"}}, {"10", {"empty"}}};
        QCOMPARE(reasonsById(health.report()), expected);
        // Nine in all: one removed, one added.
        QCOMPARE(health.size(), 9);

        // Only entry 10 is in key file 1, so one credential goes.
        health.removeKeyFiles({QStringLiteral("1")});
        QCOMPARE(health.size(), 8);
        health.wipe();
        QCOMPARE(health.size(), 0);
        QVERIFY(health.report().rows.empty());
    }

    void csvHoldsTheRowsQuotedAndNoPassword() {
        PasswordHealth health(store::passwordHash(accountPassword));
        health.load({entry("0", "o\"neil, jr", "password1234", "http://x.example"),
                     entry("1", "ok", strong, "https://y.example")});
        const QByteArray csv = healthReportCsv(health.report());
        const QList<QByteArray> lines = csv.split('\n');
        // Only the row with problems is written. Each line still ends in '\r', because the split
        // is on '\n'.
        QCOMPARE(lines.size(), 3);  // header, one row, nothing after the last CR LF
        QCOMPARE(lines[0], QByteArray("\"Key file\",\"User name\",\"Address\",\"Reasons\",\"Severity\"\r"));
        // A quote inside a field is doubled, and the comma stays inside the quoted field.
        QVERIFY2(lines[1].startsWith("\"Key 0\",\"o\"\"neil, jr\",\"http://x.example\",\"weak ("), lines[1]);
        QVERIFY(lines[1].contains(QStringLiteral(" \u00B7 not https\",").toUtf8()));
        // Passwords are never written, not even a weak one.
        QVERIFY(!csv.contains("password1234"));
        QVERIFY(lines[2].isEmpty());
    }
};

KEYFOLD_TEST_GUILESS_MAIN(PasswordHealthTest)
#include "PasswordHealthTest.moc"
