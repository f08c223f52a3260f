// What guards an open vault: secrets leave the clipboard, the session ends
// when the person is away or the screen locks, and the whole-vault
// operations are backed up first or do not run.
#include "accounts/AccountWindow.h"
#include "accounts/CountdownConfirmation.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/PasswordChangeWorker.h"
#include "accounts/SignInWindow.h"
#include "app/InactivityLock.h"
#include "app/MainWindow.h"
#include "app/RestoreBackupDialog.h"
#include "app/ScreenLockWatch.h"
#include "app/SettingsWindow.h"
#include "app/VaultGuards.h"
#include "clipboard/ClipboardGuard.h"
#include "credentials/CredentialDialog.h"
#include "credentials/SecretClipboard.h"
#include "store/Backups.h"
#include "store/DatabaseFile.h"
#include "store/Digest.h"
#include "store/ExchangeFile.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/core/Files.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/core/Watchdog.h"
#include "support/gui/Countdown.h"
#include "support/gui/Widgets.h"
#include "support/tree/PassGate.h"
#include "ui/FileDialogs.h"
#include "ui/FlatButton.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace std::chrono_literals;

namespace {

// The password that startPasswordChange types as the current one.
const QString kAnn = QStringLiteral("ann");
const QString kPassword = QStringLiteral("a");

// The text now on the clipboard, read from this process.
QString clipboardText() { return QApplication::clipboard()->text(); }

// Only the paths, so that two lists of backups compare with ==.
QStringList backupPaths() {
    QStringList paths;
    for (const store::Backup& backup : store::listBackups()) paths << backup.path;
    return paths;
}

// The message box a person would see now, if one is open.
QMessageBox* openMessageBox() {
    // Searches the visible top-level windows, since a box may have no parent that the test knows
    // of.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) return box;
    return nullptr;
}
bool sessionOpen() { return store::Session::instance().isOpen(); }

// A bus daemon of the test's own, as a desktop session would run.
class PrivateBus {
public:
    // Without dbus-daemon on PATH, or with no address printed within 10 s, the address stays empty
    // and running() is false.
    PrivateBus() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) return;
        // --nofork keeps the daemon as this QProcess; --print-address has it write its address as
        // its first line of output.
        daemon_.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (daemon_.waitForReadyRead(10000)) address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        // Each named connection is dropped before the daemon stops, so no cached connection keeps
        // pointing at a dead bus.
        for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    bool running() const { return !address_.isEmpty(); }
    // QDBusConnection keeps connections by name, so each role gets a name of its own, recorded so
    // the destructor can drop it.
    QDBusConnection connect(const QString& name) {
        connections_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

// The screen saver's ActiveChanged signal, sent from whichever connection is given; `active` true
// means "now active".
bool sendActiveChanged(QDBusConnection& bus, bool active) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("ActiveChanged"));
    signal << active;
    return bus.send(signal);
}

// The four operations that must each be preceded by a backup.
enum class Operation { PasswordChange, DatabaseImport, AccountDeletion, ExchangeImport };

}  // namespace

// Lets Operation be a column of QTest data.
Q_DECLARE_METATYPE(Operation)

class VaultGuardsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;
    // The time the inactivity lock reads once lockOnFakeClock installs it; it starts at zero and
    // moves only when a test adds to it.
    std::chrono::milliseconds fakeNow{0};

    app::VaultGuards* guards() const {
        return child<app::VaultGuards>(app->mainWindow(), QStringLiteral("vaultGuards"));
    }

    // Five minutes on the fake clock; nothing expires until a test moves fakeNow and calls
    // check().
    app::InactivityLock* lockOnFakeClock() {
        app::InactivityLock* lock = guards()->inactivityLock();
        lock->setClock([this] { return fakeNow; });
        lock->setTimeout(5min);
        return lock;
    }

    void logOffFromTray() {
        // The log-off confirmation is answered "Yes" before the tray action asks.
        ui::testing::queueAnswer(ui::Answer::Yes);
        app->action(QStringLiteral("Logoff1"))->trigger();
    }

    // A key file made through the tree menu, as a person makes one.
    void addRootKeyFile(const QString& name) {
        // With nothing selected, the new key file goes at the top of the tree.
        app->treeView()->clearSelection();
        ui::testing::queuePromptReply(name);
        app->action(QStringLiteral("Addkeyfile1"))->trigger();
    }

    // Asks for a change to "z" through the account window's "OK".
    void startPasswordChange() {
        AccountWindow* account = app->accountWindow();
        // "spset" on the main window brings up the account window, whose fields are filled next.
        child<QToolButton>(app->mainWindow(), QStringLiteral("spset"))->click();
        child<QLineEdit>(account, "edtpwd")->setText(kPassword);
        child<QLineEdit>(account, "edtpwd1")->setText(QStringLiteral("z"));
        child<QLineEdit>(account, "edtpwd2")->setText(QStringLiteral("z"));
        // "splog" is the account window's "OK".
        child<ui::FlatButton>(account, "splog")->click();
    }

    // Runs one whole-vault operation as the person would, answering what it
    // asks.
    void perform(Operation operation, const QString& elsewhere) {
        switch (operation) {
        case Operation::PasswordChange:
            startPasswordChange();
            // Blocks until the change, which runs on a worker, has finished.
            PasswordChangeWorker::waitForChange();
            break;
        case Operation::DatabaseImport: {
            // An exported copy with every credential deleted, so that importing it changes the
            // vault.
            const QString offered = QDir(elsewhere).filePath(QStringLiteral("kfd.db"));
            store::exportDatabaseTo(elsewhere);
            store::Connection(offered).execute(QStringLiteral("DELETE FROM data"));
            // The backup is taken once the import is confirmed and its file chosen.
            whenIdle([this] { confirmCountdown(app->countdown()); });
            ui::testing::queueChooserReply(offered);
            // "BitBtn1" in the settings window starts the database import.
            child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn1"))->click();
            break;
        }
        case Operation::AccountDeletion:
            child<QToolButton>(app->mainWindow(), QStringLiteral("spset"))->click();
            whenIdle([this] {
                // The countdown is answered when it shows; if it is still open afterwards, "No
                // way" closes it so the test never waits on it.
                CountdownConfirmation* countdown = app->countdown();
                confirmCountdown(countdown);
                if (countdown->isVisible()) noWayButton(countdown)->click();
            });
            // "SpeedButton2" in the account window starts the account deletion.
            child<QPushButton>(app->accountWindow(), "SpeedButton2")->click();
            break;
        case Operation::ExchangeImport: {
            const QString file = QDir(elsewhere).filePath(QStringLiteral("in.kfd"));
            // An exchange file with one credential; importing it into "Mail" adds one row to data.
            store::writeExchangeFile(file, {{"u", "p", "https://example.org", "d"}});
            app->openKeyFile(QStringLiteral("Mail"));
            ui::testing::queueChooserReply(file);
            app->action(QStringLiteral("Importfromfilekfd1"))->trigger();
            break;
        }
        }
    }

