// keyfold-cli report: the password-health rows and summary of the window's
// report, as text and JSON, and an exit code a script can test.

#include "CliRunner.h"

#include "store/BulkOps.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using cli::test::CliResult;

namespace {

// The exit codes of report. A 4 tells a script that problems were found, apart from a failed run.
enum Exit { Ok = 0, UserError = 1, ProblemsFound = 4 };

// A password expected to pass the check; it is used for every credential that must not be
// reported.
const QString strong = QStringLiteral("Xk8#vR2!pQ7z-Lm4");

// Creates an account row from accountId and the hash of the password.
void addAccount(const QString& user, const QString& password) {
    store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                         {store::accountId(user), store::passwordHash(password)});
}

// A credential with no description.
store::Credential entry(const QString& user, const QString& password, const QString& url) {
    return {QString(), user, password, url, QString(), QStringLiteral("0")};
}

}  // namespace

// kim's one key file holds a weak password, one equal to the account password, and a strong one.
// lee's only credential is strong.
class CliReportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<store::test::TempDatabase> db_;

    // Signs in as the user, with the password and a line break on standard input, and runs report.
    // The arguments in more come after the command.
    CliResult report(const QString& user, const QByteArray& password, const QStringList& more = {}) const {
        return cli::test::runCli(QStringList{QStringLiteral("--database"), db_->path(), QStringLiteral("-u"), user,
                                             QStringLiteral("--password-stdin"), QStringLiteral("report")} +
                                     more,
                                 password + '\n');
    }

private slots:
    void init() {
        db_ = store::test::startStoreTest();
        QVERIFY(db_->isValid());
        store::ensureDatabase();
        addAccount(QStringLiteral("kim"), QStringLiteral("kim-vault-pw"));
        store::test::asAccount(QStringLiteral("kim"), QStringLiteral("kim-vault-pw"), [this] {
            // Folder Mail at the top with the key file Web/Shop inside it; the slash in that name
            // comes out as \/ in paths.
            store::insertFolder("kim", "0", "-1", "0", "Mail", "3");
            store::insertKey("kim", "0", "0", "Web/Shop");
            store::insertEntries("kim", "0",
                                 {entry("weak", "password1234", "https://w.example"),
                                  entry("same", "kim-vault-pw", "https://s.example"),
                                  entry("fine", strong, "https://f.example")});
        });
        addAccount(QStringLiteral("lee"), QStringLiteral("lee-pw"));
        // lee's rows are written under lee's own session.
        store::test::asAccount(QStringLiteral("lee"), QStringLiteral("lee-pw"), [] {
            store::insertKey("lee", "0", "-1", "Bank");
            store::insertEntries("lee", "0", {entry("lee", strong, "https://bank.example")});
        });
    }

    void problemsAreListedWithExitCodeFour() {
        const CliResult result = report(QStringLiteral("kim"), "kim-vault-pw");
        QCOMPARE(result.exitCode, int(ProblemsFound));
        const QStringList lines = result.lines();
        QCOMPARE(lines.size(), 3);
        // Each row is the path, the address and the reason, separated by tabs. "same" comes first
        // although "weak" was inserted before it.
        QCOMPARE(lines[0], QStringLiteral("Mail/Web\\/Shop/same\thttps://s.example\tsame as the account password"));
        QCOMPARE(lines[1], QStringLiteral("Mail/Web\\/Shop/weak\thttps://w.example\tweak (3 bits)"));
        // The summary counts all three credentials checked, not only the ones listed.
        QCOMPARE(lines[2], QStringLiteral("3 credentials checked, 2 with problems: 1 weak, 1 same as the account password."));
        // The weak password itself never appears in the output.
        QVERIFY(!result.out.contains("password1234"));
    }

    void jsonHoldsTheSameRowsAndSummary() {
        const CliResult result = report(QStringLiteral("kim"), "kim-vault-pw", {QStringLiteral("--json")});
        QCOMPARE(result.exitCode, int(ProblemsFound));
        const QJsonObject document = QJsonDocument::fromJson(result.out).object();
        const QJsonArray rows = document.value(QStringLiteral("rows")).toArray();
        // Only the two problem rows are listed; the strong credential is not.
        QCOMPARE(rows.size(), 2);
        const QJsonObject first = rows.at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("path")).toString(), QStringLiteral("Mail/Web\\/Shop/same"));
        QCOMPARE(first.value(QStringLiteral("keyfile")).toString(), QStringLiteral("Mail/Web\\/Shop"));
        // reasons is an array of the same texts the plain rows show.
        QCOMPARE(first.value(QStringLiteral("reasons")).toArray(), QJsonArray{QStringLiteral("same as the account password")});
        QVERIFY(!first.contains(QStringLiteral("password")));
        // Paths keep the \/ escape in JSON, as in the plain rows.
        QVERIFY(first.value(QStringLiteral("id")).isDouble());  // as ls, show and search give it
        const QJsonObject summary = document.value(QStringLiteral("summary")).toObject();
        QCOMPARE(summary.value(QStringLiteral("checked")).toInt(), 3);
        QCOMPARE(summary.value(QStringLiteral("withProblems")).toInt(), 2);
        // The summary splits the problems by kind, as the plain summary line does.
        QCOMPARE(summary.value(QStringLiteral("sameAsAccount")).toInt(), 1);
    }

    void nothingFoundExitsWithZero() {
        const CliResult result = report(QStringLiteral("lee"), "lee-pw");
        QCOMPARE(result.exitCode, int(Ok));
        // For a count of one the text says "credential", in the singular.
        QCOMPARE(result.lines(), QStringList{QStringLiteral("1 credential checked: no problems found.")});
        const CliResult json = report(QStringLiteral("lee"), "lee-pw", {QStringLiteral("--json")});
        QCOMPARE(json.exitCode, int(Ok));
        // The JSON still holds a rows array, here an empty one.
        QVERIFY(QJsonDocument::fromJson(json.out).object().value(QStringLiteral("rows")).toArray().isEmpty());
    }

    void wrongUseIsAUserError() {
        // report takes no path operand.
        QCOMPARE(report(QStringLiteral("kim"), "kim-vault-pw", {QStringLiteral("Mail")}).exitCode, int(UserError));
        // A wrong account password is the user's error, not a problem found.
        QCOMPARE(report(QStringLiteral("kim"), "wrong").exitCode, int(UserError));
    }
};

KEYFOLD_TEST_MAIN(CliReportTest)
#include "CliReportTest.moc"
