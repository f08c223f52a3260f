#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
const QString wrongLogin = QStringLiteral("Username doesn't exist or password is wrong !");

QStringList shownTexts() {
    QStringList texts;
    for (const auto& shown : ui::testing::takeShown()) texts << shown.text;
    return texts;
}

using store::test::userRows;

QLineEdit* loginField(const char* name) { return child<QLineEdit>(forms().login, QString::fromLatin1(name)); }
QLineEdit* profileField(const char* name) { return child<QLineEdit>(forms().newProfile, QString::fromLatin1(name)); }
}  // namespace

class SignInTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

private slots:
    void init() { app = std::make_unique<AppFixture>(); }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void showingCreatesTheDatabase() {
        QVERIFY(!QFile::exists(app->databaseFile()));
        forms().login->show();
        QVERIFY(QFile::exists(app->databaseFile()));
        QCOMPARE(userRows(app->databaseFile()), 0);
    }

    void signInTrimsBothFieldsAndOpensTheSession() {
        app->createProfile(QStringLiteral("alice"), QStringLiteral("pw"));
        forms().main->hide();  // ends that session: "session" is unchecked
        QVERIFY(!store::Session::instance().isOpen());

        app->signIn(QStringLiteral("  alice\t"), QStringLiteral(" pw "));
        QVERIFY(forms().main->isVisible());
        QVERIFY(!forms().login->isVisible());
        QCOMPARE(forms().main->getUserName(), QStringLiteral("alice"));
        QCOMPARE(forms().main->getCypKey(), QStringLiteral("552898cf06c5d8f0291ee66339449770"));
        QCOMPARE(loginField("edtuser")->text(), QString());
        QCOMPARE(loginField("edtpwd")->text(), QString());
    }

    void failedSignInKeepsTheTrimmedTexts() {
        app->signIn(QStringLiteral(" nobody "), QStringLiteral(" x "));
        QCOMPARE(shownTexts(), QStringList{wrongLogin});
        QCOMPARE(loginField("edtuser")->text(), QStringLiteral("nobody"));
        QCOMPARE(loginField("edtpwd")->text(), QStringLiteral("x"));
        QVERIFY(forms().login->isVisible());
        QVERIFY(!store::Session::instance().isOpen());
    }

    void enterInEitherFieldSignsIn_data() {
        QTest::addColumn<bool>("inPasswordField");
        QTest::newRow("user name") << false;
        QTest::newRow("password") << true;
    }
    void enterInEitherFieldSignsIn() {
        QFETCH(bool, inPasswordField);
        app->createProfile(QStringLiteral("bob"), QString());
        forms().main->hide();
        SignInWindow* login = forms().login;
        login->show();
        loginField("edtuser")->setText(QStringLiteral("bob"));
        QTest::keyClick(loginField(inPasswordField ? "edtpwd" : "edtuser"), Qt::Key_Return);
        QVERIFY(forms().main->isVisible());
        QCOMPARE(forms().main->getUserName(), QStringLiteral("bob"));
    }

    void newProfileRefusesInOrder_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password1");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name, different passwords")
            << "   " << "a" << "b" << "You must choose a valid username !";
        QTest::newRow("different passwords, taken name")
            << "ab" << "a" << "A" << "Passwords are different, please enter the same password again!";
        QTest::newRow("same digested characters") << "ax" << "" << ""
                                                  << "This username already exists in our database. Please choose "
                                                     "another one !";
    }
    void newProfileRefusesInOrder() {
        QFETCH(QString, user);
        QFETCH(QString, password1);
        QFETCH(QString, password2);
        QFETCH(QString, message);
        app->createProfile(QStringLiteral("ab"), QStringLiteral("x"));
        forms().main->hide();
        NewProfileWindow* profile = forms().newProfile;
        profile->show();
        profileField("edtuser")->setText(user);
        profileField("edtpwd1")->setText(password1);
        profileField("edtpwd2")->setText(password2);
        child<ui::FlatButton>(profile, "spadd")->click();
        QCOMPARE(shownTexts(), QStringList{message});
        QVERIFY(profile->isVisible());
        QCOMPARE(profileField("edtuser")->text(), user);
        QCOMPARE(userRows(app->databaseFile()), 1);
    }

    void newProfileTrimsNameAndPasswordSoItCanSignInAgain() {
        NewProfileWindow* profile = forms().newProfile;
        profile->show();
        profileField("edtuser")->setText(QStringLiteral(" carol "));
        profileField("edtpwd1")->setText(QStringLiteral(" secret "));
        profileField("edtpwd2")->setText(QStringLiteral(" secret "));
        child<ui::FlatButton>(profile, "spadd")->click();
        QCOMPARE(profileField("edtuser")->text(), QStringLiteral(" carol "));
        QCOMPARE(forms().main->getUserName(), QStringLiteral("carol"));
        forms().main->hide();

        // Typed again exactly as when the profile was made.
        app->signIn(QStringLiteral("carol"), QStringLiteral(" secret "));
        QCOMPARE(forms().main->getUserName(), QStringLiteral("carol"));
        QCOMPARE(forms().main->getCypKey(), store::sessionKey(QStringLiteral("carol"), QStringLiteral("secret")));
    }

    void newProfileAcceptsAnEmptyPassword() {
        app->createProfile(QStringLiteral("dave"), QString());
        QVERIFY(forms().main->isVisible());
        QVERIFY(!forms().newProfile->isVisible());
        forms().main->hide();
        app->signIn(QStringLiteral("dave"), QString());
        QVERIFY(forms().main->isVisible());
    }

    void cancellingTheNewProfileReturnsToSignInAsItWas() {
        SignInWindow* login = forms().login;
        login->show();
        loginField("edtuser")->setText(QStringLiteral("typed"));
        QTest::mouseClick(child<QLabel>(login, "createacc"), Qt::LeftButton);
        QVERIFY(!login->isVisible());
        QVERIFY(forms().newProfile->isVisible());
        child<ui::FlatButton>(forms().newProfile, "spcancel")->click();
        QVERIFY(login->isVisible());
        QVERIFY(!forms().newProfile->isVisible());
        QCOMPARE(loginField("edtuser")->text(), QStringLiteral("typed"));
    }

    void cancelOnSignInEndsTheProcess() {
        forms().login->show();
        forms().settings->show();
        child<ui::FlatButton>(forms().login, "spcancel")->click();
        QCOMPARE(ui::testing::endRequests(), 1);
    }

    void traySettingZeroUnchecksCloseToTray_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("checked");
        QTest::newRow("zero") << QByteArray("[system]\ntray=0\n") << false;
        QTest::newRow("one") << QByteArray("[system]\ntray=1\n") << true;
        QTest::newRow("other") << QByteArray("[system]\ntray=yes\n") << true;
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("garbled") << QByteArray("\x01\xff[sys\ntray\n==0\x00") << true;
    }
    void traySettingZeroUnchecksCloseToTray() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, checked);
        if (!ini.isEmpty()) {
            QFile file(app->folder() + QStringLiteral("config.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        forms().login->show();
        QCOMPARE(child<QCheckBox>(forms().settings, QStringLiteral("ctray"))->isChecked(), checked);
    }
};

KEYFOLD_TEST_MAIN(SignInTest)
#include "SignInTest.moc"
