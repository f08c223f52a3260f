// keyfold-cli's import-csv and export-csv as a script runs them: a separate
// process on a store the test makes, the password on standard input.

#include "CliRunner.h"

#include "core/CsvReader.h"
#include "store/Backups.h"
#include "store/BulkOps.h"
#include "store/DatabaseLock.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/FileModes.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using cli::test::CliResult;

namespace {

// The account each test runs as. init stores the hash of the password "pw", which cli() then sends
// on standard input.
const QString alice = QStringLiteral("alice");
// The tool's exit codes the tests expect: 1 for a refused request, and 3 when another program
// holds the database's write lock.
enum Exit { Ok = 0, UserError = 1, Busy = 3 };

// An absolute path into the test data's csv folder. Its '/' is what tells refusalsStoreNothing to
// leave it unchanged.
QString fixture(const char* name) { return QStringLiteral(KEYFOLD_TEST_DATA "/csv/") + QString::fromLatin1(name); }

}  // namespace

// Before each test, init builds a fresh store whose only key file is Bank, holding one credential
// for ben. The tests compare the tool's output with the store read back directly.
class CsvCliTest : public QObject {
    Q_OBJECT
    std::unique_ptr<store::test::TempDatabase> db_;

    // Puts the database, the account and --password-stdin before every command and feeds "pw\n" as
    // input, so each call runs unattended as its own process.
    CliResult cli(const QStringList& arguments) const {
        return cli::test::runCli(QStringList{QStringLiteral("--database"), db_->path(), QStringLiteral("-u"), alice,
                                             QStringLiteral("--password-stdin")} +
                                     arguments,
                                 "pw\n");
    }
    // A snapshot of the database's rows. Comparing snapshots taken before and after a command
    // shows that it stored nothing.
    QStringList rows() const { return store::test::databaseRows(db_->path()); }
    // Files the test writes itself go beside the database in its temporary folder.
    QString file(const QString& name) const { return db_->folder() + name; }
    // What the account's key files hold, read as the account.
    QStringList keyFiles() {
        // Reading the key files needs the account's session key, derived from the same password
        // the tool is given.
        store::test::SessionScope session(alice, store::sessionKey(alice, QStringLiteral("pw")));
        QStringList found;
        // Each key file becomes "name: count", in the order readKeys returns them, so comparisons
        // also check that order.
        for (const store::StoredKey& key : store::readKeys(alice))
            found << key.name + QStringLiteral(": ") + QString::number(store::readCredentials(alice, key.id).size());
        return found;
    }

private slots:
    void init() {
        db_ = store::test::startStoreTest();
        QVERIFY(db_->isValid());
        // The tables must exist before the account row can be inserted.
        store::ensureDatabase();
        // The account row is written directly with its password hash, without going through the
        // tool.
        store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                             {store::accountId(alice), store::passwordHash(QStringLiteral("pw"))});
        store::test::SessionScope session(alice, store::sessionKey(alice, QStringLiteral("pw")));
        // Bank with ben's credential is the account's only content before each test. lastpass.csv
        // repeats ben's row.
        store::insertKey(alice, "0", "-1", "Bank");
        store::insertEntries(alice, "0", {{{}, "ben", "bpw", "https://b.example", "old", "0"}});
    }
    // Dropping the temporary database after each test keeps one test's imports out of the next.
    void cleanup() { db_.reset(); }

    // The same counts as the window's preview; a dry run stores nothing.
    void importPrintsTheCountsAndStores() {
        const QStringList before = rows();
        // With --json the counts come as a JSON object on standard output, in the same shape as
        // the real import's summary.
        CliResult dry = cli({"import-csv", fixture("bitwarden.csv"), "--dry-run", "--json"});
        QCOMPARE(dry.exitCode, int(Ok));
        QCOMPARE(rows(), before);
        const QJsonObject counts = QJsonDocument::fromJson(dry.out).object();
        QCOMPARE(counts.value("format").toString(), QStringLiteral("bitwarden"));
        QCOMPARE(counts.value("stored").toBool(), false);
        QCOMPARE(counts.value("credentials").toInt(), 4);
        QCOMPARE(counts.value("newFolders").toInt(), 1);
        // The first planned key file is Media inside Social, the one new folder counted above.
        QCOMPARE(counts.value("keyFiles").toArray().first().toObject().value("path").toString(),
                 QStringLiteral("Social/Media"));
        QCOMPARE(dry.message(), QStringLiteral("Dry run: nothing was stored."));

        // One line per key file filled, then the totals: 1 + 2 + 1 gives 4 credentials in three
        // new key files.
        const CliResult done = cli({"import-csv", fixture("bitwarden.csv")});
        QCOMPARE(done.exitCode, int(Ok));
        QCOMPARE(done.lines(), QStringList({"Social/Media (new): 1", "Work (new): 2", "Imported (new): 1",
                                            "4 credentials into 3 key files (3 new), 1 new folder.", "Skipped: none."}));
        // Bank keeps its one credential. The new key files appear under their own names, without
        // their folders.
        QCOMPARE(keyFiles(), QStringList({"Bank: 1", "Media: 1", "Work: 2", "Imported: 1"}));

        // Again: every row repeats a stored credential.
        QCOMPARE(cli({"import-csv", fixture("bitwarden.csv")}).lines().last(),
                 QStringLiteral("Skipped: 4 duplicates of stored credentials."));
        // --keep-duplicates stores every row again, doubling each new key file: Media 2, Work 4,
        // Imported 2.
        QCOMPARE(cli({"import-csv", fixture("bitwarden.csv"), "--keep-duplicates"}).lines().last(),
                 QStringLiteral("Skipped: none."));
        QCOMPARE(keyFiles(), QStringList({"Bank: 1", "Media: 2", "Work: 4", "Imported: 2"}));
    }

    // Of lastpass.csv's three rows, two go into Bank, which then holds 3, and the third is ben's
    // repeat.
    void intoAKeyFileAndWithChosenColumns() {
        // ben's row is stored in Bank already.
        QCOMPARE(cli({"import-csv", fixture("lastpass.csv"), "--into", "Bank"}).lines(),
                 QStringList({"Bank: 2", "2 credentials into 1 key file.", "Skipped: 1 duplicate of a stored credential."}));
        // other.csv matches no known format, so the tool refuses, points to --map and names a
        // column it could not place.
        const CliResult unknown = cli({"import-csv", fixture("other.csv")});
        QCOMPARE(unknown.exitCode, int(UserError));
        QVERIFY2(unknown.message().contains("--map") && unknown.message().contains("'Secret'"), unknown.err.constData());
        // Mapping the column "secret" succeeds although the refusal quoted it as 'Secret'.
        const CliResult mapped =
            cli({"import-csv", fixture("other.csv"), "--map", "user=Login", "--map", "password=secret", "--map", "group=Folder"});
        QCOMPARE(mapped.exitCode, int(Ok));
        // Boards comes from the Folder column and Imported takes one row; Bank still holds the 3
        // it had before.
        QCOMPARE(keyFiles(), QStringList({"Bank: 3", "Boards: 1", "Imported: 1"}));
    }

    void refusalsStoreNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        // Bare file names in these rows are turned into paths in the test folder, where broken.csv
        // is written before each run.
        QTest::newRow("unbalanced quote") << QStringList{"import-csv", "broken.csv"} << "Line 3:";
        QTest::newRow("missing file") << QStringList{"import-csv", "nowhere.csv"} << "There is no file";
        QTest::newRow("wrong format") << QStringList{"import-csv", fixture("chrome.csv"), "--format", "bitwarden"}
                                      << "lacks the columns of a bitwarden export";
        QTest::newRow("unknown format") << QStringList{"import-csv", fixture("chrome.csv"), "--format", "netscape"}
                                        << "is not one of bitwarden, keepassxc";
        // pin is no field --map knows, so the refusal quotes the FIELD=COLUMN form.
        QTest::newRow("unknown field") << QStringList{"import-csv", fixture("other.csv"), "--map", "pin=Secret"}
                                       << "FIELD=COLUMN";
        QTest::newRow("unknown column") << QStringList{"import-csv", fixture("other.csv"), "--map", "user=Nope"}
                                        << "no column 'Nope'";
        QTest::newRow("two destinations") << QStringList{"import-csv", fixture("chrome.csv"), "--into", "Bank", "--keep-groups"}
                                          << "exclude each other";
        // Nowhere is not a key file of the account, so --into has no destination.
        QTest::newRow("into a folder") << QStringList{"import-csv", fixture("chrome.csv"), "--into", "Nowhere"}
                                       << "not in the tree";
    }
    void refusalsStoreNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        writeFile(file("broken.csv"), "name,url,username,password\nA,a,u,p\nB,b,u,\"open\n");
        // Only bare names such as broken.csv or nowhere.csv are rewritten; fixture paths already
        // contain a '/'.
        if (arguments.size() > 1 && !arguments[1].contains(u'/')) arguments[1] = file(arguments[1]);
        const QStringList before = rows();
        const CliResult refused = cli(arguments);
        QCOMPARE(refused.exitCode, int(UserError));
        QVERIFY2(refused.message().contains(says), refused.err.constData());
        // Equal snapshots show that a refused import stores nothing, not even part of the file.
        QCOMPARE(rows(), before);
    }

    // The window program holds the database: a writing import is refused, a
    // dry run is not.
    void importWaitsForTheWindowProgramButADryRunDoesNot() {
        store::DatabaseLock window(db_->path());
        // Holding the lock the window program takes makes the tool find the database busy.
        QVERIFY(window.tryLock());
        QCOMPARE(cli({"import-csv", fixture("chrome.csv")}).exitCode, int(Busy));
        QCOMPARE(cli({"import-csv", fixture("chrome.csv"), "--dry-run"}).exitCode, int(Ok));
        // Bank alone afterwards shows that neither command stored anything.
        QCOMPARE(keyFiles(), QStringList{"Bank: 1"});
    }

    // As the window does before a CSV import: a backup of the database as it
    // was, taken only by an import that stores something.
    void importTakesTheAutomaticBackup() {
        // The state before any import, which the single backup must match.
        const QStringList before = rows();
        QCOMPARE(cli({"import-csv", fixture("bitwarden.csv"), "--dry-run"}).exitCode, int(Ok));
        writeFile(file("broken.csv"), "name,url,username,password\nA,a,u,\"open\n");
        QCOMPARE(cli({"import-csv", file("broken.csv")}).exitCode, int(UserError));
        // Neither the dry run nor the import refused for a broken file left a backup.
        QVERIFY(store::listBackups().empty());

        // The first import that stores something takes one backup, marked as a command-line import
        // and holding the rows from before it.
        QCOMPARE(cli({"import-csv", fixture("bitwarden.csv")}).exitCode, int(Ok));
        const std::vector<store::Backup> backups = store::listBackups();
        QCOMPARE(backups.size(), size_t(1));
        QCOMPARE(backups[0].reason, store::BackupReason::CommandLineImport);
        QCOMPARE(store::test::databaseRows(backups[0].path), before);

        // Every row a duplicate now: nothing stored, no second backup.
        QCOMPARE(cli({"import-csv", fixture("bitwarden.csv")}).exitCode, int(Ok));
        QCOMPARE(store::listBackups().size(), size_t(1));
    }

    void exportWritesAnOwnerOnlyFile() {
        // With the umask that UsualUmask sets, the 0600 mode checked below comes from the export
        // itself.
        const store::test::UsualUmask umask;
        QCOMPARE(cli({"import-csv", fixture("keepassxc.csv")}).exitCode, int(Ok));
        const CliResult whole = cli({"export-csv", file("all.csv")});
        QCOMPARE(whole.exitCode, int(Ok));
        // Without a path, the whole account is exported: the 5 credentials keepassxc.csv brought
        // in.
        QVERIFY2(whole.message().startsWith("Exported 5 credentials of the account"), whole.err.constData());
        QCOMPARE(store::test::fileMode(file("all.csv")), QStringLiteral("0600"));
        // Read back, the file has 5 rows, one per credential.
        QCOMPARE(core::readCsvFile(file("all.csv")).rows.size(), size_t(5));

        // A path ending in '/' names the folder Email and exports its credentials; the second row
        // has Outlook in its second column.
        QCOMPARE(cli({"export-csv", "Email/", file("email.csv")}).exitCode, int(Ok));
        const core::CsvTable email = core::readCsvFile(file("email.csv"));
        QCOMPARE(email.rows.size(), size_t(2));
        QCOMPARE(email.rows[1].fields.value(1), QStringLiteral("Outlook"));
        // Naming the key file Bank exports only its credentials, 2 rows here.
        QCOMPARE(cli({"export-csv", "Bank", file("bank.csv")}).exitCode, int(Ok));
        QCOMPARE(core::readCsvFile(file("bank.csv")).rows.size(), size_t(2));
    }
};

KEYFOLD_TEST_MAIN(CsvCliTest)
#include "CsvCliTest.moc"
