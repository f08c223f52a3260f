/*
 * Tests the sign-in and new-profile windows on their own, each test with a fresh WindowTestScope
 * and fresh windows from init. Spies catch the windows' signals, and sessionsAskedFor turns each
 * signal's first two arguments into "user key" text. That text is compared with session(), built
 * from store::sessionKey, so a test checks which session would open without opening one. Box texts
 * are drained through ui::testing::takeShown, and userRows counts the accounts stored in the
 * scope's database file.
 */
#include "accounts/NewProfileWindow.h"
#include "accounts/SignInWindow.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/gui/HostWindow.h"
#include "support/gui/SignedInFixture.h"
#include "support/gui/Widgets.h"
#include "support/gui/WindowTestScope.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// The same text is shown for an unknown user and for a wrong password.
const QString wrongLogin = QStringLiteral("Username doesn't exist or password is wrong !");

QStringList shownTexts() {
    QStringList texts;
    for (const auto& shown : ui::testing::takeShown()) texts << shown.text;
    return texts;
}

// The user name and key of each session a window asked to open.
QStringList sessionsAskedFor(const QSignalSpy& spy) {
    QStringList sessions;
    // Argument 0 is the user name and argument 1 the session key.
    for (const QList<QVariant>& signal : spy) sessions << signal.at(0).toString() + u' ' + signal.at(1).toString();
    return sessions;
}

QString session(const QString& user, const QString& password) {
    // Builds the expected form of one entry from sessionsAskedFor.
    return user + u' ' + store::sessionKey(user, password);
}

using store::test::userRows;
}  // namespace

// The sign-in and new-profile windows on their own: they check and store
// accounts, and say which session to open; opening it is the main window's.
class SignInTest : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowTestScope> scope;
    std::unique_ptr<SignInWindow> login;
    std::unique_ptr<NewProfileWindow> profile;

    QLineEdit* loginField(const char* name) const { return child<QLineEdit>(login.get(), QString::fromLatin1(name)); }
    QLineEdit* profileField(const char* name) const {
        return child<QLineEdit>(profile.get(), QString::fromLatin1(name));
    }

    // Shows the window first, fills both fields, then clicks the sign-in button.
    void signIn(const QString& user, const QString& password) {
        login->show();
        loginField("edtuser")->setText(user);
        loginField("edtpwd")->setText(password);
        child<ui::FlatButton>(login.get(), QStringLiteral("splog"))->click();
    }

    void createProfile(const QString& user, const QString& password, const QString& repeat) {
        profile->show();
        profileField("edtuser")->setText(user);
        profileField("edtpwd1")->setText(password);
        profileField("edtpwd2")->setText(repeat);
        child<ui::FlatButton>(profile.get(), QStringLiteral("spadd"))->click();
    }

