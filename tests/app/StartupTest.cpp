/*
 * Tests what happens at start-up. It checks the hidden windows the program creates and the
 * single-instance lock, which is held either per desktop session or beside the database. It checks
 * how a second copy is refused and then asks the running copy, over a local socket, to show its
 * window. It also checks the boxes shown for a database that cannot be made or is empty. Some
 * tests start a copy of the built executable as a child process with the offscreen platform and
 * answered boxes, and read what it said from standard error. The others drive the same app::
 * functions inside this process through AppFixture. initTestCase must run first: it points
 * XDG_RUNTIME_DIR at a temporary folder, so the per-session lock and socket stay apart from those
 * of the real desktop session.
 */
#include "accounts/SignInWindow.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "app/SecondStart.h"
#include "support/core/TestRegistry.h"
#include "support/core/FileLinks.h"
#include "support/core/Files.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"

#include "store/DatabaseLock.h"
#include "store/DatabasePath.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class StartupTest : public QObject {
    Q_OBJECT

    // The built program, copied into `folder`, where it keeps its kfd.db;
    // empty if the copy failed.
    static QString copyOfTheProgram(const QTemporaryDir& folder) {
        // The copy is named "keyfold" inside `folder`, and the tests below expect its kfd.db to
        // appear in that same folder.
        const QString exe = folder.filePath(QStringLiteral("keyfold"));
        // An empty result, rather than a failed check here, lets the caller's QVERIFY report the
        // failure; QFile::copy refuses an existing destination, which a fresh QTemporaryDir never
        // has.
        return QFile::copy(QStringLiteral(KEYFOLD_EXECUTABLE), exe) ? exe : QString();
    }
    // Headless, with every box the program shows answered and named on
    // standard error.
    static QProcessEnvironment answeringEnvironment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // "offscreen" lets the child create its windows with no display at all.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KEYFOLD_ANSWER_BOXES"), QStringLiteral("1"));
        return env;
    }

