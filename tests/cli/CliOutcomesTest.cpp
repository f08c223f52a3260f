// keyfold-cli says what really happened, and never does what it must not:
// who holds the database (under any of its names), a lock it cannot write, a
// full disk; exports that would overwrite the vault; the backup an import
// takes; and names printed as text, never as commands to the terminal.

#include "CliRunner.h"
#include "TerminalRunner.h"

#include "store/Backups.h"
#include "store/BulkOps.h"
#include "store/DatabaseLock.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/StoreOps.h"
#include "support/core/FileLinks.h"
#include "support/core/FileModes.h"
#include "support/core/Files.h"
#include "support/core/ScratchDisk.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>
#include <memory>

using cli::test::CliResult;

namespace {

// Every run signs in as this account, which init() creates with the password pw.
const QString alice = QStringLiteral("alice");
// The one line cli() sends on standard input by default: the account password that init() stores
// for alice, with its line break.
const QByteArray alicePassword = "pw\n";
// A user name holding the ESC byte (0x1B); plain output is expected to show it as the four
// characters \x1b.
const QString redName = QStringLiteral("carol\x1b[31mred");
// An address holding a carriage return; plain output is expected to show it as \x0d.
const QString twoFacedUrl = QStringLiteral("https://evil\rhttps://bank");

// The exit codes keyfold-cli is expected to end with; only these four are compared here.
enum Exit { Ok = 0, UserError = 1, StoreError = 2, Busy = 3 };

// Builds a credential whose password is always "secret"; the address and description default to
// empty.
store::Credential entry(const QString& user, const QString& url = {}, const QString& description = {}) {
    return {QString(), user, QStringLiteral("secret"), url, description, QStringLiteral("0")};
}

// Bytes a terminal would act on: C0 controls but line feed and tab, DEL,
// and C1 controls in UTF-8.
bool holdsControl(const QByteArray& bytes) {
    // Checks byte by byte. A C1 control is U+0080 to U+009F, which UTF-8 writes as 0xC2 followed
    // by a byte from 0x80 to 0x9F; for example, U+009B is C2 9B.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Line feed and tab are the only bytes below 0x20 allowed, because plain output separates
        // its lines and columns with them.
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F) return true;
        // The bounds check keeps a lone 0xC2 in the last place from reading past the end.
        if (byte == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(bytes[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// Fills the disk that holds `folder`, leaving about `room` bytes.
void fillDisk(const QString& folder, qint64 room) {
    // The folder is joined to the name with no separator, so it must already end in one.
    QFile filler(folder + QStringLiteral("filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until a write comes up short or a flush fails, and takes that as the
    // disk being full.
    while (filler.write(block) == block.size() && filler.flush()) {}
    filler.close();
    // Shrinking the filler frees about room bytes again; with 8192 that is two blocks. A filler
    // smaller than room is cut to zero and no further.
    if (room > 0) QVERIFY(filler.resize(std::max<qint64>(0, filler.size() - room)));
}

}  // namespace

// Each case runs on a fresh database made by init(), and gets a temporary folder outside the
// database's folder for exchange files, links and pipes.
class CliOutcomesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<store::test::TempDatabase> db_;
    // The folder outside the database's folder; it and all its files are removed in cleanup().
    std::unique_ptr<QTemporaryDir> elsewhere_;

    QString outside(const QString& name) const { return elsewhere_->filePath(name); }
    // A snapshot of a database's rows, taken before and after a command to show that a refused
    // command changed nothing. An empty argument means the case's own database.
    QStringList rows(const QString& database = {}) const {
        return store::test::databaseRows(database.isEmpty() ? db_->path() : database);
    }
    // Runs keyfold-cli as alice on the given database, with the password on standard input. Input
    // may carry more lines after the account password.
    CliResult cli(const QString& database, const QStringList& arguments, const QByteArray& input = alicePassword) const {
        return cli::test::runCli(QStringList{"--database", database, "-u", alice, "--password-stdin"} + arguments, input);
    }
    // The same, on the case's own database with the default input.
    CliResult cli(const QStringList& arguments) const { return cli(db_->path(), arguments); }

    // An exchange file of the Bank key file's credentials.
    QString exchangeFile() const {
        const QString file = outside(QStringLiteral("bank.kfd"));
        // Exports only once per case, because init() makes a fresh outside folder each time. The
        // export's exit code is not checked here; the import that reads the file shows whether it
        // worked.
        if (!QFile::exists(file)) cli({"export", "Bank", file});
        return file;
    }

    // The database under the name a case reaches it by.
    QString reachedAs(const QString& name) const {
        // Each name gives a new path to the same file. The linked-folder path names the database
        // only when the file is kfd.db inside db_->folder().
        if (name == "a symbolic link") {
            QFile::link(db_->path(), outside("link.db"));
            return outside("link.db");
        }
        if (name == "a hard link") {
            store::test::hardLink(db_->path(), outside("hard.db"));
            return outside("hard.db");
        }
        if (name == "a linked folder") {
            QFile::link(db_->folder(), outside("folder"));
            return outside("folder/kfd.db");
        }
        // Any other name, "its path" among them, gives the database's own path.
        return db_->path();
    }

private slots:
    // Each case starts from one account, alice with the password pw, and two top-level key files:
    // Bank (id 0), holding two credentials, and Empty (id 1), holding none.
    void init() {
        db_ = store::test::startStoreTest();
        elsewhere_ = std::make_unique<QTemporaryDir>();
        store::ensureDatabase();
        store::execStatement(QStringLiteral("INSERT INTO users VALUES (?, ?)"),
                             {store::accountId(alice), store::passwordHash(QStringLiteral("pw"))});
        // The inserts below run under alice's session, which lasts until init() returns.
        store::test::SessionScope session(alice, store::sessionKey(alice, QStringLiteral("pw")));
        store::insertKey(alice, "0", "-1", "Bank");
        store::insertKey(alice, "1", "-1", "Empty");
        // The first credential carries all the control characters: the escape in its user name,
        // the CR in its address, and CR and DEL in its description. It is the one that show
        // Bank/#0 prints.
        store::insertEntries(alice, "0", {entry(redName, twoFacedUrl, QStringLiteral("one\rtwo\x7f")),
                                          entry(QStringLiteral("dave"), QStringLiteral("https://bank.example"))});
    }
    void cleanup() {
        // The outside folder is removed first, then the database.
        elsewhere_.reset();
        db_.reset();
    }

    // A writer that finds the database held says by whom, whatever name it
    // reached the file by, and writes nothing.
    void aHeldDatabaseSaysByWhom_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString window = QStringLiteral("Keyfold is running with the database");
        // Through its own path, a symbolic link or a linked folder, the import is expected to name
        // the window program as the holder.
        for (const char* name : {"its path", "a symbolic link", "a linked folder"})
            QTest::addRow("window program, %s", name) << "window program" << name << window;
        // Through a hard link, the expected message names the file's other names instead of one
        // holder.
        QTest::newRow("window program, a hard link")
            << "window program" << "a hard link" << "under another of its names (Keyfold, or a keyfold-cli command)";
        QTest::newRow("another command, its path")
            << "another command" << "its path" << "Another keyfold-cli command is writing to the database";
        // The same holds for a held lock met through a hard link when another command holds it.
        QTest::newRow("another command, a hard link")
            << "another command" << "a hard link" << "under another of its names";
    }
    void aHeldDatabaseSaysByWhom() {
        QFETCH(QString, holder);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // The exchange file is made before any lock is taken.
        const QString file = exchangeFile();
        const QString database = reachedAs(name);
        CliResult refused;
        // Runs the import under the name the row gives. It keeps the result in refused so that the
        // checks after either branch can read it.
        const auto writeMeanwhile = [&] { refused = cli(database, {"import", "Empty", file}); };
        if (holder == "window program") {
            // The lock is always taken through the database's own path, whatever name the import
            // uses. It is held until this block ends.
            store::DatabaseLock window(db_->path());
            QVERIFY(window.tryLock());
            writeMeanwhile();
        } else {
            // The other command holds the lock while it asks for the new
            // credential's password.
            const cli::test::TerminalRun other = cli::test::runOnTerminal(
                {"--database", db_->path(), "-u", alice, "add", "Bank", "--username", "kim"},
                {{"Password for alice: ", "pw\n"}, {"Password for kim: ", "x\n"}, {"again: ", "x\n"}},
                [&](int prompt) {
                    // The import runs while the add waits at prompt 1. Counting the list above
                    // from zero, that is the new credential's password prompt.
                    if (prompt == 1) writeMeanwhile();
                });
            // The add that held the lock still ends well.
            QCOMPARE(other.exitCode, int(Ok));
        }
        // Busy, not StoreError: a held lock must be reported as a held lock.
        QCOMPARE(refused.exitCode, int(Busy));
        QVERIFY2(refused.message().contains(message), refused.err);
        // Empty still lists nothing, so the refused import stored no row.
        QCOMPARE(cli({"ls", "Empty"}).lines(), QStringList());
    }

    // What stops a write is named for what it is: not the window program.
    void failuresSayWhatHappened_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A folder standing where the lock file goes keeps the lock from being created.
        QTest::newRow("the lock file's place holds a folder") << "folder" << int(StoreError) << "Keyfold cannot write the lock file";
        QTest::newRow("read-only folder") << "read-only" << int(StoreError) << "Keyfold cannot write the lock file";
        QTest::newRow("full disk") << "full" << int(StoreError) << "the disk is full";
        // Leaves about 8192 bytes free instead of none.
        QTest::newRow("disk full before the import is") << "nearly full" << int(StoreError) << "disk is full";
    }
    void failuresSayWhatHappened() {
        QFETCH(QString, obstacle);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString file = exchangeFile();
        std::unique_ptr<store::test::ScratchDisk> disk;
        QString database = db_->path();
        if (obstacle == "folder") {
            // lockPathFor gives the place where the lock file would go; a folder made there blocks
            // it.
            QVERIFY(QDir().mkpath(store::DatabaseLock::lockPathFor(database)));
        } else if (obstacle == "read-only" && geteuid() != 0) {
            QVERIFY(store::test::setFileMode(db_->folder(), 0555));
        } else {
            // A file system of the test's own, so filling it or making it read-only touches
            // nothing else on the machine.
            disk = std::make_unique<store::test::ScratchDisk>(512);
            if (!disk->isValid()) QSKIP("needs a file system of the test's own: run as the superuser");
            database = disk->folder() + QStringLiteral("kfd.db");
            // The database is copied onto the scratch disk, and the case reaches it by that copy
            // from here on.
            QVERIFY(QFile::copy(db_->path(), database));
            if (obstacle == "read-only") QVERIFY(disk->makeReadOnly());
            if (obstacle == "full") fillDisk(disk->folder(), 0);
            if (obstacle == "nearly full") fillDisk(disk->folder(), 8192);
        }
        const QStringList before = rows(database);
        const CliResult result = cli(database, {"import", "Empty", file});
        // The mode is restored before any check. A failed QCOMPARE returns at once, and a 0555
        // folder would keep cleanup from deleting its files. As root this call changes nothing
        // that was set.
        if (obstacle == "read-only") store::test::setFileMode(db_->folder(), 0755);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.message().contains(message), result.err);
        // The obstacle must be named for itself: neither as an unknown error nor as the window
        // program holding the database.
        QVERIFY2(!result.message().contains("Unknown error") && !result.message().contains("Keyfold is running"),
                 result.err);
        // No row changed, whatever stopped the import.
        QCOMPARE(rows(database), before);
    }

    // As the window does before an import: one backup per import that
    // stored something, none for one that stored nothing, as many kept as
    // config.ini says.
    void importTakesTheAutomaticBackup() {
        // backups_kept, under guard in config.ini beside the database, limits the backups kept to
        // 2.
        QSettings(db_->folder() + "config.ini", QSettings::IniFormat).setValue("guard/backups_kept", 2);
        const QString file = exchangeFile();
        const QString empty = outside("empty.kfd");
        // An export of the key file that has no credentials, so importing it stores nothing.
        QCOMPARE(cli({"export", "Empty", empty}).exitCode, int(Ok));
        QCOMPARE(cli({"import", "Empty", empty}).exitCode, int(Ok));
        writeFile(outside("bad.kfd"), "not an exchange file\r\n");
        // A file that does not parse is refused with a user error.
        QCOMPARE(cli({"import", "Empty", outside("bad.kfd")}).exitCode, int(UserError));
        // Neither the import that stored nothing nor the refused one left a backup.
        QVERIFY(store::listBackups().empty());

        QStringList states;
        for (int round = 0; round < 3; ++round) {
            // prepend keeps the newest state first: after three rounds, states holds the rows from
            // before import 3, import 2 and import 1, in that order.
            states.prepend(rows().join(u'\n'));
            QCOMPARE(cli({"import", "Empty", file}).exitCode, int(Ok));
        }
        const std::vector<store::Backup> backups = store::listBackups();
        // Three imports with two kept, so the backup of the state before import 1 is gone.
        QCOMPARE(backups.size(), size_t(2));
        for (size_t i = 0; i < backups.size(); ++i) {
            QCOMPARE(backups[i].reason, store::BackupReason::CommandLineImport);
            // listBackups is expected to list the newest first: backup 0 matches the rows before
            // import 3, and backup 1 the rows before import 2.
            QCOMPARE(rows(backups[i].path).join(u'\n'), states[qsizetype(i)]);
        }
    }

    void exportsNeverOverwriteWhatTheyMustNot_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("command");
        // Two commands times four targets make eight rows.
        for (const char* command : {"export", "export-csv"})
            for (const char* target : {"the database", "a hard link to the database", "a pipe", "a new file among the backups"})
                QTest::addRow("%s onto %s", command, target) << QString::fromLatin1(target) << QString::fromLatin1(command);
    }
    void exportsNeverOverwriteWhatTheyMustNot() {
        QFETCH(QString, target);
        QFETCH(QString, command);
        QString path = db_->path();
        if (target == "a hard link to the database") path = reachedAs("a hard link");
        if (target == "a pipe") {
            path = outside("pipe");
            // makeFifo creates a named pipe at the path.
            QVERIFY(store::test::makeFifo(path));
        }
        if (target == "a new file among the backups") {
            // A first backup makes the backups folder exist, so the target is a new file inside
            // it.
            store::backUpDatabase(store::BackupReason::FirstSignInOfDay, 10);
            path = store::backupFolder() + "bank.kfd";
        }
        // Only a regular file's bytes are read, so the pipe is never opened here.
        const QByteArray before = QFileInfo(path).isFile() ? contents(path) : QByteArray();
        const CliResult result = cli({command, "Bank", path});
        QCOMPARE(result.exitCode, int(UserError));
        QVERIFY2(result.message().startsWith("Nothing was exported to"), result.err);
        // Whatever was there keeps its bytes exactly.
        QCOMPARE(QFileInfo(path).isFile() ? contents(path) : QByteArray(), before);
        // The database and its hard link still exist. No regular file took the pipe's place, and
        // no file appeared among the backups.
        QCOMPARE(QFileInfo(path).isFile(), target != "a pipe" && target != "a new file among the backups");
    }

