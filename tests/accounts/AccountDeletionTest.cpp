/*
 * Tests account deletion end to end: the account window's delete button opens the countdown
 * confirmation, whose Yes and No way buttons are driven from a callback queued with whenIdle. Each
 * test starts with bob and alice each holding one folder, key and entry, with alice signed in, so
 * row counts show that only alice's data goes. Message boxes are answered through ui::testing and
 * endProcess calls are counted, so a test reads what would have been shown and whether the program
 * would have ended. The countdown's widgets are found by object name.
 */
#include "AccountFixture.h"

#include "accounts/NewProfileWindow.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/DatabasePath.h"
#include "store/Backups.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Countdown.h"
#include "support/gui/EventLoop.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// The same password for both accounts, so bob's credentials can still be checked after alice is
// gone.
const QString kPassword = QStringLiteral("pw");

// Counts one user's rows in one table; only the user is bound as a parameter, and the table name
// goes into the query text.
int rowsOf(const QString& table, const QString& user) {
    store::Connection connection(store::databasePath());
    return connection.query(QStringLiteral("SELECT * FROM %1 WHERE user_id = ?").arg(table), {user}).rowCount();
}

// One row each in folders, keys and data, so every count below is either 0 or 1.
void fillAccount(const QString& user) {
    store::insertFolder(user, "0", "-1", "0", "Mail", "3");
    store::insertKey(user, "0", "0", "Cards");
    store::insertEntry(user, "0", "0", {"me", "s3cret", "", ""});
}

QTimer* countdownTimer(const QWidget* countdown) { return child<QTimer>(countdown, "Timer"); }
}  // namespace

// "Delete this whole account" and the countdown that guards it.
class AccountDeletionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountFixture> f;

    // Runs `steps` on the open countdown window once "Delete this whole
    // account" has opened it. Whatever the steps leave open is closed with
    // "No way", so a failed check ends the test instead of leaving the
    // window waiting.
    void driveCountdown(const std::function<void(CountdownConfirmation*)>& steps) {
        // Queued before the click: the checks after each deleteWholeAccount rely on the click not
        // returning until the countdown is answered, so the steps run inside that wait.
        whenIdle([this, steps] {
            CountdownConfirmation* countdown = &f->countdown;
            QVERIFY(countdown->isVisible());
            steps(countdown);
            // Yes may already have closed it, so No way is pressed only while it is still visible.
            if (countdown->isVisible()) noWayButton(countdown)->click();
        });
    }

    void deleteWholeAccount() { child<QPushButton>(&f->accountWindow, "SpeedButton2")->click(); }

    // The countdown was left without a confirmation: no box, the program
    // goes on, the account window stays and alice keeps her account and data.
    void expectNothingDeleted() {
        // No box at all: even a refusal or an error box would show up here.
        QVERIFY(ui::testing::takeShown().isEmpty());
        QCOMPARE(ui::testing::endRequests(), 0);
        QVERIFY(f->accountWindow.isVisible());
        QVERIFY(store::userExists(store::accountId(QStringLiteral("alice"))));
        QCOMPARE(rowsOf(QStringLiteral("data"), QStringLiteral("alice")), 1);
    }

    void signInAs(const QString& user) {
        f->account.signInAs(user, kPassword);
        fillAccount(user);
        f->openAccountWindow();
    }

