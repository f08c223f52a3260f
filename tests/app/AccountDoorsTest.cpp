// The account windows inside the program: where each door leads, and what
// the program holds still while a password change runs.
#include "accounts/AccountWindow.h"
#include "accounts/NewProfileWindow.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/PasswordChangeWorker.h"
#include "accounts/SignInWindow.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "store/Database.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
// The name and password used for every profile these tests create.
const QString kUser = QStringLiteral("alice");
const QString kPassword = QStringLiteral("old pw");

// Reads the shared session singleton rather than the state of any window.
bool sessionOpen() { return store::Session::instance().isOpen(); }
}  // namespace

class AccountDoorsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    // Names come out in this fixed order and not in the order the windows were shown, so an
    // expected list must follow it, with sign-in before settings.
    QStringList visibleWindows() const {
        QStringList shown;
        const QList<std::pair<const char*, QWidget*>> windows{{"sign-in", app->signInWindow()},
                                                              {"new profile", app->newProfileWindow()},
                                                              {"main", app->mainWindow()},
                                                              {"account", app->accountWindow()},
                                                              {"settings", app->settingsWindow()}};
        for (const auto& [name, window] : windows)
            if (window->isVisible()) shown << QString::fromLatin1(name);
        return shown;
    }

    // Goes in through the main window's spset button, as a person does, and returns the account
    // window the fixture holds.
    AccountWindow* openAccountWindow() const {
        child<QToolButton>(app->mainWindow(), QStringLiteral("spset"))->click();
        return app->accountWindow();
    }

