// What guards an open vault: secrets leave the clipboard, the session ends
// when the person is away or the screen locks, and the whole-vault
// operations are backed up first or do not run.
#include "accounts/PasswordChangeWorker.h"
#include "accounts/AccountWindow.h"
#include "accounts/CountdownConfirmation.h"
#include "accounts/SignInWindow.h"
#include "app/InactivityLock.h"
#include "app/ScreenLockWatch.h"
#include "app/MainWindow.h"
#include "app/RestoreBackupDialog.h"
#include "app/SettingsWindow.h"
#include "app/VaultGuards.h"
#include "credentials/CredentialFixture.h"
#include "credentials/SecretClipboard.h"
#include "credentials/CredentialDialog.h"
#include "store/Backups.h"
#include "store/DatabaseFile.h"
#include "store/Digest.h"
#include "store/ExchangeFile.h"
#include "store/Session.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Countdown.h"
#include "support/gui/PassGate.h"
#include "support/gui/Widgets.h"
#include "tree/TreeNodes.h"
#include "core/TreePlan.h"
#include "tree/TreePanel.h"
#include "tree/TreeWriteBackPass.h"
#include "ui/ClipboardGuard.h"
#include "ui/FlatButton.h"
#include "ui/Process.h"

#include <QAbstractButton>
#include <QAction>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <atomic>

using namespace std::chrono_literals;

namespace {

const QString kAnn = QStringLiteral("ann");
const QString kPassword = QStringLiteral("a");

QString clipboardText() { return QApplication::clipboard()->text(); }
app::VaultGuards* guards() { return forms().main->findChild<app::VaultGuards*>(); }
bool sessionOpen() { return store::Session::instance().isOpen(); }

void logOffFromTray() {
    ui::testing::queueAnswer(ui::Answer::Yes);
    child<QAction>(forms().main, QStringLiteral("Logoff1"))->trigger();
}


// A bus daemon of the test's own, as a desktop session would run.
class PrivateBus {
public:
    PrivateBus() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) return;
        daemon_.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (daemon_.waitForReadyRead(10000)) address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    bool running() const { return !address_.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        connections_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

bool sendActiveChanged(QDBusConnection& bus, bool active) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("ActiveChanged"));
    signal << active;
    return bus.send(signal);
}

enum class Operation { PasswordChange, DatabaseImport, AccountDeletion, ExchangeImport };

}  // namespace

Q_DECLARE_METATYPE(Operation)

class VaultGuardsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;
    std::chrono::milliseconds fakeNow{0};

    app::InactivityLock* lockOnFakeClock() {
        app::InactivityLock* lock = guards()->inactivityLock();
        lock->setClock([this] { return fakeNow; });
        lock->setTimeout(5min);
        return lock;
    }

    // Runs one whole-vault operation as the person would, answering what it
    // asks before and (when the backup is made) after its backup.
    void perform(Operation operation, bool backupWorks, const QString& elsewhere) {
        switch (operation) {
        case Operation::PasswordChange: {
            AccountWindow* account = forms().account;
            child<QToolButton>(forms().main, QStringLiteral("spset"))->click();
            child<QLineEdit>(account, "edtpwd")->setText(kPassword);
            child<QLineEdit>(account, "edtpwd1")->setText(QStringLiteral("z"));
            child<QLineEdit>(account, "edtpwd2")->setText(QStringLiteral("z"));
            child<ui::FlatButton>(account, "splog")->click();
            PasswordChangeWorker::waitForChange();
            break;
        }
        case Operation::DatabaseImport: {
            const QString offered = QDir(elsewhere).filePath(QStringLiteral("kfd.db"));
            store::exportDatabaseTo(elsewhere);
            store::Connection(offered).execute(QStringLiteral("DELETE FROM data"));
            if (backupWorks) {
                whenIdle([] { confirmCountdown(forms().deleteConfirm); });
                ui::testing::queueChooserReply(offered);
            }
            child<QPushButton>(forms().settings, QStringLiteral("BitBtn1"))->click();
            break;
        }
        case Operation::AccountDeletion:
            child<QToolButton>(forms().main, QStringLiteral("spset"))->click();
            whenIdle([] {
                CountdownConfirmation* countdown = forms().deleteConfirm;
                confirmCountdown(countdown);
                if (countdown->isVisible()) noWayButton(countdown)->click();
            });
            child<QPushButton>(forms().account, "SpeedButton2")->click();
            break;
        case Operation::ExchangeImport: {
            const QString file = QDir(elsewhere).filePath(QStringLiteral("in.kfd"));
            store::writeExchangeFile(file, {{"u", "p", "https://example.org", "d"}});
            forms().main->setCurrentParentId(QStringLiteral("0"));
            ui::testing::queueChooserReply(file);
            credentialMenuItem(QStringLiteral("Importfromfilekfd1"))->trigger();
            break;
        }
        }
    }

