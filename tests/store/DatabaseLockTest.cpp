/*
 * Tests the lock file that guards a database: where it lies beside the database, and that two
 * DatabaseLock objects on the same database shut each other out. It also checks that a leftover
 * lock file is taken over instead of blocking for good. That happens when the file's process has
 * ended, when the file is empty, or when it names no owner. The fixture owns a temporary folder,
 * so every test starts with no lock file.
 */
#include "store/DatabaseLock.h"
#include "support/core/Files.h"
#include "support/core/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using store::DatabaseLock;

class TestDatabaseLock : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString database() const { return dir_.filePath(QStringLiteral("kfd.db")); }

    // Starts a process that exits at once and waits for it to finish, so the id it returns belongs
    // to a process that is gone. A return of 0 means the start failed, and the data function
    // refuses that value.
    static qint64 deadProcessId() {
        QProcess process;
        process.start(QStringLiteral("true"), {});
        if (!process.waitForStarted()) return 0;
        const qint64 pid = process.processId();
        process.waitForFinished();
        return pid;
    }

private slots:
    void lockLiesBesideTheDatabase() {
        QCOMPARE(DatabaseLock::lockPathFor(QStringLiteral("/data/kfd.db")), QStringLiteral("/data/kfd.db.lock"));
        QCOMPARE(DatabaseLock(database()).path(), database() + QStringLiteral(".lock"));
    }

    // One holder at a time; letting go removes the file and frees it.
    void oneHolderAtATime() {
        DatabaseLock first(database());
        DatabaseLock second(database());
        QVERIFY(first.tryLock());
        QVERIFY(first.isLocked());
        QVERIFY(QFile::exists(first.path()));
        QVERIFY(!second.tryLock());
        QVERIFY(!second.isLocked());
        QVERIFY(QFile::exists(first.path()));  // a refused taker leaves the holder's file alone
        first.unlock();
        QVERIFY(!QFile::exists(first.path()));
        QVERIFY(second.tryLock());
    }

    void staleLockIsTakenOver_data() {
        QTest::addColumn<QByteArray>("content");
        const qint64 pid = deadProcessId();
        QVERIFY(pid > 0);
        // The lines hold the ended process's id, a second line and this machine's host name, so
        // only the dead owner makes this lock stale.
        QTest::newRow("owner gone") << QByteArray::number(pid) + "\nkeyfold\n" + QSysInfo::machineHostName().toUtf8() +
                                           "\n";
        QTest::newRow("cut short: empty") << QByteArray();
        QTest::newRow("cut short: no owner") << QByteArray("\n");
    }
    // None of the three contents may stop tryLock. Unlocking afterwards must also remove the file
    // that the takeover rewrote.
    void staleLockIsTakenOver() {
        QFETCH(QByteArray, content);
        writeFile(DatabaseLock::lockPathFor(database()), content);
        DatabaseLock lock(database());
        QVERIFY(lock.tryLock());
        lock.unlock();
        QVERIFY(!QFile::exists(lock.path()));
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TestDatabaseLock)
#include "DatabaseLockTest.moc"
