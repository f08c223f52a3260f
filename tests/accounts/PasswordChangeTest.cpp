/*
 * Drives the account window's password change from its OK button: refusals and their order, a
 * successful change that leaves folders, keys and credentials reading the same under the new
 * session key, failures that keep the old key, and a session switch made during a change. init
 * gives each test a fresh AccountFixture signed in with kOld. plainFolders and plainAccount read
 * the store under the current session key, so equal lists before and after a change mean the
 * content survived it. changePassword submits and then serves the worker to its end, so the checks
 * that follow see the finished state.
 */
#include "AccountFixture.h"

#include "accounts/SignInWindow.h"
#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "support/core/TestRegistry.h"
#include "ui/MessageBox.h"
#include "ui/PercentBar.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// init signs the fixture in with kOld; a successful change moves the account to kNew.
const QString kUser = QStringLiteral("alice");
const QString kOld = QStringLiteral("old pw");
const QString kNew = QStringLiteral("new pw");

// The account's tree and credentials in plain text, under the session key.
QStringList plainFolders() {
    QStringList lines;
    // The fields are joined without a separator, in the order id, parent, colour, name.
    for (const store::StoredFolder& f : store::readFolders(kUser)) lines << f.id + f.parentId + f.colour + f.name;
    return lines;
}

QStringList plainAccount() {
    QStringList lines = plainFolders();
    for (const store::StoredKey& k : store::readKeys(kUser)) lines << k.id + k.parentId + k.name;
    for (const store::Credential& c : store::readCredentials(kUser, QStringLiteral("0")))
        lines << QStringList{c.id, c.user, c.password, c.url, c.description, c.fav}.join(u'|');
    return lines;
}

void fillAccount() {
    // Two folders, one key and two credentials; the progress test counts folder rows 1 and 2 of 2.
    // The non-ASCII name and the multi-line description must read back unchanged after a change.
    store::insertFolder(kUser, "0", "-1", "0", "Mail", "3");
    store::insertFolder(kUser, "1", "0", "1", "Bank ü", "5");
    store::insertKey(kUser, "0", "1", "Cards");
    store::insertEntry(kUser, "0", "0", {"me", "s3cret", "bank.example", "two\r\nlines"});
    // A credential with empty password, URL and description fields.
    store::insertEntry(kUser, "1", "0", {"you", "", "", ""});
}

QStringList shownTitlesAndTexts() {
    QStringList shown;
    for (const auto& box : ui::testing::takeShown()) shown << box.title + " | " + box.text;
    return shown;
}

// Compared with store::sessionKey(user, password) to tell which password the open session now runs
// under.
QString sessionKey() { return store::Session::instance().key(); }
}  // namespace

// The account window's "OK", the change it starts, and the new key it hands
// to the session.
class PasswordChangeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AccountFixture> f;

    // Starts the change through "OK" and serves it until it has ended.
    void changePassword(const QString& current, const QString& next) {
        // Both new fields get the same text, so the repetition check never refuses.
        f->submitPasswords(current, next, next);
        PasswordChangeWorker::waitForChange();
    }

