// Kills a process in the middle of store operations that must be all or
// nothing, again and again at random moments, and checks after each kill
// that the database is sound and holds exactly the state before or after the
// step that was running: never a mix.
#include "FaultScenarios.h"
#include "support/core/TempDatabase.h"

#include "store/Backups.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "support/core/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

namespace {

// Kills per scenario; raise with KEYFOLD_FAULT_KILLS for a longer run.
int killCount() {
    const int fromEnvironment = qEnvironmentVariableIntValue("KEYFOLD_FAULT_KILLS");
    return fromEnvironment > 0 ? fromEnvironment : 20;
}

// Every row of every table, in stored order.
QString databaseDump(const QString& path) { return store::test::databaseRows(path).join(u'\n'); }

// The database and what lies beside it, backups included.
bool copyFolder(const QString& from, const QString& to) {
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + name, to + name)) return false;
    for (const QString& name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!QDir().mkpath(to + name) || !copyFolder(from + name + u'/', to + name + u'/')) return false;
    return true;
}

// Files under a backup's name, whole or not, without the store's help: the
// driver is changing the folder meanwhile.
int backupFileCount(const QString& folder) {
    return int(QDir(folder + "backups").entryList({QStringLiteral("kfd-*.db")}, QDir::Files).size());
}

int backupCount(const QString& folder) {
    store::setDatabaseFolder(folder);
    return int(store::listBackups().size());
}

// The prepared starting state of a scenario and the state after each of its
// steps, worked out in this process with the same store code.
class ExpectedStates {
public:
    explicit ExpectedStates(const faults::Scenario& scenario) : scenario_(scenario) {
        store::setDatabaseFolder(start_.path());
        scenario_.prepare();
        store::setDatabaseFolder(reference_.path());
        copyFolder(startFolder(), referenceFolder());
        states_.push_back(databaseDump(referenceFolder() + "kfd.db"));
    }
    QString startFolder() const { return start_.path() + u'/'; }
    // The state after `steps` steps.
    const QString& after(int steps) {
        store::setDatabaseFolder(reference_.path());
        while (int(states_.size()) <= steps) {
            scenario_.runStep(int(states_.size()) - 1);
            states_.push_back(databaseDump(referenceFolder() + "kfd.db"));
        }
        return states_[size_t(steps)];
    }

private:
    QString referenceFolder() const { return reference_.path() + u'/'; }
    const faults::Scenario& scenario_;
    QTemporaryDir start_, reference_;
    std::vector<QString> states_;
};

// A copy cut short never carries a backup's name: every backup there is
// sound and holds what the database holds.
bool everyBackupIsWhole(const QString& folder, const QString& databaseState) {
    store::setDatabaseFolder(folder);
    for (const store::Backup& backup : store::listBackups()) {
        store::Connection fresh(backup.path);
        if (fresh.query(QStringLiteral("PRAGMA integrity_check")).fieldAt(0, 0) != QLatin1String("ok")) return false;
        if (databaseDump(backup.path) != databaseState) return false;
    }
    return true;
}

struct KillOutcome {
    int stepsDone = 0;
    bool finished = false;
    bool journalLeft = false;     // killed inside a write transaction
    bool backupCutShort = false;  // killed in the middle of a backup copy
};

}  // namespace

class KillDuringWriteTest : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<ExpectedStates>> expected_;
    QRandomGenerator random_{QRandomGenerator::global()->generate()};

    // Kills the driver after `delayMs`, or as soon as `due` says so.
    KillOutcome runAndKill(const QString& scenario, const QString& folder, int delayMs,
                           const std::function<bool()>& due = {}) {
        QProcess driver;
        driver.start(QStringLiteral(KEYFOLD_FAULT_DRIVER), {scenario, folder});
        KillOutcome outcome;
        if (!driver.waitForStarted(10000) || !driver.waitForReadyRead(30000)) return outcome;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < delayMs && driver.state() == QProcess::Running && !(due && due()))
            driver.waitForFinished(due ? 0 : int(delayMs - clock.elapsed()));
        driver.kill();  // SIGKILL: no clean-up of any kind
        driver.waitForFinished(10000);
        for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
            if (line.startsWith("done ")) outcome.stepsDone = line.mid(5).toInt() + 1;
            if (line == "finished") outcome.finished = true;
        }
        outcome.journalLeft = QFile::exists(folder + "kfd.db-journal");
        outcome.backupCutShort = !QDir(folder + "backups").entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty();
        const QByteArray errors = driver.readAllStandardError();
        if (!errors.isEmpty()) qWarning("driver: %s", errors.constData());
        return outcome;
    }