private slots:
    void init() {
        PasswordChangePauses::set(PasswordChangePauses::none());
        MainWindow::overrideTrayAvailability(true);
        app = std::make_unique<AppFixture>();
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        ui::testing::takeShown();
        ui::ClipboardGuard::instance().setDelay(10s);
        MainWindow::overrideTrayAvailability(std::nullopt);
        app.reset();
    }

    // ---- clipboard ---------------------------------------------------------

    void theListsCopiesLeaveTheClipboard_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("copied");
        QTest::newRow("double click") << "double click" << "pw-a";
        QTest::newRow("copy user name") << "Username1" << "a";
        QTest::newRow("copy password") << "Password1" << "pw-a";
        QTest::newRow("copy address") << "URL1" << "https://a.example";
        QTest::newRow("copy description") << "Description1" << "note a";
    }
    void theListsCopiesLeaveTheClipboard() {
        QFETCH(QString, command);
        QFETCH(QString, copied);
        app.reset();
        CredentialFixture f;
        ui::ClipboardGuard::instance().setDelay(300ms);
        f.storeEntry(QStringLiteral("a"), QStringLiteral("pw-a"), QStringLiteral("https://a.example"),
                     QStringLiteral("note a"));
        f.open(f.keyId);
        f.select({0});
        if (command == QLatin1String("double click"))
            QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.list->visualRect(f.rows->index(0, 0)).center());
        else
            f.action(qPrintable(command))->trigger();
        QCOMPARE(clipboardText(), copied);
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QString(), 5000);
    }

    void ourCopyLeavesAtLogOffAndQuit_data() {
        QTest::addColumn<bool>("quit");
        QTest::addColumn<bool>("copiedAfterUs");
        QTest::newRow("log-off") << false << false;
        QTest::newRow("log-off, another copy stays") << false << true;
        QTest::newRow("quit") << true << false;
        QTest::newRow("quit, another copy stays") << true << true;
    }
    void ourCopyLeavesAtLogOffAndQuit() {
        QFETCH(bool, quit);
        QFETCH(bool, copiedAfterUs);
        app->createProfile(kAnn, kPassword);
        QSignalSpy balloons(forms().main, &MainWindow::balloonRequested);
        credentials::copySecret(QStringLiteral("s3cret"));
        if (copiedAfterUs) QApplication::clipboard()->setText(QStringLiteral("theirs"));
        if (quit)
            ui::endProcess(0);
        else
            logOffFromTray();
        QVERIFY(!sessionOpen() || quit);
        QCOMPARE(clipboardText(), copiedAfterUs ? QStringLiteral("theirs") : QString());
        const bool toldCleared = std::any_of(balloons.begin(), balloons.end(), [](const QList<QVariant>& b) {
            return b[0].toString() == QLatin1String("Clipboard");
        });
        QCOMPARE(toldCleared, !copiedAfterUs);
    }

    // ---- away --------------------------------------------------------------

    // Input in the program's windows postpones the end; "never" never ends it.
    void onlyAbsenceLongerThanTheTimeoutEndsTheSession() {
        app->createProfile(kAnn, kPassword);
        app::InactivityLock* lock = lockOnFakeClock();
        fakeNow += 4min;
        lock->check();
        QTest::keyClick(forms().main, Qt::Key_Shift);
        fakeNow += 4min;
        lock->check();
        QVERIFY(sessionOpen());
        fakeNow += 1min;
        lock->check();
        QVERIFY(!sessionOpen());

        app->signIn(kAnn, kPassword);
        QVERIFY(sessionOpen());
        lock->setTimeout(0ms);
        fakeNow += std::chrono::hours(24 * 30);
        lock->check();
        QVERIFY(sessionOpen());
    }

    void absenceEndsTheSessionAsLogoffDoes_data() {
        QTest::addColumn<QString>("during");
        QTest::addColumn<bool>("tray");
        QTest::newRow("idle") << "idle" << true;
        QTest::newRow("idle, no notification area") << "idle" << false;
        QTest::newRow("a dialog open with typed input") << "dialog" << true;
        QTest::newRow("a write-back pass running") << "write-back" << true;
    }
    void absenceEndsTheSessionAsLogoffDoes() {
        QFETCH(QString, during);
        QFETCH(bool, tray);
        MainWindow::overrideTrayAvailability(tray);
        app->createProfile(kAnn, kPassword);
        store::insertKey(kAnn, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("Mail"));
        forms().main->loadTree();
        forms().main->setCurrentParentId(QStringLiteral("0"));
        app::InactivityLock* lock = lockOnFakeClock();
        QStringList expectedRows = store::test::databaseRows(app->databaseFile());

        std::unique_ptr<PassGate> gate;
        if (during == QLatin1String("dialog")) {
            credentialMenuItem(QStringLiteral("Addnewentry1"))->trigger();
            QVERIFY(forms().addPwd->isVisible());
            child<QLineEdit>(forms().addPwd, "edtuser")->setText(QStringLiteral("typed"));
        } else if (during == QLatin1String("write-back")) {
            // A node only the window knows of yet: the pass stores it.
            gate = std::make_unique<PassGate>();
            forms().main->treePanel()->treecat()->addTopLevelItem(
                tree::newNode(QStringLiteral("Bank"), core::keyImage, QStringLiteral("1")));
            forms().main->treePanel()->requestWriteBack();
            QTRY_COMPARE(gate->passes.load(), 1);
            whenIdle([&gate] { gate->open.release(); }, 50);
        }

        fakeNow += 5min;
        lock->check();
        QVERIFY(!sessionOpen());
        QVERIFY(!forms().main->isVisible());
        QCOMPARE(forms().login->isVisible(), !tray);
        QVERIFY(!forms().addPwd->isVisible());
        child<QAbstractButton>(forms().addPwd, "splog")->click();
        const QStringList rows = store::test::databaseRows(app->databaseFile());
        if (gate) {
            // The pass ran to its end before the session did.
            QCOMPARE(store::test::tableRows(app->databaseFile(), QStringLiteral("keys")).size(), 2);
        } else {
            QCOMPARE(rows, expectedRows);
        }
    }

    // Only the screen saver's owner is heard, and only "now active".
    void aScreenLockOnTheSessionBusEndsTheSession() {
        PrivateBus bus;
        if (!bus.running()) QSKIP("dbus-daemon is not installed");
        QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
        QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        auto* watch = new app::ScreenLockWatch(bus.connect(QStringLiteral("keyfold")),
                                               QDBusConnection(QStringLiteral("no system bus")));
        QVERIFY(watch->listening());
        guards()->watchScreenLock(watch);
        app->createProfile(kAnn, kPassword);

        QVERIFY(sendActiveChanged(impostor, true));
        QVERIFY(sendActiveChanged(desktop, false));
        QTest::qWait(300);
        QVERIFY(sessionOpen());
        QVERIFY(sendActiveChanged(desktop, true));
        QTRY_VERIFY_WITH_TIMEOUT(!sessionOpen(), 5000);
        QVERIFY(!forms().main->isVisible());
    }

    // ---- backups -----------------------------------------------------------

    void aBackupPrecedesEachWholeVaultOperation_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("backupWorks");
        const std::pair<const char*, Operation> operations[] = {
            {"password change", Operation::PasswordChange},
            {"database import", Operation::DatabaseImport},
            {"account deletion", Operation::AccountDeletion},
            {"exchange-file import", Operation::ExchangeImport}};
        for (const auto& [name, operation] : operations) {
            QTest::addRow("%s", name) << operation << true;
            QTest::addRow("%s, backup fails", name) << operation << false;
        }
    }
    void aBackupPrecedesEachWholeVaultOperation() {
        QFETCH(Operation, operation);
        QFETCH(bool, backupWorks);
        QTemporaryDir elsewhere;
        app->createProfile(kAnn, kPassword);
        store::insertKey(kAnn, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("Mail"));
        store::insertEntry(kAnn, QStringLiteral("0"), QStringLiteral("0"),
                           {QStringLiteral("u0"), QStringLiteral("p0"), {}, {}});
        QCOMPARE(store::listBackups().size(), size_t(1));  // the day's first sign-in
        if (!backupWorks) {
            QVERIFY(QDir(store::backupFolder()).removeRecursively());
            QFile obstacle(QDir::cleanPath(store::backupFolder()));
            QVERIFY(obstacle.open(QIODevice::WriteOnly));
        }
        const QStringList before = store::test::databaseRows(app->databaseFile());
        ui::testing::takeShown();

        perform(operation, backupWorks, elsewhere.path());

        const auto shown = ui::testing::takeShown();
        const bool toldFailure = std::any_of(shown.begin(), shown.end(), [](const auto& message) {
            return message.title == QLatin1String("Backup failed") && message.icon == ui::Icon::Error;
        });
        QCOMPARE(toldFailure, !backupWorks);
        const QStringList after = store::test::databaseRows(app->databaseFile());
        if (!backupWorks) {
            QCOMPARE(after, before);
            QCOMPARE(ui::testing::endRequests(), 0);
            return;
        }
        QVERIFY(after != before);
        const std::vector<store::Backup> backups = store::listBackups();
        QCOMPARE(backups.size(), size_t(2));
        QCOMPARE(store::test::databaseRows(backups.front().path), before);
    }

    // "Restore a backup" lists the backups with time and size, newest first,
    // backs up what is there now, and after the countdown puts the chosen
    // one in place of the database.
    void restoringABackupBringsBackExactlyItsAccounts() {
        app->createProfile(kAnn, kPassword);  // the day's backup: ann alone
        const store::Backup daily = store::listBackups().front();
        forms().main->endSession();
        app->createProfile(QStringLiteral("bob"), QStringLiteral("b"));
        forms().main->endSession();
        const QStringList withBob = store::test::databaseRows(app->databaseFile());

        QStringList shownTimes;
        whenIdle([&shownTimes, daily] {
            CountdownConfirmation* countdown = forms().deleteConfirm;
            tickCountdown(countdown, 10);
            whenIdle([&shownTimes, daily] {
                auto* chooser = forms().settings->findChild<RestoreBackupDialog*>();
                QVERIFY(chooser && chooser->isVisible());
                // A failed check below still lets the import go on.
                const auto leave = qScopeGuard([chooser] { child<QAbstractButton>(chooser, QStringLiteral("cancelButton"))->click(); });
                QTreeWidget* list = child<QTreeWidget>(chooser, QStringLiteral("backupList"));
                for (int i = 0; i < list->topLevelItemCount(); ++i) shownTimes << list->topLevelItem(i)->text(0);
                QTreeWidgetItem* dailyRow = list->topLevelItem(list->topLevelItemCount() - 1);
                QCOMPARE(dailyRow->text(1), QLocale().formattedDataSize(daily.size));
                list->setCurrentItem(dailyRow);
                child<QAbstractButton>(chooser, QStringLiteral("restoreButton"))->click();
            }, 20);
            // The countdown ends; the list of backups opens next.
            yesButton(countdown)->click();
        });
        forms().settings->findChild<QPushButton*>(QStringLiteral("restoreBackup"))->click();

        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Success"));
        QCOMPARE(shownTimes.size(), 2);  // the one taken before restoring, then the day's
        QCOMPARE(shownTimes.back(), QLocale().toString(daily.takenAt, QLocale::ShortFormat));
        QCOMPARE(store::test::databaseRows(app->databaseFile()), store::test::databaseRows(daily.path));
        QCOMPARE(store::test::tableRows(app->databaseFile(), QStringLiteral("users")).size(), 1);
        QCOMPARE(store::test::databaseRows(store::listBackups().front().path), withBob);
        app->signIn(kAnn, kPassword);
        QVERIFY(sessionOpen());
    }

    // The setting for the number of backups is what rotation keeps.
    void rotationKeepsTheConfiguredNumber() {
        QSettings(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("guard/backups_kept"), 3);
        app->createProfile(kAnn, kPassword);
        QTemporaryDir elsewhere;
        for (int n = 0; n < 4; ++n) perform(Operation::ExchangeImport, true, elsewhere.path());
        QCOMPARE(store::listBackups().size(), size_t(3));
        QCOMPARE(store::test::tableRows(store::listBackups().front().path, QStringLiteral("data")).size(), 3);
    }
};

KEYFOLD_TEST_MAIN(VaultGuardsTest)
#include "VaultGuardsTest.moc"