private slots:
    // Every test starts signed in with kOld in a fresh fixture.
    void init() { f = std::make_unique<AccountFixture>(kUser, kOld); }
    void cleanup() { f.reset(); }

    void refusalsComeInOrder_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("icon");
        // The wrong current password is reported although the repetition also differs, so the
        // current password is checked first.
        QTest::newRow("wrong current, also different repetition")
            << "wrong" << "a" << "b"
            << "Wrong password | The current password is wrong, please enter the original password before changing !"
            << int(ui::Icon::Error);
        // A repetition mismatch is reported before the check that the new password equals the
        // current one.
        QTest::newRow("different repetition, also same as current")
            << kOld << kOld << "other" << "Password doesn't match | New password is different than the original one Repeat !"
            << int(ui::Icon::Warning);
        // Once trimmed, all three fields read "old pw", so the refusal is that the new password
        // equals the current one.
        QTest::newRow("same password once trimmed")
            << " old pw\t" << "  old pw " << "old pw"
            << "Error | Current and new password and exactly the same, if you want to change, choose a different one"
            << int(ui::Icon::Error);
    }
    void refusalsComeInOrder() {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, repeat);
        QFETCH(QString, box);
        QFETCH(int, icon);
        // The spy exists before the submit, so any request the submit makes is counted.
        QSignalSpy requested(&f->accountWindow, &AccountWindow::passwordChangeRequested);
        AccountWindow* account = f->submitPasswords(current, next, repeat);
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title + " | " + shown[0].text, box);
        QCOMPARE(int(shown[0].icon), icon);
        QVERIFY(account->isVisible());
        QCOMPARE(requested.size(), 0);
        QVERIFY(!f->progress.isVisible());
        QVERIFY(!PasswordChangeWorker::changing());
        // After a refusal, the current-password field holds its text trimmed.
        QCOMPARE(child<QLineEdit>(account, "edtpwd")->text(), current.trimmed());
        // The session still runs under kOld's key, so nothing was changed.
        QCOMPARE(sessionKey(), store::sessionKey(kUser, kOld));
    }

    void changeReEnciphersEverythingAndShowsTheSteps() {
        fillAccount();
        const QStringList before = plainAccount();
        PasswordChangeProgress* progress = &f->progress;
        QStringList phases;
        QStringList rows;
        auto* phaseBar = child<ui::PercentBar>(progress, "p2");
        auto* rowBar = child<ui::PercentBar>(progress, "p1");
        // A bar's text is recorded only when it differs from the last one recorded, so repeated
        // updates collapse into distinct steps.
        connect(progress, &PasswordChangeProgress::barsChanged, this, [&] {
            if (phases.isEmpty() || phases.last() != phaseBar->text()) phases << phaseBar->text();
            if (rows.isEmpty() || rows.last() != rowBar->text()) rows << rowBar->text();
        });
        QSignalSpy started(progress, &PasswordChangeProgress::changeStarted);
        QSignalSpy finished(progress, &PasswordChangeProgress::changeFinished);

        HostWindow& main = f->account.host();
        AccountWindow* account = f->submitPasswords(kOld, kNew, kNew);
        // While it runs: the progress window alone, the main window disabled.
        QVERIFY(progress->isVisible());
        QVERIFY(!account->isVisible());
        QVERIFY(!main.isEnabled());
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 0);
        PasswordChangeWorker::waitForChange();

        QCOMPARE(shownTitlesAndTexts(), QStringList{"Success | The password was successfully changed !"});
        // The phase bar moves in four steps of 25% and then resets to 0%.
        QCOMPARE(phases, (QStringList{"0%", "25%", "50%", "75%", "100%", "0%"}));
        // Folders 1 and 2 of 2, the key file, the credentials, each back to 0.
        QCOMPARE(rows, (QStringList{"0%", "100%", "0%", "50%", "100%", "0%", "100%", "0%", "50%", "100%", "0%"}));
        QVERIFY(!progress->isVisible());
        QVERIFY(main.isEnabled());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(sessionKey(), store::sessionKey(kUser, kNew));
        QCOMPARE(plainAccount(), before);

        // Signs out, then signs in with the old password and then the new one. The old password
        // must give the error box, and only the new one opens a session.
        f->account.signOut();
        SignInWindow login;
        QSignalSpy signedIn(&login, &SignInWindow::signedIn);
        // The same window serves both attempts; show() is called each time because a successful
        // sign-in hides it.
        for (const QString& password : {kOld, kNew}) {
            login.show();
            child<QLineEdit>(&login, "edtuser")->setText(kUser);
            child<QLineEdit>(&login, "edtpwd")->setText(password);
            child<ui::FlatButton>(&login, "splog")->click();
        }
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Error | Username doesn't exist or password is wrong !"});
        QCOMPARE(signedIn.size(), 1);
        // Argument 1 of signedIn is the session key, which must be the one made from the new
        // password.
        QCOMPARE(signedIn.first().at(1).toString(), store::sessionKey(kUser, kNew));
        // Signs the fixture back in under kNew, so plainAccount reads with the new key and must
        // match the contents before the change.
        f->account.signInAs(kUser, kNew);
        QCOMPARE(plainAccount(), before);
    }

    void emptyAccountAndEmptyNewPassword() {
        // With no fillAccount, the change runs over an empty account, and an empty new password is
        // still accepted.
        changePassword(kOld, QString());
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Success | The password was successfully changed !"});
        QVERIFY(store::checkCredentials(store::accountId(kUser), store::passwordHash(QString())));
        QCOMPARE(sessionKey(), store::sessionKey(kUser, QString()));
    }

    void failedChangeKeepsTheOldKey_data() {
        QTest::addColumn<QString>("breakage");
        // The trigger aborts the update of credential '1', so the change fails partway through.
        QTest::newRow("a trigger refuses a credential") << "CREATE TRIGGER refuse BEFORE UPDATE ON data WHEN "
                                                           "NEW.data_id = '1' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // Overwrites every key-file name with text that does not decipher, so that step of the
        // change fails.
        QTest::newRow("a key-file name does not decipher") << "UPDATE keys SET name = '00FF00FF00FF00FF00FF00FF'";
    }
    void failedChangeKeepsTheOldKey() {
        QFETCH(QString, breakage);
        fillAccount();
        // The breakage is written straight into the account's database file, not through the
        // store's own calls.
        store::Connection(f->account.databaseFile()).execute(breakage);
        // Read before the change, under the old key, for comparison afterwards.
        const QStringList folders = plainFolders();
        QSignalSpy finished(&f->progress, &PasswordChangeProgress::changeFinished);

        changePassword(kOld, kNew);
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Error"));
        // Only the opening words are compared, so the rest of the text may differ between rows.
        QVERIFY(shown[0].text.startsWith(QStringLiteral("The password was not changed")));
        QCOMPARE(shown[0].icon, ui::Icon::Error);

        QCOMPARE(sessionKey(), store::sessionKey(kUser, kOld));
        QVERIFY(store::checkCredentials(store::accountId(kUser), store::passwordHash(kOld)));
        QCOMPARE(plainFolders(), folders);  // still under the old key
        QVERIFY(!f->progress.isVisible());
        QVERIFY(f->account.host().isEnabled());
        // changeFinished is emitted once on failure as well.
        QCOMPARE(finished.size(), 1);
    }

    // The key a change made belongs to the session it was started in; a
    // session opened meanwhile keeps its own, even for the same account.
    void theNewKeyGoesToItsOwnSessionOnly() {
        fillAccount();
        bool switched = false;
        // On the first bar update, signs out and back in with the old password, so a new session
        // is opened while the change runs; std::exchange makes this happen only once.
        connect(&f->progress, &PasswordChangeProgress::barsChanged, this, [&] {
            if (std::exchange(switched, true)) return;
            f->account.signOut();
            f->account.signInAs(kUser, kOld);
        });
        changePassword(kOld, kNew);
        QVERIFY(switched);
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Success | The password was successfully changed !"});
        // The session opened meanwhile keeps the key made from kOld.
        QCOMPARE(sessionKey(), store::sessionKey(kUser, kOld));
        // The stored credentials have moved to kNew even though this session did not take the new
        // key.
        QVERIFY(store::checkCredentials(store::accountId(kUser), store::passwordHash(kNew)));
    }

    // "Go to login process": what it means for the session is the main
    // window's; the account window says so and leaves.
    void goToLoginProcessAsksForTheSignInWindow() {
        QSignalSpy requested(&f->accountWindow, &AccountWindow::signInRequested);
        AccountWindow* account = f->openAccountWindow();
        // SpeedButton1 is the "Go to login process" button.
        child<QPushButton>(account, "SpeedButton1")->click();
        QCOMPARE(requested.size(), 1);
        QVERIFY(!account->isVisible());
        QVERIFY(f->account.host().isEnabled());
        // The session stays open, because the account window only asks for the sign-in window.
        QVERIFY(store::Session::instance().isOpen());
    }
};

KEYFOLD_TEST_MAIN(PasswordChangeTest)
#include "PasswordChangeTest.moc"