private slots:
    void initTestCase() {
        QVERIFY2(QFile::exists(QStringLiteral(KEYFOLD_FAULT_DRIVER)), "the fault driver is not built");
        store::setFatalDatabaseHandler([] { throw std::logic_error("fatal database handler ran"); });
        faults::openSession();
    }
    void cleanupTestCase() { store::Session::instance().clear(); }

    void killedWriteLeavesOldOrNewState_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("maxDelayMs");
        // Every other kill waits for the first rotation to have removed some
        // of the older backups, and lands before it has removed them all.
        QTest::addColumn<bool>("killInRotation");
        QTest::newRow("tree write-back") << QStringLiteral("rewriteTree") << 120 << false;
        QTest::newRow("exchange-file import") << QStringLiteral("importExchangeFile") << 120 << false;
        QTest::newRow("account deletion") << QStringLiteral("deleteAccount") << 120 << false;
        QTest::newRow("password change") << QStringLiteral("rekeyAccount") << 200 << false;
        QTest::newRow("database import") << QStringLiteral("importDatabaseFrom") << 120 << false;
        QTest::newRow("automatic backup") << QStringLiteral("backUpDatabase") << 120 << false;
        QTest::newRow("backup rotation") << QStringLiteral("rotateBackups") << 120 << true;
    }
    void killedWriteLeavesOldOrNewState() {
        QFETCH(QString, scenario);
        QFETCH(int, maxDelayMs);
        QFETCH(bool, killInRotation);
        const faults::Scenario* steps = faults::findScenario(scenario);
        QVERIFY(steps);
        auto& states = expected_[scenario];
        if (!states) states = std::make_unique<ExpectedStates>(*steps);

        int midTransaction = 0;
        int midBackup = 0;
        int midRotation = 0;
        // Rotation never leaves fewer whole backups than there were, nor
        // fewer than it keeps.
        const int backupsAtStart = backupCount(states->startFolder());
        const int leastBackups = std::min(backupsAtStart, faults::backupsKept);
        int stepsSeen = 0;
        for (int kill = 0; kill < killCount(); ++kill) {
            QTemporaryDir run;
            const QString folder = run.path() + u'/';
            QVERIFY(copyFolder(states->startFolder(), folder));
            const bool inRotation = killInRotation && kill % 2 == 1;
            const int delayMs = inRotation ? 30000 : int(random_.bounded(maxDelayMs + 1));
            const KillOutcome outcome =
                inRotation ? runAndKill(scenario, folder, delayMs,
                                        [&] { return backupFileCount(folder) < backupsAtStart - 1; })
                           : runAndKill(scenario, folder, delayMs);
            QVERIFY2(!outcome.finished, "the driver ran to the end before it was killed: give it more steps");

            const QString path = folder + "kfd.db";
            {
                store::Connection fresh(path);
                QCOMPARE(fresh.query(QStringLiteral("PRAGMA integrity_check")).fieldAt(0, 0), QStringLiteral("ok"));
            }
            // The step announced last is in; the one after may or may not be.
            const QString found = databaseDump(path);
            const bool before = found == states->after(outcome.stepsDone);
            const bool after = !before && found == states->after(outcome.stepsDone + 1);
            QVERIFY2(before || after, qPrintable(QStringLiteral("kill %1 after %2 ms, %3 steps done: the database "
                                                                "matches neither the state before nor after step %3")
                                                     .arg(kill).arg(delayMs).arg(outcome.stepsDone)));
            QVERIFY2(everyBackupIsWhole(folder, found), qPrintable(QStringLiteral("kill %1 after %2 ms").arg(kill).arg(delayMs)));
            const int backupsLeft = backupCount(folder);
            QVERIFY2(backupsLeft >= leastBackups, qPrintable(QStringLiteral("kill %1 after %2 ms: %3 backups left")
                                                                 .arg(kill).arg(delayMs).arg(backupsLeft)));
            midTransaction += outcome.journalLeft ? 1 : 0;
            midBackup += outcome.backupCutShort ? 1 : 0;
            // Some of the older backups gone, not yet all that go.
            midRotation += backupsLeft > faults::backupsKept && backupsLeft < backupsAtStart ? 1 : 0;
            stepsSeen += outcome.stepsDone;
        }
        qInfo("%s: %d kills survived, %d of them inside a write transaction, %d in the middle of a backup copy, "
              "%d in the middle of a rotation, %d steps completed in all",
              qPrintable(scenario), killCount(), midTransaction, midBackup, midRotation, stepsSeen);
    }
};

KEYFOLD_TEST_GUILESS_MAIN(KillDuringWriteTest)
#include "KillDuringWriteTest.moc"