private slots:
    // bob is created and filled first and alice second, so bob's rows prove that a deletion is
    // limited to the signed-in account.
    void init() {
        f = std::make_unique<AccountFixture>(QStringLiteral("bob"), kPassword);
        fillAccount(QStringLiteral("bob"));
        signInAs(QStringLiteral("alice"));
    }
    void cleanup() { f.reset(); }

    void countdownEnablesYesAfterTenTicksOnly() {
        driveCountdown([](CountdownConfirmation* countdown) {
            QCOMPARE(yesButton(countdown)->text(), QStringLiteral("Yes (10)"));
            QVERIFY(!yesButton(countdown)->isEnabled());
            QVERIFY(countdownTimer(countdown)->isActive());
            QCOMPARE(countdownTimer(countdown)->interval(), 1000);
            // Nine ticks leave one to go: "Yes (1)", still disabled, and a click on it is ignored.
            tickCountdown(countdown, 9);
            QCOMPARE(yesButton(countdown)->text(), QStringLiteral("Yes (1)"));
            QVERIFY(!yesButton(countdown)->isEnabled());
            yesButton(countdown)->click();  // disabled: nothing happens
            QVERIFY(countdown->isVisible());
            // The tenth tick enables Yes, drops the count from its text and stops the timer.
            tickCountdown(countdown, 1);
            QCOMPARE(yesButton(countdown)->text(), QStringLiteral("Yes"));
            QVERIFY(yesButton(countdown)->isEnabled());
            QVERIFY(!countdownTimer(countdown)->isActive());
            yesButton(countdown)->click();
        });
        deleteWholeAccount();

        // One box, the deletion notice, and one end request: the program would close.
        QCOMPARE(ui::testing::takeShown().size(), 1);
        QCOMPARE(ui::testing::endRequests(), 1);
        QVERIFY(!store::userExists(store::accountId(QStringLiteral("alice"))));
        // alice's folders, keys and entries are gone, while bob's single row in each stays and he
        // can still sign in with the same password.
        for (const char* table : {"folders", "keys", "data"}) {
            QCOMPARE(rowsOf(QString::fromLatin1(table), QStringLiteral("alice")), 0);
            QCOMPARE(rowsOf(QString::fromLatin1(table), QStringLiteral("bob")), 1);
        }
        QVERIFY(store::checkCredentials(store::accountId(QStringLiteral("bob")), store::passwordHash(kPassword)));

        // The name is free again.
        f->account.signOut();
        // Creating a new profile named alice succeeds without any box, so nothing left of the old
        // account blocks the name.
        NewProfileWindow profile;
        QSignalSpy created(&profile, &NewProfileWindow::profileCreated);
        profile.show();
        child<QLineEdit>(&profile, "edtuser")->setText(QStringLiteral("alice"));
        child<QLineEdit>(&profile, "edtpwd1")->setText(QStringLiteral("another"));
        child<QLineEdit>(&profile, "edtpwd2")->setText(QStringLiteral("another"));
        child<ui::FlatButton>(&profile, "spadd")->click();
        QVERIFY(ui::testing::takeShown().isEmpty());
        QCOMPARE(created.size(), 1);
        QVERIFY(store::checkCredentials(store::accountId(QStringLiteral("alice")),
                                        store::passwordHash(QStringLiteral("another"))));
    }

    void deletionMessageThenEnd() {
        driveCountdown([](CountdownConfirmation* countdown) {
            tickCountdown(countdown, 10);
            yesButton(countdown)->click();
        });
        deleteWholeAccount();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Delete Account"));
        QCOMPARE(shown[0].text, QStringLiteral("The account was successfully deleted, the program will now close."));
        QCOMPARE(shown[0].icon, ui::Icon::Information);
    }

    void noWayAtAnyMomentChangesNothing_data() {
        QTest::addColumn<int>("ticks");
        // The rows press No way before any tick, midway, and after Yes has become enabled.
        QTest::newRow("at once") << 0;
        QTest::newRow("midway") << 5;
        QTest::newRow("once Yes is enabled") << 10;
    }
    void noWayAtAnyMomentChangesNothing() {
        QFETCH(int, ticks);
        driveCountdown([ticks](CountdownConfirmation* countdown) {
            tickCountdown(countdown, ticks);
            noWayButton(countdown)->click();
        });
        deleteWholeAccount();
        // No way both hides the countdown and stops its timer.
        QVERIFY(!f->countdown.isVisible());
        QVERIFY(!countdownTimer(&f->countdown)->isActive());
        expectNothingDeleted();
    }

    void secondOpeningStartsAgain() {
        // The first opening runs down to zero and is then left with No way by driveCountdown; the
        // second must start from 10 again.
        driveCountdown([](CountdownConfirmation* countdown) { tickCountdown(countdown, 10); });
        deleteWholeAccount();
        driveCountdown([](CountdownConfirmation* countdown) {
            QCOMPARE(yesButton(countdown)->text(), QStringLiteral("Yes (10)"));
            QVERIFY(!yesButton(countdown)->isEnabled());
            QVERIFY(countdownTimer(countdown)->isActive());
        });
        deleteWholeAccount();
        expectNothingDeleted();
    }

    void onlyTheButtonsCloseIt() {
        driveCountdown([](CountdownConfirmation* countdown) {
            // Escape is ignored, close() returns false and the window has no close button, so only
            // its two buttons end it.
            QTest::keyClick(countdown, Qt::Key_Escape);
            QVERIFY(countdown->isVisible());
            QVERIFY(!countdown->close());
            QVERIFY(countdown->isVisible());
            QVERIFY(countdownTimer(countdown)->isActive());
            QVERIFY(!(countdown->windowFlags() & Qt::WindowCloseButtonHint));
        });
        deleteWholeAccount();
        expectNothingDeleted();
    }

    // "No way" has the focus first; Tab reaches "Yes" only once it is
    // enabled; Enter answers with the focused button.
    void enterAnswersTheFocusedButton_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("deleted");
        // SpeedButton1 is No way and spok is Yes. A disabled Yes is skipped by Tab, so one Tab
        // stays on No way; once Yes is enabled, one Tab reaches it and a second wraps back to No
        // way.
        QTest::newRow("at once") << 0 << 0 << "SpeedButton1" << false;
        QTest::newRow("Tab while Yes is disabled") << 5 << 1 << "SpeedButton1" << false;
        QTest::newRow("Tab once Yes is enabled") << 10 << 1 << "spok" << true;
        QTest::newRow("Tab round to No way") << 10 << 2 << "SpeedButton1" << false;
    }
    void enterAnswersTheFocusedButton() {
        QFETCH(int, ticks);
        QFETCH(int, tabs);
        QFETCH(QString, focused);
        QFETCH(bool, deleted);
        QString focusedName;
        driveCountdown([&](CountdownConfirmation* countdown) {
            tickCountdown(countdown, ticks);
            // Each Tab goes to whichever widget has the focus at that moment, so the presses
            // follow the focus round.
            for (int n = 0; n < tabs; ++n) QTest::keyClick(countdown->focusWidget(), Qt::Key_Tab);
            QVERIFY(countdown->focusWidget());
            focusedName = countdown->focusWidget()->objectName();
            QTest::keyClick(countdown->focusWidget(), Qt::Key_Return);
        });
        deleteWholeAccount();
        QCOMPARE(focusedName, focused);
        // Returning the helper's call puts the rows that delete nothing through the same checks as
        // the other tests.
        if (!deleted) return expectNothingDeleted();
        QCOMPARE(ui::testing::takeShown().size(), 1);
        QVERIFY(!store::userExists(store::accountId(QStringLiteral("alice"))));
    }

    void accountPlaceholderReplacedOnce() {
        // A name that itself holds %ACCOUNT% shows whether the substituted text is scanned again.
        const QString user = QStringLiteral("x%ACCOUNT%y");
        // Hidden first, since signInAs opens the account window again for the new user.
        f->accountWindow.hide();
        signInAs(user);
        QString label;
        QString caption;
        driveCountdown([&](CountdownConfirmation* countdown) {
            label = child<QLabel>(countdown, "Label1")->text();
            caption = countdown->windowTitle();
        });
        deleteWholeAccount();
        QVERIFY(label.startsWith(QStringLiteral("WARNING : This operation will definitively delete x%ACCOUNT%y "
                                                "account and all his associate data")));
        // Exactly one %ACCOUNT%, the one inside the name: the placeholder was replaced once and
        // the result was not scanned again.
        QCOMPARE(label.count(QStringLiteral("%ACCOUNT%")), 1);
        QCOMPARE(caption, QStringLiteral("Delete x%ACCOUNT%y account."));
    }

    void failedDeletionKeepsTheWindowOpen() {
        // A trigger aborts any delete from data, making the deletion fail.
        store::Connection(store::databasePath())
            .execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON data BEGIN SELECT RAISE(ABORT, "
                                    "'refused'); END"));
        bool stayedOpen = false;
        driveCountdown([&](CountdownConfirmation* countdown) {
            tickCountdown(countdown, 10);
            yesButton(countdown)->click();
            // Read inside the steps, before driveCountdown's No way would close the window.
            stayedOpen = countdown->isVisible() && yesButton(countdown)->isEnabled();
        });
        deleteWholeAccount();
        QVERIFY(stayedOpen);
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);  // the default error box only
        QCOMPARE(shown[0].title, QStringLiteral("Korvane Software - Keyfold"));
        QCOMPARE(ui::testing::endRequests(), 0);
        // alice still exists although the failure came from the data table.
        QVERIFY(store::userExists(store::accountId(QStringLiteral("alice"))));  // all or nothing
    }

    // "alicf" signs in to alice's account record (the account id digests
    // only the first half of the name) and sees an empty vault. Neither a
    // deletion nor a password change from there may touch alice's record,
    // and the refusal names nobody.
    void anotherSpellingOfTheNameIsRefused_data() {
        QTest::addColumn<bool>("deletion");
        QTest::newRow("delete this whole account") << true;
        QTest::newRow("change password") << false;
    }
    void anotherSpellingOfTheNameIsRefused() {
        QFETCH(bool, deletion);
        // A snapshot of every row, compared at the end to prove nothing was written.
        const QStringList before = store::test::databaseRows(f->account.databaseFile());
        f->accountWindow.hide();
        f->account.signInAs(QStringLiteral("alicf"), kPassword);
        f->openAccountWindow();
        if (deletion) {
            bool looked = false, countdownShown = false;
            // The countdown should never open here, so no modal wait holds the click. The callback
            // only looks and records that it ran, pressing No way if a countdown did appear so the
            // test cannot hang.
            whenIdle([&] {
                CountdownConfirmation* countdown = &f->countdown;
                countdownShown = countdown->isVisible();
                if (countdownShown) noWayButton(countdown)->click();
                looked = true;
            });
            deleteWholeAccount();
            // Waits for the callback, since here the click returns before the event loop has been
            // idle.
            QVERIFY(waitUntil([&looked] { return looked; }));
            QVERIFY(!countdownShown);
        } else {
            QSignalSpy requested(&f->accountWindow, &AccountWindow::passwordChangeRequested);
            f->submitPasswords(kPassword, QStringLiteral("new"), QStringLiteral("new"));
            // The account window refuses before asking for a password change.
            QCOMPARE(requested.size(), 0);
        }
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        // Each path has its own title, but both show an error that names neither spelling.
        QCOMPARE(shown[0].title, deletion ? QStringLiteral("Delete Account") : QStringLiteral("Error"));
        QCOMPARE(shown[0].icon, ui::Icon::Error);
        QVERIFY2(shown[0].text.contains("stored under a different spelling of the user name") &&
                     !shown[0].text.contains("alice") && !shown[0].text.contains("alicf"),
                 qPrintable(shown[0].text));
        QCOMPARE(ui::testing::endRequests(), 0);
        QCOMPARE(store::test::databaseRows(f->account.databaseFile()), before);
    }
};

KEYFOLD_TEST_MAIN(AccountDeletionTest)
#include "AccountDeletionTest.moc"