private slots:
    void initTestCase() {
        // Held by the test object so the folder lives through every test function; a local
        // QTemporaryDir would delete it on return while XDG_RUNTIME_DIR still named it.
        runtimeDir_ = std::make_unique<QTemporaryDir>();
        // Changes this process's own environment, so the in-process lock and socket use it, and so
        // does every child started with systemEnvironment(), unless a test overrides the variable.
        qputenv("XDG_RUNTIME_DIR", runtimeDir_->path().toLocal8Bit());
    }

    void thirteenWindowsCreatedHiddenSignInFirst() {
        AppFixture app;
        // Each by its described name, once.
        for (const char* name : {"TFrmLogin", "TFrmMain", "TFrmSet", "TFrmCat", "TFrmNewProfile", "TFrmAddPwd",
                                 "TFrmAddFolder", "TFrmDesc", "TFrmShowDesc", "TFrmAccount", "TFrmDelete",
                                 "TFrmAbout", "TFrmChangePwd"})
            QVERIFY2(!app.window(QString::fromLatin1(name))->isVisible(), name);
        // Sign-in window and main window are told apart by their titles.
        QCOMPARE(app.signInWindow()->windowTitle(), QStringLiteral("Login - Korvane Keyfold"));
        QCOMPARE(app.mainWindow()->windowTitle(), QStringLiteral("Korvane Keyfold 1.0 - By korvane.example"));
        // Nothing has signed in yet, so the session holds an empty key.
        QCOMPARE(store::Session::instance().key(), QString());
    }

    void aSecondLockIsRefusedAndAStaleOneRecovered_data() {
        QTest::addColumn<bool>("besideTheDatabase");
        QTest::newRow("per desktop session") << false;
        QTest::newRow("beside the database") << true;
    }
    // The two kinds of lock are reduced to one shape, a pointer that is null when refused, so the
    // same three calls below test both.
    void aSecondLockIsRefusedAndAStaleOneRecovered() {
        QFETCH(bool, besideTheDatabase);
        QTemporaryDir databaseFolder;
        store::setDatabaseFolder(databaseFolder.path());
        const auto acquire = [besideTheDatabase]() -> std::shared_ptr<void> {
            // acquireSingleInstance already yields null when the per-session lock is held
            // elsewhere.
            if (!besideTheDatabase) return app::acquireSingleInstance();
            std::shared_ptr<store::DatabaseLock> lock = app::acquireDatabaseLock();
            // The database lock object is returned even when it failed, so isLocked() decides
            // between the lock and null.
            return lock->isLocked() ? lock : nullptr;
        };
        auto first = acquire();
        QVERIFY(first);
        // The first holder is still alive, so a second attempt from this same process must fail.
        QVERIFY(!acquire());
        // The lock beside the database is a file named after it, kfd.db.lock, in the folder set
        // above.
        if (besideTheDatabase) QVERIFY(QFile::exists(databaseFolder.filePath(QStringLiteral("kfd.db.lock"))));
        // Dropping the only owner releases the lock; the next attempt then succeeds, which shows
        // the lock is not left behind.
        first.reset();
        QVERIFY(acquire());
    }

    // A second copy in another desktop session (another runtime folder) on
    // the same database is refused just the same, also when it reaches the
    // database under another name.
    void aSecondInstanceSaysSoAndLeavesTheDatabaseAlone_data() {
        QTest::addColumn<bool>("otherDesktopSession");
        QTest::addColumn<QString>("otherName");
        QTest::newRow("same desktop session") << false << QString();
        QTest::newRow("another desktop session") << true << QString();
        QTest::newRow("another folder, kfd.db a symbolic link to the first's") << true << QStringLiteral("symbolic");
        QTest::newRow("another folder, kfd.db a hard link to the first's") << true << QStringLiteral("hard");
    }
    void aSecondInstanceSaysSoAndLeavesTheDatabaseAlone() {
        QFETCH(bool, otherDesktopSession);
        QFETCH(QString, otherName);
        QTemporaryDir otherRuntime;
#ifndef KEYFOLD_TEST_HOOKS
        // Without the hook the child would wait on real boxes that nobody clicks.
        QSKIP("the program's boxes are answered only with -DKEYFOLD_TEST_HOOKS=ON");
#endif
        QTemporaryDir exeDir;
        QTemporaryDir otherExeDir;
        const QString exe = copyOfTheProgram(exeDir);
        QVERIFY(!exe.isEmpty());
        // The database the first copy makes next to its executable.
        const QString database = exeDir.filePath(QStringLiteral("kfd.db"));
        QProcessEnvironment env = answeringEnvironment();

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        // Up once it has made the database and holds it.
        QVERIFY(waitUntil([&] { return store::test::heldExclusively(database); }, 20000));
        // A byte snapshot, compared at the end to show that the refused copy wrote nothing.
        const QByteArray before = contents(database);

        QString secondExe = exe;
        // For the link rows, the second copy runs from a folder of its own, whose kfd.db is a
        // symbolic or hard link to the first's, so it reaches the same file under another path.
        if (!otherName.isEmpty()) {
            secondExe = otherExeDir.filePath(QStringLiteral("keyfold"));
            QVERIFY(QFile::copy(QStringLiteral(KEYFOLD_EXECUTABLE), secondExe));
            const QString link = otherExeDir.filePath(QStringLiteral("kfd.db"));
            // `otherName` is "symbolic" or "hard" in these rows; anything else non-empty would
            // take the hard-link branch.
            QVERIFY(otherName == "symbolic" ? QFile::link(database, link) : store::test::hardLink(database, link));
        }
        QProcess second;
        // `env` is a copy, so only the second copy gets the other runtime folder; with a separate
        // per-session lock, only the lock on the database itself can refuse it.
        if (otherDesktopSession) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime.path());
        second.setProcessEnvironment(env);
        second.start(secondExe, {});
        // The refused copy must end by itself within 20 s, and with a normal exit and code 0,
        // which is not a crash.
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // With boxes answered, each box appears on standard error as its title and text joined by
        // '|', as the expected string below shows.
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("Already in memory|Korvane Keyfold is already active in your system, "
                                              "check your system tray (next to the windows clock) !")),
                 qPrintable(said));
        // No "Login" on standard error means the sign-in window was never reached.
        QVERIFY(!said.contains(QStringLiteral("Login")));
        // The first copy is still running and its database is byte for byte unchanged.
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(contents(database), before);
        // Stopped and reaped here, before the QProcess goes out of scope.
        first.kill();
        first.waitForFinished();
    }

    // Both halves in this process: the request shows the running copy's
    // window as a click on the tray icon does, whatever state it is in.
    void aSecondStartShowsTheRunningWindow_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed out: the sign-in window") << false;
        QTest::newRow("kept in the tray: the main window") << true;
    }
    void aSecondStartShowsTheRunningWindow() {
        QFETCH(bool, signedIn);
        AppFixture app;
        // Forced on for this test; the guard puts the default back on any return, including a
        // failed check.
        MainWindow::overrideTrayAvailability(true);
        const auto trayBack = qScopeGuard([] { MainWindow::overrideTrayAvailability(std::nullopt); });
        MainWindow* main = app.mainWindow();
        QWidget* expected = app.signInWindow();
        if (signedIn) {
            // The "session" box is ticked before signing in, so that after the window closes the
            // session is still open, as the final check expects.
            child<QCheckBox>(app.signInWindow(), QStringLiteral("session"))->setChecked(true);
            app.createProfile(QStringLiteral("alice"), QStringLiteral("pw"));
            // With a tray available, closing leaves the session open, and the main window becomes
            // the window the request must bring back.
            main->close();
            expected = main;
        }
        // Drains the boxes recorded so far, so nothing from setting up is left over.
        ui::testing::takeShown();
        QVERIFY(!app.signInWindow()->isVisible() && !main->isVisible());

        // A socket in the fixture's folder, apart from the path the program itself would listen
        // on.
        const QString socket = app.folder() + QStringLiteral("keyfold.socket");
        app::SecondStartListener listener;
        // main is the context object, so the slot runs on main's thread and is dropped if main is
        // destroyed.
        connect(&listener, &app::SecondStartListener::showRequested, main, [main] { main->restoreApplication(); });
        QVERIFY(listener.listen(socket));
        // Returns true only when a listener took the request, as the next test shows for the case
        // with nobody listening.
        QVERIFY(app::askRunningCopyToShow(socket));
        // The request arrives through the event loop, so the check polls instead of testing at
        // once.
        QVERIFY(waitUntil([expected] { return expected->isVisible(); }));
        // Showing the window neither signs in nor signs out.
        QCOMPARE(store::Session::instance().isOpen(), signedIn);
    }

    // Only this user may ask; a socket a dead copy left is taken over;
    // anything but the request shows nothing; nobody listening is no error.
    void theSocketIsOwnerOnlyAndHearsOnlyTheRequest() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("keyfold.socket"));
        // Nobody is listening yet: the answer is false, and nothing fails.
        QVERIFY(!app::askRunningCopyToShow(path));
        // An empty regular file at the socket path stands for what a copy that died left behind;
        // listen must take the path over.
        QFile leftBehind(path);
        QVERIFY(leftBehind.open(QIODevice::WriteOnly));
        leftBehind.close();

        app::SecondStartListener listener;
        QSignalSpy requests(&listener, &app::SecondStartListener::showRequested);
        QVERIFY(listener.listen(path));
        // Masking out every owner and user bit leaves only the group and other bits, which must
        // all be clear.
        QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::Permissions());

        QLocalSocket stranger;
        stranger.connectToServer(path);
        // The stranger is the same user, so it may connect; what it sends is what must be refused.
        QVERIFY(stranger.waitForConnected(2000));
        stranger.write("open the vault\n");
        QVERIFY(stranger.waitForBytesWritten(2000));
        // The listener drops a connection whose line is not the request.
        QVERIFY(waitUntil([&stranger] { return stranger.state() == QLocalSocket::UnconnectedState; }));
        QVERIFY(app::askRunningCopyToShow(path));
        // Exactly one showRequested, from the real request, so the stranger's line did not count.
        QVERIFY(waitUntil([&requests] { return requests.size() == 1; }));

        listener.close();
        // Closing the listener removes its socket file.
        QVERIFY(!QFile::exists(path));
    }

    // The built program, started while this process holds the instance lock
    // and listens as the running copy would: after its box it asks for the
    // window, and ends.
    void theBuiltProgramsSecondStartAsksForTheWindow() {
#ifndef KEYFOLD_TEST_HOOKS
        QSKIP("the program's boxes are answered only with -DKEYFOLD_TEST_HOOKS=ON");
#endif
        // Holding the per-session lock here makes the started copy find itself second.
        const auto instanceLock = app::acquireSingleInstance();
        QVERIFY(instanceLock);
        app::SecondStartListener listener;
        QSignalSpy requests(&listener, &app::SecondStartListener::showRequested);
        // Listens on the path the program computes itself, so the child's request reaches this
        // process.
        QVERIFY(listener.listen(app::secondStartSocketPath()));

        QTemporaryDir exeDir;
        const QString exe = copyOfTheProgram(exeDir);
        QVERIFY(!exe.isEmpty());
        QProcess second;
        second.setProcessEnvironment(answeringEnvironment());
        second.start(exe, {});
        // Both conditions are polled together for up to 20 s, because the request may be seen
        // before or after the child exits.
        QVERIFY(waitUntil([&] { return second.state() == QProcess::NotRunning && requests.size() == 1; }, 20000));
        QCOMPARE(second.exitCode(), 0);
        // The box title comes first on standard error, before '|'.
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).startsWith(QStringLiteral("Already in memory|")));
        // No kfd.db next to the refused copy: it gave up before making a database.
        QVERIFY(!QFile::exists(exeDir.filePath(QStringLiteral("kfd.db"))));
    }

    void aDatabaseThatCannotBeCreatedIsFatal() {
        AppFixture app;
        // The handler that a database failure calls is installed here, and the folder set next has
        // no parent to make it in.
        store::setFatalDatabaseHandler(app::showFatalDatabaseError);
        store::setDatabaseFolder(app.folder() + QStringLiteral("missing/folder"));
        // Showing the sign-in window is what tries to make the database here, and so what brings
        // up the box.
        app.signInWindow()->show();
        const auto shown = ui::testing::takeShown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().title, QStringLiteral("Fatal Error"));
        QCOMPARE(shown.first().text,
                 QStringLiteral("Could not create the local database, please try again with administrator rights"));
        // In tests, a request to end the process is counted instead of carried out; one box means
        // one request.
        QCOMPARE(ui::testing::endRequests(), 1);
    }

    void aZeroLengthDatabaseIsKeptAndSignInShowsTheError() {
        AppFixture app;
        // Opening for writing and closing at once leaves a zero-length kfd.db in the fixture's
        // place.
        QFile empty(app.databaseFile());
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        app.signIn(QStringLiteral("alice"), QStringLiteral("pw"));
        const auto shown = ui::testing::takeShown();
        // Exactly one box, an error, and the sign-in window stays up for another try.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Korvane Software - Keyfold"));
        QCOMPARE(shown.first().icon, ui::Icon::Error);
        QVERIFY(app.signInWindow()->isVisible());
        // Still zero bytes: the failed sign-in neither removed nor rewrote the file.
        QCOMPARE(QFileInfo(app.databaseFile()).size(), 0);
    }

private:
    // Set in initTestCase; deleting it removes the runtime folder only when the test object goes.
    std::unique_ptr<QTemporaryDir> runtimeDir_;
};

KEYFOLD_TEST_MAIN(StartupTest)
#include "StartupTest.moc"
