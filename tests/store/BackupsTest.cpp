// Automatic backups: whole copies under a name that sorts by time, for the
// owner's eyes only, the newest N kept, and the database never touched.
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
        const QString path = backUpDatabase(10, noon);
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("kfd-2026-12-15T12-00-00.db"));
        QCOMPARE(QFileInfo(path).absolutePath() + u'/', QFileInfo(backupFolder()).absoluteFilePath());
        QCOMPARE(test::databaseRows(path), test::databaseRows(db_->path()));
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        QCOMPARE(QFile::permissions(backupFolder()) & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther),
                 QFile::Permissions());

        const std::vector<Backup> listed = listBackups();
        QCOMPARE(listed.size(), size_t(1));
        QCOMPARE(listed[0].takenAt, noon);
        QCOMPARE(listed[0].size, QFileInfo(path).size());
        QVERIFY(hasBackupFrom(noon.date()));
        QVERIFY(!hasBackupFrom(noon.date().addDays(1)));
    }

    // Two backups in one second both stay; the newest N survive, in order of
    // time, whatever order the names sort in.
    void rotationKeepsTheNewest() {
        const QStringList stamps{"2026-12-15T12-00-00", "2026-12-14T23-59-59", "2026-12-15T12-00-00",
                                 "2026-12-16T00-00-01", "2026-12-15T12-00-00"};
        int added = 0;
        for (const QString& stamp : stamps) {
            test::addUser(db_->path(), QStringLiteral("%1 user").arg(++added));  // each copy differs
            backUpDatabase(4, QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd'T'HH-mm-ss")));
        }
        QCOMPARE(backupNames(), (QStringList{"kfd-2026-12-16T00-00-01.db", "kfd-2026-12-15T12-00-00-3.db",
                                             "kfd-2026-12-15T12-00-00-2.db", "kfd-2026-12-15T12-00-00.db"}));
        // The "-3" copy is the last one taken in that second: alice and the five added before it.
        QCOMPARE(test::tableRows(listBackups()[1].path, QStringLiteral("users")).size(), 6);

        // Rotation frees the plain name of that second; a later copy must
        // still sort as the latest of it, or the next rotation drops it.
        backUpDatabase(2, noon);
        backUpDatabase(2, noon);
        QCOMPARE(backupNames(), (QStringList{"kfd-2026-12-16T00-00-01.db", "kfd-2026-12-15T12-00-00-5.db"}));

        backUpDatabase(2, noon.addDays(5));
        QCOMPARE(backupNames(), (QStringList{"kfd-2026-12-20T12-00-00.db", "kfd-2026-12-16T00-00-01.db"}));
    }

    // What a program killed in the middle of a copy leaves is no backup, and
    // the next backup clears it away; files of others stay.
    void aCopyCutShortIsNeverCounted() {
        QVERIFY(QDir().mkpath(backupFolder()));
        for (const QString name : {"kfd-a1B2c3.part", "notes.txt", "kfd-2026-12-15T12-00-00.db-journal"})
            writeFile(backupFolder() + name, "half");
        QVERIFY(listBackups().empty());
        backUpDatabase(10, noon);
        QCOMPARE(QDir(backupFolder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"kfd-2026-12-15T12-00-00.db", "kfd-2026-12-15T12-00-00.db-journal", "notes.txt"}));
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
            backUpDatabase(10, noon);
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