    void anExportReplacingAFileIsForTheOwnerOnly() {
        const store::test::UsualUmask umask;
        const QString path = outside("shared.kfd");
        writeFile(path, "older");
        // The older file can be read by everyone; the export must leave it at 0600.
        QVERIFY(store::test::setFileMode(path, 0644));
        QCOMPARE(cli({"export", "Bank", path}).exitCode, int(Ok));
        QCOMPARE(store::test::fileMode(path), QStringLiteral("0600"));
        // The new export replaced the old contents rather than being written after them.
        QVERIFY(contents(path).startsWith("----- BEGIN KORVANE KEYFOLD FILE -----"));
    }

    // A user name holding an escape sequence, an address holding a carriage
    // return: plain output shows them as text; JSON escapes them itself.
    void plainOutputIsTextNotControl() {
        // search red matches the stored user name. The last show asks for that name followed by
        // U+009B, a C1 control, so the name is not found.
        const QList<CliResult> plain{cli({"ls", "Bank"}), cli({"search", "red"}), cli({"show", "Bank/#0"}),
                                     cli({"show", "Bank/" + redName + QChar(0x9B)})};
        for (const CliResult& result : plain) {
            // Neither stream may carry a byte that a terminal acts on.
            QVERIFY2(!holdsControl(result.out) && !holdsControl(result.err), result.out + result.err);
            // Each output shows the escape as the literal text \x1b.
            QVERIFY2((result.out + result.err).contains("carol\\x1b[31mred"), result.out + result.err);
        }
        // The tab still separates the user name from the address, and the CR inside the address
        // becomes \x0d.
        QCOMPARE(plain[0].lines().front(), QStringLiteral("carol\\x1b[31mred\thttps://evil\\x0dhttps://bank"));
        // The CR and DEL in the description come out as \x0d and \x7f.
        QVERIFY2(plain[2].lines().contains(QStringLiteral("description: one\\x0dtwo\\x7f")), plain[2].out);
        // Fields pass the code page, which has no C1 controls; arguments do not.
        QCOMPARE(plain[3].exitCode, int(UserError));
        // The error quotes the argument as typed, with U+009B shown as \x9b.
        QVERIFY2(plain[3].err.contains("carol\\x1b[31mred\\x9b"), plain[3].err);

        const CliResult json = cli({"show", "Bank/#0", "--json"});
        QVERIFY(!holdsControl(json.out));
        const QJsonObject shown = QJsonDocument::fromJson(json.out).object();
        // Parsed back, the JSON gives the stored strings unchanged, control characters included.
        QCOMPARE(shown.value("username").toString(), redName);
        QCOMPARE(shown.value("description").toString(), QStringLiteral("one\rtwo\x7f"));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(CliOutcomesTest)
#include "CliOutcomesTest.moc"
