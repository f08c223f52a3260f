// Automatic backups: whole copies for the owner's eyes only, each with a
// record of when and why it was taken; the last N taken kept, never one for an
// operation that did not happen, and the database never touched.
#include "store/Backups.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <memory>
#include <unistd.h>

using namespace store;

namespace {

const QDateTime noon(QDate(2026, 12, 15), QTime(12, 0, 0));
const QString stampFormat = QStringLiteral("yyyy-MM-dd'T'HH-mm-ss");

QStringList backupNames() {
    QStringList names;
    for (const Backup& backup : listBackups()) names << QFileInfo(backup.path).fileName();
    return names;
}

}  // namespace

class TestBackups : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempDatabase> db_;

private slots:
    void init() {
        db_ = test::startStoreTest();
        QVERIFY(db_->isValid());
        ensureDatabase();
        test::addUser(db_->path(), QStringLiteral("alice"));
    }
    void cleanup() {
        QFile::setPermissions(backupFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        db_.reset();
    }

    void aBackupIsAWholeCopyForTheOwnerOnly() {
        const QString path = backUpDatabase(BackupReason::PasswordChange, 10, noon);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("kfd-2026-12-15T12-00-00.db"));
        QCOMPARE(QFileInfo(path).absolutePath() + u'/', QFileInfo(backupFolder()).absoluteFilePath());
        QCOMPARE(test::databaseRows(path), test::databaseRows(db_->path()));
        for (const QString& file : {path, path + ".record"})
            QCOMPARE(QFile::permissions(file), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QFile::permissions(backupFolder()) & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther),
                 QFile::Permissions());

        const std::vector<Backup> listed = listBackups();
        QCOMPARE(listed.size(), size_t(1));
        QCOMPARE(listed[0].takenAt, noon);
        QCOMPARE(listed[0].size, QFileInfo(path).size());
        QCOMPARE(listed[0].reason, BackupReason::PasswordChange);
        QVERIFY(hasBackupFrom(noon.date()));
        QVERIFY(!hasBackupFrom(noon.date().addDays(1)));
    }

    // Rotation removes the backups taken first, whatever their names say:
    // a name from a clock that ran ahead, or a copy from elsewhere, never
    // pushes out the backup just taken.
    void rotationGoesByTheOrderOfTaking_data() {
        QTest::addColumn<QStringList>("foreign");  // backup-like files without a record, oldest first
        QTest::addColumn<QStringList>("taken");    // the clock at each backup taken here
        QTest::addColumn<QStringList>("left");     // what stays, the last taken first
        QTest::newRow("plain") << QStringList{} << QStringList{"2026-12-14T10-00-00", "2026-12-15T10-00-00", "2026-12-16T10-00-00"}
                               << QStringList{"kfd-2026-12-16T10-00-00.db", "kfd-2026-12-15T10-00-00.db"};
        QTest::newRow("a copy named from the future") << QStringList{"kfd-2099-01-01T00-00-00.db"}
                                                      << QStringList{"2026-12-15T10-00-00", "2026-12-16T10-00-00"}
                                                      << QStringList{"kfd-2026-12-16T10-00-00.db", "kfd-2026-12-15T10-00-00.db"};
        QTest::newRow("the clock ran ahead once") << QStringList{}
                                                  << QStringList{"2031-01-01T00-00-00", "2026-12-15T10-00-00", "2026-12-15T11-00-00"}
                                                  << QStringList{"kfd-2026-12-15T11-00-00.db", "kfd-2026-12-15T10-00-00.db"};
        QTest::newRow("one second twice") << QStringList{}
                                          << QStringList{"2026-12-15T12-00-00", "2026-12-15T12-00-00", "2026-12-15T12-00-00"}
                                          << QStringList{"kfd-2026-12-15T12-00-00-3.db", "kfd-2026-12-15T12-00-00-2.db"};
        QTest::newRow("unrecorded copies go first, the newest last")
            << QStringList{"kfd-2001-01-01T00-00-00.db", "kfd-2000-01-01T00-00-00.db"} << QStringList{"2026-12-15T10-00-00"}
            << QStringList{"kfd-2026-12-15T10-00-00.db", "kfd-2000-01-01T00-00-00.db"};
    }
    void rotationGoesByTheOrderOfTaking() {
        QFETCH(QStringList, foreign);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, left);
        QVERIFY(QDir().mkpath(backupFolder()));
        QDateTime changed = noon.addYears(-1);
        for (const QString& name : foreign) {
            QVERIFY(QFile::copy(db_->path(), backupFolder() + name));
            QFile file(backupFolder() + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(changed = changed.addDays(1), QFileDevice::FileModificationTime));
        }
        int added = 0;
        for (const QString& stamp : taken) {
            test::addUser(db_->path(), QStringLiteral("%1 user").arg(++added));  // each copy differs
            const QString path = backUpDatabase(BackupReason::FirstSignInOfDay, 2, QDateTime::fromString(stamp, stampFormat));
            QVERIFY2(QFile::exists(path), "the backup just taken was removed");
        }
        QCOMPARE(backupNames(), left);
        // The last listed is the last taken, whatever its name.
        QCOMPARE(test::tableRows(listBackups().front().path, QStringLiteral("users")).size(), taken.size() + 1);
    }

    // The record says when and why; a record that cannot be read is none,
    // and the file's own time stands in for the name's.
    void theRecordNotTheNameSaysWhen() {
        const QString path = backUpDatabase(BackupReason::Restore, 10, noon);
        const QString renamed = backupFolder() + "kfd-2099-01-01T00-00-00.db";
        QVERIFY(QFile::rename(path, renamed) && QFile::rename(path + ".record", renamed + ".record"));
        QCOMPARE(listBackups().front().takenAt, noon);
        QCOMPARE(listBackups().front().reason, BackupReason::Restore);

        writeFile(renamed + ".record", "taken=yesterday\nsequence=x\n");
        QFile file(renamed);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime changed(QDate(2025, 3, 1), QTime(8, 30));
        QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
        QCOMPARE(listBackups().front().takenAt, changed);
        QCOMPARE(listBackups().front().reason, BackupReason::Unknown);
    }

    // A backup whose operation never happened is removed again and takes
    // no slot: two cancelled restores leave the older backups in place.
    void anUnkeptBackupTakesNoSlot() {
        backUpDatabase(BackupReason::FirstSignInOfDay, 2, noon);
        backUpDatabase(BackupReason::PasswordChange, 2, noon.addSecs(60));
        const QStringList before = backupNames();
        for (int i = 1; i <= 2; ++i) {
            PendingBackup cancelled(BackupReason::Restore, 2, noon.addSecs(120 * i));
            QVERIFY(QFile::exists(cancelled.path()));
        }
        QCOMPARE(backupNames(), before);
        QCOMPARE(QDir(backupFolder()).entryList(QDir::Files).size(), 4);  // two backups, two records

        PendingBackup done(BackupReason::Restore, 2, noon.addSecs(600));
        const QString path = done.path();
        done.keep();
        QCOMPARE(backupNames(), (QStringList{QFileInfo(path).fileName(), before.front()}));
    }

    // What a program killed in the middle of a copy leaves is no backup, and
    // the next backup clears it away; files of others stay.
    void aCopyCutShortIsNeverCounted() {
        QVERIFY(QDir().mkpath(backupFolder()));
        for (const QString name : {"kfd-a1B2c3.part", "notes.txt", "kfd-2026-12-15T12-00-00.db-journal",
                                   "kfd-2026-12-14T12-00-00.db.record"})
            writeFile(backupFolder() + name, "half");
        QVERIFY(listBackups().empty());
        backUpDatabase(BackupReason::FirstSignInOfDay, 10, noon);
        QCOMPARE(QDir(backupFolder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"kfd-2026-12-15T12-00-00.db", "kfd-2026-12-15T12-00-00.db-journal",
                              "kfd-2026-12-15T12-00-00.db.record", "notes.txt"}));
    }

    void aFailedBackupLeavesEverythingAsItWas_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("a file where the folder belongs") << "file";
        QTest::newRow("no database") << "no database";
    }
    void aFailedBackupLeavesEverythingAsItWas() {
        QFETCH(QString, obstacle);
        const QString folder = QDir::cleanPath(backupFolder());
        if (obstacle == QLatin1String("read-only")) {
            if (geteuid() == 0) QSKIP("the superuser writes into read-only folders");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        } else if (obstacle == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QFile::remove(db_->path()));
        }
        const QByteArray before = contents(db_->path());
        try {
            backUpDatabase(BackupReason::FirstSignInOfDay, 10, noon);
            QFAIL("the backup was reported as made");
        } catch (const BackupError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QDir::toNativeSeparators(backupFolder())), error.what());
        }
        QCOMPARE(contents(db_->path()), before);
        QVERIFY(listBackups().empty());
        if (obstacle != QLatin1String("file")) QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestBackups)
#include "BackupsTest.moc"
