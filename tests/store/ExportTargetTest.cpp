// Exports write credentials in the clear: never over the vault or what keeps
// it safe, under whatever name those are reached, never into a pipe or a
// device, and only for the owner's eyes.
#include "store/Backups.h"
#include "store/DatabaseLock.h"
#include "store/ExportTarget.h"
#include "store/Schema.h"
#include "support/core/FileLinks.h"
#include "support/core/FileModes.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <memory>

using namespace store;

namespace {

// The trailing CR LF makes the byte comparisons below fail if anything translates line endings on
// the way to disk.
const QByteArray exported = "exported credentials\r\n";

// Every export here except the failing-writer case goes through this one writer, so a written file
// must equal exported byte for byte.
void writeExported(const QString& path) {
    writeExportFile(path, [](QIODevice& out) { out.write(exported); });
}

// The kind and bytes of whatever lies at a path, to see that a refused
// export left it alone.
QString snapshot(const QString& path) {
    // The link check comes before exists(), which follows the link, so a dangling link reads as a
    // link to nothing rather than as nothing; the target is then described by recursion.
    const QFileInfo info(path);
    if (info.isSymLink()) return QStringLiteral("link to ") + info.symLinkTarget() + u' ' + snapshot(info.symLinkTarget());
    if (!info.exists()) return QStringLiteral("nothing");
    // Folders, pipes and devices are all reported as not a file without being read, so no read is
    // tried on a pipe that has no writer.
    if (!info.isFile()) return QStringLiteral("not a file");
    // Hex keeps the bytes comparable as text and readable in a failed QCOMPARE.
    return QString::fromLatin1(contents(path).toHex());
}

}  // namespace

class TestExportTarget : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempDatabase> db_;
    // A fresh temporary folder apart from the database, made in init and removed in cleanup;
    // links, pipes and output files are made here.
    std::unique_ptr<QTemporaryDir> elsewhere_;

    QString outside(const QString& name) const { return elsewhere_->filePath(name); }

    // Makes the case's obstacle and returns the path the export is asked for.
    QString prepare(const QString& target) {
        const QString database = db_->path();
        // Each branch matches one row name in whatMustNotBeOverwrittenIsRefused_data exactly.
        if (target == "the database") return database;
        if (target == "a symbolic link to the database") {
            QFile::link(database, outside("link.kfd"));
            return outside("link.kfd");
        }
        if (target == "a hard link to the database") {
            QFile::remove(outside("hard.kfd"));
            test::hardLink(database, outside("hard.kfd"));
            return outside("hard.kfd");
        }
        if (target == "the lock file") {
            // The lock is kept in lock_ so it is still held while the export is tried; cleanup
            // releases it first.
            lock_ = std::make_unique<DatabaseLock>(database);
            lock_->tryLock();
            return DatabaseLock::lockPathFor(database);
        }
        // Nothing lies at this path, so the refusal has to come from where the path is, not from
        // an existing file.
        if (target == "the journal, not there yet") return database + "-journal";
        if (target == "the write-ahead log") {
            writeFile(database + "-wal", "");
            return database + "-wal";
        }
        if (target == "a new file among the backups") {
            // Making one backup gives the backup folder; the asked path is a new name inside it.
            backUpDatabase(BackupReason::FirstSignInOfDay, 10);
            return backupFolder() + "mine.kfd";
        }
        if (target == "a hard link to a backup") {
            const QString backup = backUpDatabase(BackupReason::FirstSignInOfDay, 10);
            // The link lies outside the backup folder, so only the file it shares with the backup
            // ties it to the backups.
            test::hardLink(backup, outside("old.kfd"));
            return outside("old.kfd");
        }
        if (target == "a pipe") {
            test::makeFifo(outside("pipe"));
            return outside("pipe");
        }
        if (target == "a device") return QStringLiteral("/dev/null");
        // Inside the test's own folder: the check for scratch files left
        // behind reads the parent, which other tests must not share.
        if (target == "a folder") {
            QDir(elsewhere_->path()).mkdir(QStringLiteral("folder"));
            return outside("folder");
        }
        // An unknown case name gives an empty path, which the test rejects before trying an
        // export.
        return {};
    }

    std::unique_ptr<DatabaseLock> lock_;