private slots:
    void init() {
        // Set before each fixture is made, so every test starts from the same pause setting.
        PasswordChangePauses::set(PasswordChangePauses::none());
        app = std::make_unique<AppFixture>();
    }
    void cleanup() {
        // Waits for any running password change first, so none is still working when the fixture
        // and its database are torn down.
        PasswordChangeWorker::waitForChange();
        app.reset();
    }

    // The sign-in window leads to the main window, to a new profile and to
    // the settings; a cancelled profile leads back, with what was typed.
    void theDoorsOfTheSignInWindow() {
        SignInWindow* login = app->signInWindow();
        login->show();
        child<QLineEdit>(login, "edtuser")->setText(QStringLiteral("typed"));
        // createacc is a label, so it is clicked with the mouse instead of through click().
        QTest::mouseClick(child<QLabel>(login, "createacc"), Qt::LeftButton);
        QCOMPARE(visibleWindows(), QStringList{"new profile"});
        child<ui::FlatButton>(app->newProfileWindow(), "spcancel")->click();
        QCOMPARE(visibleWindows(), QStringList{"sign-in"});
        // Cancelling the profile leads back to the sign-in window with the typed name kept.
        QCOMPARE(child<QLineEdit>(login, "edtuser")->text(), QStringLiteral("typed"));
        child<ui::FlatButton>(login, "spconf")->click();
        // Settings open beside the sign-in window, which stays shown; they are hidden again before
        // the next door is tried.
        QCOMPARE(visibleWindows(), (QStringList{"sign-in", "settings"}));
        app->settingsWindow()->hide();

        QTest::mouseClick(child<QLabel>(login, "createacc"), Qt::LeftButton);
        NewProfileWindow* profile = app->newProfileWindow();
        child<QLineEdit>(profile, "edtuser")->setText(kUser);
        child<QLineEdit>(profile, "edtpwd1")->setText(kPassword);
        child<QLineEdit>(profile, "edtpwd2")->setText(kPassword);
        // Adding the profile signs in straight away, leaving only the main window.
        child<ui::FlatButton>(profile, "spadd")->click();
        QCOMPARE(visibleWindows(), QStringList{"main"});
        app->mainWindow()->hide();  // ends that session: "session" is unchecked
        QVERIFY(!sessionOpen());
        // Signing in again brings back the main window for the same user.
        app->signIn(kUser, kPassword);
        QCOMPARE(visibleWindows(), QStringList{"main"});
        QCOMPARE(store::Session::instance().userName(), kUser);
    }

    void goToLoginProcess_data() {
        QTest::addColumn<bool>("keepSession");
        // answer holds a ui::Answer as an int; -1 marks the row where no question is expected, so
        // nothing is queued for it.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("sessionAfter");
        QTest::newRow("kept session, logoff refused") << true << int(ui::Answer::No) << true << true;
        QTest::newRow("kept session, logoff confirmed") << true << int(ui::Answer::Yes) << true << false;
        QTest::newRow("session not kept") << false << -1 << false << false;
    }
    void goToLoginProcess() {
        QFETCH(bool, keepSession);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, sessionAfter);
        MainWindow* main = app->mainWindow();
        app->createProfile(kUser, kPassword);
        main->hide();
        child<QCheckBox>(app->signInWindow(), "session")->setChecked(keepSession);
        app->signIn(kUser, kPassword);
        // The Logoff button is shown only for a kept session.
        QCOMPARE(child<QToolButton>(main, QStringLiteral("btnlogoff"))->isHidden(), !keepSession);
        // Queued before the click, because the question is asked while the click runs.
        if (answer >= 0) ui::testing::queueAnswer(ui::Answer(answer));

        AccountWindow* account = openAccountWindow();
        child<QPushButton>(account, "SpeedButton1")->click();
        const auto shown = ui::testing::takeShown();
        // A kept session gets exactly one box, titled Logoff; an unkept one gets none.
        QCOMPARE(shown.size(), asked ? 1 : 0);
        if (asked) QCOMPARE(shown[0].title, QStringLiteral("Logoff"));
        // The session and the main window outlast only a refused logoff. In every row the sign-in
        // window shows, the account window closes and the main window is left enabled.
        QCOMPARE(sessionOpen(), sessionAfter);
        QCOMPARE(main->isVisible(), sessionAfter);
        QVERIFY(app->signInWindow()->isVisible());
        QVERIFY(!account->isVisible());
        QVERIFY(main->isEnabled());
    }

    // While a change runs nothing may end the session or write under the old
    // key: the account window is disabled and the tray offers neither
    // "Close" nor "Logoff"; when it ends, well or not, both are offered.
    void aPasswordChangeHoldsTheWindowsAndTheTray_data() {
        QTest::addColumn<bool>("fails");
        QTest::newRow("changed") << false;
        QTest::newRow("failed") << true;
    }
    void aPasswordChangeHoldsTheWindowsAndTheTray() {
        QFETCH(bool, fails);
        MainWindow* main = app->mainWindow();
        app->createProfile(kUser, kPassword);
        // In the failing row a trigger aborts every update of users, so the change fails when it
        // writes; the temporary Connection runs the statement at once.
        if (fails)
            store::Connection(app->databaseFile())
                .execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON users BEGIN SELECT RAISE(ABORT, "
                                        "'refused'); END"));
        // Close1 and Logoff1 are the tray menu's actions, found on the main window.
        QAction* close = child<QAction>(main, QStringLiteral("Close1"));
        QAction* logOff = child<QAction>(main, QStringLiteral("Logoff1"));

        AccountWindow* account = openAccountWindow();
        child<QLineEdit>(account, "edtpwd")->setText(kPassword);
        child<QLineEdit>(account, "edtpwd1")->setText(QStringLiteral("new pw"));
        child<QLineEdit>(account, "edtpwd2")->setText(QStringLiteral("new pw"));
        // splog starts the change; the checks right after it see the windows while the change
        // runs.
        child<ui::FlatButton>(account, "splog")->click();
        QVERIFY(app->passwordChangeProgress()->isVisible());
        QVERIFY(!account->isEnabled());
        QVERIFY(!main->isEnabled());
        QVERIFY(!close->isVisible());
        QVERIFY(!logOff->isVisible());
        // Blocks until the worker ends, whether it succeeded or failed.
        PasswordChangeWorker::waitForChange();

        // One box reports the outcome: Success, or Error when the trigger refused the write.
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, fails ? QStringLiteral("Error") : QStringLiteral("Success"));
        // In both rows everything that was held is given back.
        QVERIFY(!app->passwordChangeProgress()->isVisible());
        QVERIFY(account->isEnabled());
        QVERIFY(main->isEnabled());
        QVERIFY(close->isVisible());
        QVERIFY(logOff->isVisible());
    }
};

KEYFOLD_TEST_MAIN(AccountDoorsTest)
#include "AccountDoorsTest.moc"