private slots:
    // The scope is made before the windows; cleanup destroys them in the reverse order.
    void init() {
        scope = std::make_unique<WindowTestScope>();
        login = std::make_unique<SignInWindow>();
        profile = std::make_unique<NewProfileWindow>();
    }
    void cleanup() {
        profile.reset();
        login.reset();
        scope.reset();
    }

    void showingCreatesTheDatabase() {
        // No database file exists before the sign-in window is first shown.
        QVERIFY(!QFile::exists(scope->databaseFile()));
        login->show();
        // Showing the window creates the file with no user rows in it.
        QVERIFY(QFile::exists(scope->databaseFile()));
        QCOMPARE(userRows(scope->databaseFile()), 0);
    }

    void signInTrimsBothFieldsAndOpensTheSession() {
        SignedInFixture::createAccount(QStringLiteral("alice"), QStringLiteral("pw"));
        QSignalSpy signedIn(login.get(), &SignInWindow::signedIn);
        // Both fields are padded with spaces, and the name with a tab as well.
        signIn(QStringLiteral("  alice\t"), QStringLiteral(" pw "));
        // The expected key is written out as fixed text, not built with session().
        QCOMPARE(sessionsAskedFor(signedIn), QStringList{"alice 552898cf06c5d8f0291ee66339449770"});
        QVERIFY(!login->isVisible());
        // A successful sign-in empties both fields.
        QCOMPARE(loginField("edtuser")->text(), QString());
        QCOMPARE(loginField("edtpwd")->text(), QString());
    }

    void failedSignInKeepsTheTrimmedTexts() {
        QSignalSpy signedIn(login.get(), &SignInWindow::signedIn);
        signIn(QStringLiteral(" nobody "), QStringLiteral(" x "));
        QCOMPARE(shownTexts(), QStringList{wrongLogin});
        // A failed sign-in leaves the trimmed texts in the fields.
        QCOMPARE(loginField("edtuser")->text(), QStringLiteral("nobody"));
        QCOMPARE(loginField("edtpwd")->text(), QStringLiteral("x"));
        QVERIFY(login->isVisible());
        QCOMPARE(signedIn.size(), 0);
        // No session is open after the failure.
        QVERIFY(!store::Session::instance().isOpen());
    }

    void enterInEitherFieldSignsIn_data() {
        QTest::addColumn<bool>("inPasswordField");
        QTest::newRow("user name") << false;
        QTest::newRow("password") << true;
    }
    void enterInEitherFieldSignsIn() {
        QFETCH(bool, inPasswordField);
        // The account has an empty password, so Enter with the password field left empty signs in.
        SignedInFixture::createAccount(QStringLiteral("bob"), QString());
        QSignalSpy signedIn(login.get(), &SignInWindow::signedIn);
        login->show();
        loginField("edtuser")->setText(QStringLiteral("bob"));
        QTest::keyClick(loginField(inPasswordField ? "edtpwd" : "edtuser"), Qt::Key_Return);
        QCOMPARE(sessionsAskedFor(signedIn), QStringList{session("bob", QString())});
    }

    void newProfileRefusesInOrder_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password1");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("message");
        // A blank name is reported before the password mismatch.
        QTest::newRow("blank name, different passwords")
            << "   " << "a" << "b" << "You must choose a valid username !";
        // "a" and "A" differ, and the mismatch is reported although "ab" is taken, so the
        // passwords are checked before the name.
        QTest::newRow("different passwords, taken name")
            << "ab" << "a" << "A" << "Passwords are different, please enter the same password again!";
        // "ax" is refused as taken although only "ab" exists, so names are compared after
        // digesting, not as typed.
        QTest::newRow("same digested characters") << "ax" << "" << ""
                                                  << "This username already exists in our database. Please choose "
                                                     "another one !";
    }
    void newProfileRefusesInOrder() {
        QFETCH(QString, user);
        QFETCH(QString, password1);
        QFETCH(QString, password2);
        QFETCH(QString, message);
        SignedInFixture::createAccount(QStringLiteral("ab"), QStringLiteral("x"));
        QSignalSpy created(profile.get(), &NewProfileWindow::profileCreated);
        createProfile(user, password1, password2);
        QCOMPARE(shownTexts(), QStringList{message});
        QVERIFY(profile->isVisible());
        // The name field keeps its text as typed, untrimmed.
        QCOMPARE(profileField("edtuser")->text(), user);
        QCOMPARE(created.size(), 0);
        // Still only the single account created at the start of the test.
        QCOMPARE(userRows(scope->databaseFile()), 1);
    }

    void newProfileTrimsNameAndPasswordSoItCanSignInAgain() {
        QSignalSpy created(profile.get(), &NewProfileWindow::profileCreated);
        createProfile(QStringLiteral(" carol "), QStringLiteral(" secret "), QStringLiteral(" secret "));
        // The field keeps its padding, while the session asked for uses "carol" and "secret",
        // trimmed.
        QCOMPARE(profileField("edtuser")->text(), QStringLiteral(" carol "));
        QCOMPARE(sessionsAskedFor(created), QStringList{session("carol", "secret")});

        // Typed again exactly as when the profile was made.
        QSignalSpy signedIn(login.get(), &SignInWindow::signedIn);
        // The password is typed with its padding; the sign-in trims it, so it gives the same
        // session.
        signIn(QStringLiteral("carol"), QStringLiteral(" secret "));
        QCOMPARE(sessionsAskedFor(signedIn), QStringList{session("carol", "secret")});
    }

    void newProfileAcceptsAnEmptyPassword() {
        QSignalSpy created(profile.get(), &NewProfileWindow::profileCreated);
        createProfile(QStringLiteral("dave"), QString(), QString());
        QCOMPARE(sessionsAskedFor(created), QStringList{session("dave", QString())});
        // The window hides once the profile is created.
        QVERIFY(!profile->isVisible());
        QSignalSpy signedIn(login.get(), &SignInWindow::signedIn);
        signIn(QStringLiteral("dave"), QString());
        QCOMPARE(sessionsAskedFor(signedIn), QStringList{session("dave", QString())});
    }

    // Each window hides as it hands over; the sign-in window keeps what was
    // typed for when it is shown again.
    void cancellingTheNewProfileReturnsToSignInAsItWas() {
        QSignalSpy newProfileRequested(login.get(), &SignInWindow::newProfileRequested);
        QSignalSpy cancelled(profile.get(), &NewProfileWindow::cancelled);
        login->show();
        loginField("edtuser")->setText(QStringLiteral("typed"));
        // The link is a QLabel, clicked with the mouse.
        QTest::mouseClick(child<QLabel>(login.get(), "createacc"), Qt::LeftButton);
        QCOMPARE(newProfileRequested.size(), 1);
        QVERIFY(!login->isVisible());
        // The test shows the new-profile window itself after the request.
        profile->show();
        child<ui::FlatButton>(profile.get(), "spcancel")->click();
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(!profile->isVisible());
        // The text typed before the hand-over survives the hide.
        QCOMPARE(loginField("edtuser")->text(), QStringLiteral("typed"));
    }

    void cancelOnSignInEndsTheProcess() {
        // Another window stays open, yet Cancel still requests that the program end.
        HostWindow another;
        another.show();
        login->show();
        child<ui::FlatButton>(login.get(), "spcancel")->click();
        QCOMPARE(ui::testing::endRequests(), 1);
    }
};

KEYFOLD_TEST_MAIN(SignInTest)
#include "SignInTest.moc"