private slots:
    void init() {
        db_ = test::startStoreTest();
        elsewhere_ = std::make_unique<QTemporaryDir>();
        ensureDatabase();
        test::addUser(db_->path(), QStringLiteral("alice"));
    }
    void cleanup() {
        lock_.reset();
        elsewhere_.reset();
        db_.reset();
    }

    void whatMustNotBeOverwrittenIsRefused_data() {
        QTest::addColumn<QString>("target");
        for (const char* target :
             {"the database", "a symbolic link to the database", "a hard link to the database", "the lock file",
              "the journal, not there yet", "the write-ahead log", "a new file among the backups",
              "a hard link to a backup", "a pipe", "a device", "a folder"})
            QTest::newRow(target) << QString::fromLatin1(target);
    }
    void whatMustNotBeOverwrittenIsRefused() {
        QFETCH(QString, target);
        const QString path = prepare(target);
        QVERIFY(!path.isEmpty());
        // Both snapshots and the folder listing are taken before the attempt; for a symbolic link
        // the snapshot also covers the file it points at.
        const QString before = snapshot(path);
        const QString databaseBefore = snapshot(db_->path());
        // The listing is of the asked path's own folder, where a scratch file from a refused
        // export would appear.
        const QDir folder(QFileInfo(path).absolutePath());
        const QStringList namesBefore = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
        try {
            writeExported(path);
            QFAIL("the export was written");
        } catch (const ExportRefused& refused) {
            const QString message = QString::fromUtf8(refused.what());
            QVERIFY2(message.contains(QDir::toNativeSeparators(path)) && message.startsWith("Nothing was exported"),
                     refused.what());
        }
        QCOMPARE(snapshot(path), before);
        // In the link cases the asked path is not the database's own, so the database is checked
        // on its own.
        QCOMPARE(snapshot(db_->path()), databaseBefore);
        // No scratch file is left behind either.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System), namesBefore);
    }

    // A file that was readable by others stops being so; a symbolic link to
    // a file is written through, and stays a link.
    void whatIsWrittenIsForTheOwnerOnly_data() {
        // Empty means no file yet; 0644 means an older export with that mode; link means the same
        // older file reached through a symbolic link.
        QTest::addColumn<QString>("existing");
        QTest::newRow("new file") << QString();
        QTest::newRow("file readable by all") << QStringLiteral("0644");
        QTest::newRow("link to a file readable by all") << QStringLiteral("link");
    }
    void whatIsWrittenIsForTheOwnerOnly() {
        QFETCH(QString, existing);
        const test::UsualUmask umask;
        const QString file = outside("out.kfd");
        QString asked = file;
        if (!existing.isEmpty()) {
            writeFile(file, "older export");
            QVERIFY(test::setFileMode(file, 0644));
        }
        // In the link case the older file also exists with mode 0644, and the export is asked for
        // the link instead.
        if (existing == "link") {
            asked = outside("link.kfd");
            QVERIFY(QFile::link(file, asked));
        }
        writeExported(asked);
        // The bytes land in the real file and its mode is 0600 in every row, even when written
        // through the link.
        QCOMPARE(contents(file), exported);
        QCOMPARE(test::fileMode(file), QStringLiteral("0600"));
        QCOMPARE(QFileInfo(asked).isSymLink(), existing == "link");
        // QDir::Files also counts a link to a file, so 2 in the link case and 1 otherwise means no
        // scratch file remains.
        QCOMPARE(QDir(elsewhere_->path()).entryList(QDir::Files | QDir::Hidden).size(), existing == "link" ? 2 : 1);
    }

    // A writer that fails leaves the older file as it was.
    void aFailedWriteLeavesTheOldFile() {
        const QString file = outside("out.kfd");
        writeFile(file, "older export");
        // The writer writes part of the output and then throws; the same exception type must come
        // out of writeExportFile.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writeExportFile(file, [](QIODevice& out) {
                                     out.write("half");
                                     throw std::runtime_error("the writer failed");
                                 }));
        QCOMPARE(contents(file), QByteArray("older export"));
        // Only the older file remains in the folder, so the partial output was not left behind
        // anywhere in it.
        QCOMPARE(QDir(elsewhere_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.kfd"});
        // A path whose folder does not exist also ends in std::runtime_error or a type derived
        // from it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, writeExported(outside("no folder/out.kfd")));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestExportTarget)
#include "ExportTargetTest.moc"