private slots:
    void init() {
        // No pauses, so password changes finish quickly unless a test sets its own.
        PasswordChangePauses::set(PasswordChangePauses::none());
        MainWindow::overrideTrayAvailability(true);
        app = std::make_unique<AppFixture>();
        // Each test starts with an empty clipboard.
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        // Waits for a change still running, so no worker outlives the fixture.
        PasswordChangeWorker::waitForChange();
        ui::testing::takeShown();
        // Back to the 10 s delay after a test that shortened it.
        clipboard::ClipboardGuard::instance().setDelay(10s);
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
        // 300 ms, so the clipboard is cleared well within the 5 s that the check below allows.
        clipboard::ClipboardGuard::instance().setDelay(300ms);
        app->createProfile(kAnn, kPassword);
        // Key file id 0 under parent -1, at the top, with the entry added next.
        store::insertKey(kAnn, QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("Mail"));
        store::addEntry(kAnn, QStringLiteral("0"), {QStringLiteral("a"), QStringLiteral("pw-a"),
                                                    QStringLiteral("https://a.example"), QStringLiteral("note a")});
        // Signing in again loads the key file and entry stored above.
        app->signInAgain(kAnn, kPassword);
        app->openKeyFile(QStringLiteral("Mail"));
        QAbstractItemView* list = app->credentialList();
        const QModelIndex row = list->model()->index(0, 0);
        list->setCurrentIndex(row);
        // A double click on the row's centre copies the password, like the "Password1" row.
        if (command == QLatin1String("double click"))
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        else
            app->action(command)->trigger();
        QCOMPARE(clipboardText(), copied);
        // Polled for up to 5 s, until the guard clears it after its 300 ms delay.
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
        // Records every balloon requested, to find the one about the clipboard.
        QSignalSpy balloons(app->mainWindow(), &MainWindow::balloonRequested);
        credentials::copySecret(QStringLiteral("s3cret"));
        // Another copy made after ours is not ours to clear.
        if (copiedAfterUs) QApplication::clipboard()->setText(QStringLiteral("theirs"));
        if (quit)
            ui::endProcess(0);
        else
            logOffFromTray();
        // After logging off, the session is closed; the quit rows only check the clipboard.
        QVERIFY(!sessionOpen() || quit);
        QCOMPARE(clipboardText(), copiedAfterUs ? QStringLiteral("theirs") : QString());
        // The first argument of a balloon is its title, which is "Clipboard" when the clipboard
        // was cleared.
        const bool toldCleared = std::any_of(balloons.begin(), balloons.end(), [](const QList<QVariant>& b) {
            return b[0].toString() == QLatin1String("Clipboard");
        });
        // The person is told only when our copy was actually cleared.
        QCOMPARE(toldCleared, !copiedAfterUs);
    }

    // ---- away --------------------------------------------------------------

    // Input in the program's windows postpones the end; "never" never ends it.
    void onlyAbsenceLongerThanTheTimeoutEndsTheSession() {
        app->createProfile(kAnn, kPassword);
        app::InactivityLock* lock = lockOnFakeClock();
        // With a 5 minute timeout: after 4 minutes of absence the session stays open.
        fakeNow += 4min;
        lock->check();
        // A key press in a program window counts as presence and restarts the wait.
        QTest::keyClick(app->mainWindow(), Qt::Key_Shift);
        // 8 minutes since the start but only 4 since the key press: still open.
        fakeNow += 4min;
        lock->check();
        QVERIFY(sessionOpen());
        // Exactly 5 minutes since the key press ends the session.
        fakeNow += 1min;
        lock->check();
        QVERIFY(!sessionOpen());

        app->signIn(kAnn, kPassword);
        QVERIFY(sessionOpen());
        // A zero timeout means never: 30 days later the session is still open.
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
        addRootKeyFile(QStringLiteral("Mail"));
        addRootKeyFile(QStringLiteral("Old"));
        app->openKeyFile(QStringLiteral("Mail"));
        app::InactivityLock* lock = lockOnFakeClock();
        // The rows before; in the "dialog" and "idle" rows, absence must leave them unchanged.
        QStringList expectedRows = store::test::databaseRows(app->databaseFile());

        std::unique_ptr<PassGate> gate;
        // The credential dialog is left open with a typed user name, and nothing is saved.
        if (during == QLatin1String("dialog")) {
            app->action(QStringLiteral("Addnewentry1"))->trigger();
            QVERIFY(app->credentialDialog()->isVisible());
            child<QLineEdit>(app->credentialDialog(), "edtuser")->setText(QStringLiteral("typed"));
        } else if (during == QLatin1String("write-back")) {
            // Deleting a key file has the whole tree written back.
            gate = std::make_unique<PassGate>();
            QTreeWidget* tree = app->treeView();
            tree->clearSelection();
            // "Old" alone is selected, so only it is deleted and "Mail" stays.
            tree->findItems(QStringLiteral("Old"), Qt::MatchExactly).front()->setSelected(true);
            ui::testing::queueAnswer(ui::Answer::Yes);
            app->action(QStringLiteral("Deletekeyfile1"))->trigger();
            // The pass has started and is held at the gate.
            QTRY_COMPARE(gate->passes.load(), 1);
            // Released later from the main thread, so the check below must wait for the pass while
            // events keep running.
            whenIdle([&gate] { gate->open.release(); }, 50);
        }

        // Exactly the timeout, so the check below ends the session.
        fakeNow += 5min;
        lock->check();
        QVERIFY(!sessionOpen());
        QVERIFY(!app->mainWindow()->isVisible());
        // With no tray the sign-in window is shown; with one, the program stays in the tray.
        QCOMPARE(app->signInWindow()->isVisible(), !tray);
        // The dialog was closed as the session ended; clicking its "OK" afterwards must store
        // nothing, which the row checks below confirm.
        QVERIFY(!app->credentialDialog()->isVisible());
        child<QAbstractButton>(app->credentialDialog(), "splog")->click();
        const QStringList rows = store::test::databaseRows(app->databaseFile());
        // One key file row is left, "Mail", because the held pass finished deleting "Old" before
        // the session ended.
        if (gate) {
            // The pass ran to its end before the session did.
            QCOMPARE(store::test::tableRows(app->databaseFile(), QStringLiteral("keys")).size(), 1);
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
        // Only "desktop" owns the screen saver's name; "impostor" sends the same signal without
        // owning it.
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        // A session connection on the private bus, and a named connection that was never made,
        // standing in for the system bus.
        auto* watch = new app::ScreenLockWatch(bus.connect(QStringLiteral("keyfold")),
                                               QDBusConnection(QStringLiteral("no system bus")));
        QVERIFY(watch->listening());
        // The guards now end the session on what this watch reports.
        guards()->watchScreenLock(watch);
        app->createProfile(kAnn, kPassword);

        // The impostor's "active" and the owner's "not active" must both be ignored.
        QVERIFY(sendActiveChanged(impostor, true));
        QVERIFY(sendActiveChanged(desktop, false));
        // 300 ms for either signal to have an effect, which it must not have.
        QTest::qWait(300);
        QVERIFY(sessionOpen());
        // Only the owner's "active" ends the session, and it hides the main window.
        QVERIFY(sendActiveChanged(desktop, true));
        QTRY_VERIFY_WITH_TIMEOUT(!sessionOpen(), 5000);
        QVERIFY(!app->mainWindow()->isVisible());
    }

    // A lock that comes while a password change runs must not end the
    // session under the old key: it takes effect once the change has ended.
    void aLockDuringAPasswordChangeTakesEffectWhenItEnds() {
        // Pauses in the change's steps keep it running long enough for the check below to fall
        // within it.
        PasswordChangePauses::set({0, 0, 0, 30, 30, 30});
        app->createProfile(kAnn, kPassword);
        addRootKeyFile(QStringLiteral("Mail"));
        app::InactivityLock* lock = lockOnFakeClock();
        startPasswordChange();
        QVERIFY(PasswordChangeWorker::changing());

        fakeNow += 5min;
        lock->check();
        // The lock waits: the session stays open and the progress window stays up.
        QVERIFY(sessionOpen());
        QVERIFY(app->passwordChangeProgress()->isVisible());

        // Once the change has ended, the waiting lock takes effect.
        PasswordChangeWorker::waitForChange();
        QVERIFY(!sessionOpen());
        QVERIFY(!app->mainWindow()->isVisible());
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        // Only the success box; the lock added none.
        QCOMPARE(shown[0].text, QStringLiteral("The password was successfully changed !"));
        app->signIn(kAnn, QStringLiteral("z"));
        // The new session's key is made from "z", so the change was complete before the session
        // ended.
        QCOMPARE(store::Session::instance().key(), store::sessionKey(kAnn, QStringLiteral("z")));
    }

    // The box that tells how a change went waits for a person; a session
    // that inactivity ends meanwhile must not wait for that person.
    void aLockWhileThePasswordChangesBoxIsOpenNeverWaitsForIt() {
        // Fails the test with this message if it is still running after 30 s, rather than hanging
        // on the box.
        const Watchdog watchdog(30s, "a session ended while the password change's box was open");
        app->createProfile(kAnn, kPassword);
        app::InactivityLock* lock = lockOnFakeClock();
        // Checks run by themselves every 10 ms, so expiry comes without a call to check().
        lock->setCheckInterval(10ms);
        QSignalSpy expired(lock, &app::InactivityLock::expired);
        ui::testing::setAnswering(false);  // a real box, that only a click closes
        const auto answerAgain = qScopeGuard([] { ui::testing::setAnswering(true); });

        startPasswordChange();
        QPointer<QMessageBox> box;
        // Polls until the box reporting the change is up.
        QVERIFY(waitUntil([&box] {
            box = openMessageBox();
            return !box.isNull();
        }));
        QCOMPARE(box->text(), QStringLiteral("The password was successfully changed !"));
        // Five minutes pass while the box waits for a click.
        fakeNow += 5min;
        // The lock expires once, without anyone closing the box.
        QTRY_COMPARE(expired.size(), 1);

        // QPointer is null if the box has already gone.
        if (box) box->accept();
        // The session ends within 1 s of the box closing.
        QTRY_VERIFY_WITH_TIMEOUT(!sessionOpen(), 1000);
        QVERIFY(!PasswordChangeWorker::changing());
        app->signIn(kAnn, QStringLiteral("z"));
        QVERIFY(sessionOpen());
    }

    // kfd.db removed, or another file put in its place, while signed in: the
    // next "Add" stores nothing anywhere, says why, and ends the session.
    void aVanishedDatabaseEndsTheSession_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("removed") << false;
        QTest::newRow("replaced by another file") << true;
    }
    void aVanishedDatabaseEndsTheSession() {
        QFETCH(bool, replaced);
        app->createProfile(kAnn, kPassword);
        addRootKeyFile(QStringLiteral("Mail"));
        app->openKeyFile(QStringLiteral("Mail"));
        const QString database = app->databaseFile();
        // The exact bytes, so a replacement can be identical yet be another file.
        const QByteArray original = contents(database);
        QVERIFY(QFile::remove(database));
        if (replaced) writeFile(database, original);  // the same bytes, another file
        ui::testing::takeShown();

        // The dialog still opens; the loss is found only when the entry is stored.
        app->action(QStringLiteral("Addnewentry1"))->trigger();
        QVERIFY(app->credentialDialog()->isVisible());
        child<QLineEdit>(app->credentialDialog(), "edtuser")->setText(QStringLiteral("u"));
        child<QLineEdit>(app->credentialDialog(), "edtpwd")->setText(QStringLiteral("p"));
        child<ui::FlatButton>(app->credentialDialog(), "splog")->click();

        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        // The box says why the entry was not stored.
        QVERIFY2(shown[0].text.contains("was removed or replaced since you signed in"), qPrintable(shown[0].text));
        QVERIFY(!sessionOpen());
        QVERIFY(!app->mainWindow()->isVisible());
        QVERIFY(app->signInWindow()->isVisible());
        // The sign-in window makes a new, empty database where none is.
        if (replaced)
            QCOMPARE(contents(database), original);
        else
            QCOMPARE(store::test::userRows(database), 0);
    }

    // ---- backups -----------------------------------------------------------

    void aBackupPrecedesEachWholeVaultOperation_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("backupWorks");
        // Every operation runs twice: once with the backup working, once with it failing.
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
        addRootKeyFile(QStringLiteral("Mail"));
        store::insertEntry(kAnn, QStringLiteral("0"), QStringLiteral("0"),
                           {QStringLiteral("u0"), QStringLiteral("p0"), {}, {}});
        // One backup from the day's first sign-in, taken by createProfile.
        QCOMPARE(store::listBackups().size(), size_t(1));  // the day's first sign-in
        if (!backupWorks) {
            // A plain file in place of the backup folder keeps the folder from being made, so
            // every backup fails.
            QVERIFY(QDir(store::backupFolder()).removeRecursively());
            // cleanPath drops any trailing slash, so the file takes the folder's own name.
            QFile obstacle(QDir::cleanPath(store::backupFolder()));
            QVERIFY(obstacle.open(QIODevice::WriteOnly));
        }
        // The rows before, which a failed backup must leave untouched.
        const QStringList before = store::test::databaseRows(app->databaseFile());
        ui::testing::takeShown();

        perform(operation, elsewhere.path());

        const auto shown = ui::testing::takeShown();
        // An error box titled "Backup failed" counts as being told.
        const bool toldFailure = std::any_of(shown.begin(), shown.end(), [](const auto& message) {
            return message.title == QLatin1String("Backup failed") && message.icon == ui::Icon::Error;
        });
        QCOMPARE(toldFailure, !backupWorks);
        const QStringList after = store::test::databaseRows(app->databaseFile());
        if (!backupWorks) {
            // The database is unchanged and there is no request to end the process: the operation
            // did not run.
            QCOMPARE(after, before);
            QCOMPARE(ui::testing::endRequests(), 0);
            return;
        }
        QVERIFY(after != before);
        const std::vector<store::Backup> backups = store::listBackups();
        // The day's backup plus one taken before this operation.
        QCOMPARE(backups.size(), size_t(2));
        // The newest backup comes first, and it holds the rows from before the operation.
        QCOMPARE(store::test::databaseRows(backups.front().path), before);
    }

    // "Restore a backup" lists the backups, the last taken first, with date,
    // time, size and reason. The backup is chosen first; then a countdown of
    // its own, whose words fit its window; then the database is backed up
    // and replaced by the one chosen.
    void restoreChoosesFirstThenCountsDown() {
        app->createProfile(kAnn, kPassword);  // the day's backup: ann alone
        // The only backup so far, holding ann alone.
        const store::Backup daily = store::listBackups().front();
        store::Session::instance().end();
        // bob arrives after the backup, so restoring that backup must drop him.
        app->createProfile(QStringLiteral("bob"), QStringLiteral("b"));
        store::Session::instance().end();
        const QStringList withBob = store::test::databaseRows(app->databaseFile());

        QStringList steps;
        QStringList dailyRow;
        QString countdownTitle, warning;
        bool warningFits = false;
        // Runs once the chooser is up and waiting, inside its own event loop.
        whenIdle([&] {
            auto* chooser = app->settingsWindow()->findChild<RestoreBackupDialog*>();
            QVERIFY(chooser && chooser->isVisible());
            // If the countdown were already visible here, it would have come before the choice.
            steps << (app->countdown()->isVisible() ? "countdown first" : "chosen first");
            // A failed check below still leaves the window.
            const auto leave = qScopeGuard([chooser] {
                if (chooser->isVisible()) child<QAbstractButton>(chooser, QStringLiteral("cancelButton"))->click();
            });
            QTreeWidget* list = child<QTreeWidget>(chooser, QStringLiteral("backupList"));
            QCOMPARE(list->topLevelItemCount(), 1);
            for (int column = 0; column < list->columnCount(); ++column) dailyRow << list->topLevelItem(0)->text(column);
            // Queued for the countdown that the restore button below opens, 20 ms after idle.
            whenIdle([&] {
                CountdownConfirmation* countdown = app->countdown();
                steps << (countdown->isVisible() ? "countdown" : "no countdown");
                countdownTitle = countdown->windowTitle();
                const auto* label = child<QLabel>(countdown, "Label1");
                warning = label->text();
                // The label needs no more height than it has at its width, so no words are cut.
                warningFits = label->heightForWidth(label->width()) <= label->height();
                confirmCountdown(countdown);
            }, 20);
            // The one backup is chosen before "restore".
            list->setCurrentItem(list->topLevelItem(0));
            child<QAbstractButton>(chooser, QStringLiteral("restoreButton"))->click();
        });
        child<QPushButton>(app->settingsWindow(), QStringLiteral("restoreBackup"))->click();

        // The choice came first and the countdown followed it.
        QCOMPARE(steps, (QStringList{"chosen first", "countdown"}));
        const QLocale locale;
        // The columns: date and time in the locale's short form, size, and the reason in words.
        QCOMPARE(dailyRow, (QStringList{locale.toString(daily.takenAt.date(), QLocale::ShortFormat),
                                        locale.toString(daily.takenAt.time(), QLocale::ShortFormat),
                                        locale.formattedDataSize(daily.size), "first sign-in of the day"}));
        QCOMPARE(countdownTitle, QStringLiteral("Confirm the restore"));
        QVERIFY2(warning.contains(locale.toString(daily.takenAt, QLocale::ShortFormat)) &&
                     warning.contains("(first sign-in of the day)") && warning.endsWith("Are you sure ?"),
                 qPrintable(warning));
        QVERIFY2(warningFits, "the countdown's words are cut");
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Success"));
        QVERIFY2(shown[0].text.contains("restored"), qPrintable(shown[0].text));
        // The database now holds exactly the rows of the day's backup.
        QCOMPARE(store::test::databaseRows(app->databaseFile()), store::test::databaseRows(daily.path));
        const std::vector<store::Backup> backups = store::listBackups();
        QCOMPARE(backups.size(), size_t(2));
        // The newest backup was taken by the restore itself, before it replaced the database, and
        // still holds bob.
        QCOMPARE(backups.front().reason, store::BackupReason::Restore);
        QCOMPARE(store::test::databaseRows(backups.front().path), withBob);
        app->signIn(kAnn, kPassword);
        QVERIFY(sessionOpen());
    }

    // A restore or import that ends before it changed anything leaves no
    // backup behind, and removes none: two cancelled restores with two
    // backups kept take neither of them.
    void anOperationThatChangedNothingLeavesNoBackup_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("stop");
        QTest::newRow("restore, no backup chosen") << "restore" << "chooser";
        QTest::newRow("restore, No way") << "restore" << "countdown";
        QTest::newRow("database import, No way") << "import" << "countdown";
        QTest::newRow("database import, no file chosen") << "import" << "chooser";
        QTest::newRow("database import, not a database") << "import" << "refused";
        QTest::newRow("exchange-file import, not an exchange file") << "exchange" << "refused";
    }
    void anOperationThatChangedNothingLeavesNoBackup() {
        QFETCH(QString, operation);
        QFETCH(QString, stop);
        // Two backups kept, written to the fixture's config.ini before anything reads it.
        QSettings(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("guard/backups_kept"), 2);
        app->createProfile(kAnn, kPassword);  // the day's backup
        addRootKeyFile(QStringLiteral("Mail"));
        // A second backup reaches the limit of two, so any new backup would push one out and
        // change the list.
        store::backUpDatabase(store::BackupReason::PasswordChange, 2);
        // Restore and database import run signed out; the exchange import needs the session to
        // open "Mail".
        if (operation != "exchange") store::Session::instance().end();
        const QStringList backupsBefore = backupPaths();
        const QStringList before = store::test::databaseRows(app->databaseFile());
        QTemporaryDir elsewhere;
        const QString notADatabase = elsewhere.filePath(QStringLiteral("notes.txt"));
        writeFile(notADatabase, "not a database\n");

        // Two rounds, so that even two unneeded backups would show, by pushing out both kept ones.
        for (int round = 0; round < 2; ++round) {
            // The countdown is confirmed unless the row stops there; "No way" then closes whatever
            // is still open.
            const auto answerCountdown = [this, stop] {
                whenIdle([this, stop] {
                    CountdownConfirmation* countdown = app->countdown();
                    if (stop != "countdown") confirmCountdown(countdown);
                    if (countdown->isVisible()) noWayButton(countdown)->click();
                });
            };
            if (operation == "restore") {
                whenIdle([this, stop, answerCountdown] {
                    auto* chooser = app->settingsWindow()->findChild<RestoreBackupDialog*>();
                    QVERIFY(chooser);
                    if (stop == "chooser") {
                        child<QAbstractButton>(chooser, QStringLiteral("cancelButton"))->click();
                        return;
                    }
                    answerCountdown();
                    child<QAbstractButton>(chooser, QStringLiteral("restoreButton"))->click();
                });
                child<QPushButton>(app->settingsWindow(), QStringLiteral("restoreBackup"))->click();
            } else if (operation == "import") {
                answerCountdown();
                // No reply is queued when the countdown is refused, because the chooser never
                // opens; nullopt is a cancelled chooser, and notes.txt is a file that is refused.
                if (stop != "countdown") ui::testing::queueChooserReply(stop == "chooser" ? std::nullopt : std::optional(notADatabase));
                child<QPushButton>(app->settingsWindow(), QStringLiteral("BitBtn1"))->click();
            } else {
                app->openKeyFile(QStringLiteral("Mail"));
                ui::testing::queueChooserReply(notADatabase);
                app->action(QStringLiteral("Importfromfilekfd1"))->trigger();
            }
            ui::testing::takeShown();
        }
        // The same backups and the same rows: nothing was taken and nothing was removed.
        QCOMPARE(backupPaths(), backupsBefore);
        QCOMPARE(store::test::databaseRows(app->databaseFile()), before);
    }

    // The setting for the number of backups is what rotation keeps.
    void rotationKeepsTheConfiguredNumber() {
        // Three backups kept.
        QSettings(app->folder() + QStringLiteral("config.ini"), QSettings::IniFormat)
            .setValue(QStringLiteral("guard/backups_kept"), 3);
        app->createProfile(kAnn, kPassword);
        addRootKeyFile(QStringLiteral("Mail"));
        QTemporaryDir elsewhere;
        // Four imports, each backed up first; with the day's first sign-in that makes five backups
        // taken.
        for (int n = 0; n < 4; ++n) perform(Operation::ExchangeImport, elsewhere.path());
        // Rotation keeps the newest three.
        QCOMPARE(store::listBackups().size(), size_t(3));
        // The newest backup was taken before the fourth import, after three imports had each added
        // one credential: three rows in data.
        QCOMPARE(store::test::tableRows(store::listBackups().front().path, QStringLiteral("data")).size(), 3);
    }
};

KEYFOLD_TEST_MAIN(VaultGuardsTest)
#include "VaultGuardsTest.moc"
