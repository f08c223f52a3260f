#include "accounts/PasswordChangeWorker.h"
#include "accounts/AccountWindow.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/SignInWindow.h"
#include "app/MainWindow.h"
#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/MessageBox.h"
#include "ui/FlatButton.h"
#include "ui/PercentBar.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {
const QString kUser = QStringLiteral("alice");
const QString kOld = QStringLiteral("old pw");
const QString kNew = QStringLiteral("new pw");

// The account's tree and credentials in plain text, under the session key.
QStringList plainFolders() {
    QStringList lines;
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
    store::insertFolder(kUser, "0", "-1", "0", "Mail", "3");
    store::insertFolder(kUser, "1", "0", "1", "Bank ü", "5");
    store::insertKey(kUser, "0", "1", "Cards");
    store::insertEntry(kUser, "0", "0", {"me", "s3cret", "bank.example", "two\r\nlines"});
    store::insertEntry(kUser, "1", "0", {"you", "", "", ""});
}

QStringList shownTitlesAndTexts() {
    QStringList shown;
    for (const auto& box : ui::testing::takeShown()) shown << box.title + " | " + box.text;
    return shown;
}
}  // namespace

class PasswordChangeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    AccountWindow* openAccountWindow() {
        child<QToolButton>(forms().main, QStringLiteral("spset"))->click();
        return forms().account;
    }

    // Types the three passwords into the account window and presses "OK".
    AccountWindow* submitPasswords(const QString& current, const QString& next, const QString& repeat) {
        AccountWindow* account = openAccountWindow();
        child<QLineEdit>(account, "edtpwd")->setText(current);
        child<QLineEdit>(account, "edtpwd1")->setText(next);
        child<QLineEdit>(account, "edtpwd2")->setText(repeat);
        child<ui::FlatButton>(account, "splog")->click();
        return account;
    }

    // Starts the change through "OK" and serves it until it has ended.
    void changePassword(const QString& current, const QString& next) {
        submitPasswords(current, next, next);
        PasswordChangeWorker::waitForChange();
    }

private slots:
    void init() {
        PasswordChangePauses::set(PasswordChangePauses::none());
        app = std::make_unique<AppFixture>();
        app->createProfile(kUser, kOld);
        QVERIFY(forms().main->sessionOpen());
    }
    void cleanup() {
        PasswordChangeWorker::waitForChange();
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void refusalsComeInOrder_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("icon");
        QTest::newRow("wrong current, also different repetition")
            << "wrong" << "a" << "b"
            << "Wrong password | The current password is wrong, please enter the original password before changing !"
            << int(ui::Icon::Error);
        QTest::newRow("different repetition, also same as current")
            << kOld << kOld << "other" << "Password doesn't match | New password is different than the original one Repeat !"
            << int(ui::Icon::Warning);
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
        AccountWindow* account = submitPasswords(current, next, repeat);
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title + " | " + shown[0].text, box);
        QCOMPARE(int(shown[0].icon), icon);
        QVERIFY(account->isVisible());
        QVERIFY(!forms().changePwd->isVisible());
        QVERIFY(!PasswordChangeWorker::changing());
        QCOMPARE(child<QLineEdit>(account, "edtpwd")->text(), current.trimmed());
        QCOMPARE(forms().main->getCypKey(), store::sessionKey(kUser, kOld));
    }

    void changeReEnciphersEverythingAndShowsTheSteps() {
        fillAccount();
        const QStringList before = plainAccount();
        PasswordChangeProgress* progress = forms().changePwd;
        QStringList phases;
        QStringList rows;
        auto* phaseBar = child<ui::PercentBar>(progress, "p2");
        auto* rowBar = child<ui::PercentBar>(progress, "p1");
        connect(progress, &PasswordChangeProgress::barsChanged, this, [&] {
            if (phases.isEmpty() || phases.last() != phaseBar->text()) phases << phaseBar->text();
            if (rows.isEmpty() || rows.last() != rowBar->text()) rows << rowBar->text();
        });

        MainWindow* main = forms().main;
        AccountWindow* account = submitPasswords(kOld, kNew, kNew);
        // While it runs: the progress window alone, nothing that ends the session.
        QVERIFY(progress->isVisible());
        QVERIFY(!account->isVisible());
        QVERIFY(!account->isEnabled());
        QVERIFY(!main->isEnabled());
        QVERIFY(!child<QAction>(main, QStringLiteral("Close1"))->isVisible());
        QVERIFY(!child<QAction>(main, QStringLiteral("Logoff1"))->isVisible());
        PasswordChangeWorker::waitForChange();

        QCOMPARE(shownTitlesAndTexts(), QStringList{"Success | The password was successfully changed !"});
        QCOMPARE(phases, (QStringList{"0%", "25%", "50%", "75%", "100%", "0%"}));
        // Folders 1 and 2 of 2, the key file, the credentials, each back to 0.
        QCOMPARE(rows, (QStringList{"0%", "100%", "0%", "50%", "100%", "0%", "100%", "0%", "50%", "100%", "0%"}));
        QVERIFY(!progress->isVisible());
        QVERIFY(main->isEnabled());
        QVERIFY(account->isEnabled());
        QVERIFY(child<QAction>(main, QStringLiteral("Close1"))->isVisible());
        QVERIFY(child<QAction>(main, QStringLiteral("Logoff1"))->isVisible());
        QCOMPARE(main->getCypKey(), store::sessionKey(kUser, kNew));
        QCOMPARE(plainAccount(), before);

        main->hide();  // ends the session: "session" is unchecked
        app->signIn(kUser, kOld);
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Error | Username doesn't exist or password is wrong !"});
        app->signIn(kUser, kNew);
        QVERIFY(main->sessionOpen());
        QCOMPARE(plainAccount(), before);
    }

    void emptyAccountAndEmptyNewPassword() {
        changePassword(kOld, QString());
        QCOMPARE(shownTitlesAndTexts(), QStringList{"Success | The password was successfully changed !"});
        QVERIFY(store::checkCredentials(store::accountId(kUser), store::passwordHash(QString())));
        QCOMPARE(forms().main->getCypKey(), store::sessionKey(kUser, QString()));
    }

    void failedChangeKeepsTheOldKey_data() {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("a trigger refuses a credential") << "CREATE TRIGGER refuse BEFORE UPDATE ON data WHEN "
                                                           "NEW.data_id = '1' BEGIN SELECT RAISE(ABORT, 'refused'); END";
        QTest::newRow("a key-file name does not decipher") << "UPDATE keys SET name = '00FF00FF00FF00FF00FF00FF'";
    }
    void failedChangeKeepsTheOldKey() {
        QFETCH(QString, breakage);
        fillAccount();
        store::Connection(app->databaseFile()).execute(breakage);
        const QStringList folders = plainFolders();

        changePassword(kOld, kNew);
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Error"));
        QVERIFY(shown[0].text.startsWith(QStringLiteral("The password was not changed")));
        QCOMPARE(shown[0].icon, ui::Icon::Error);

        MainWindow* main = forms().main;
        QCOMPARE(main->getCypKey(), store::sessionKey(kUser, kOld));
        QVERIFY(store::checkCredentials(store::accountId(kUser), store::passwordHash(kOld)));
        QCOMPARE(plainFolders(), folders);  // still under the old key
        QVERIFY(!forms().changePwd->isVisible());
        QVERIFY(main->isEnabled());
        QVERIFY(child<QAction>(main, QStringLiteral("Close1"))->isVisible());
        QVERIFY(child<QAction>(main, QStringLiteral("Logoff1"))->isVisible());
    }

    void goToLoginProcess_data() {
        QTest::addColumn<bool>("keepSession");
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
        MainWindow* main = forms().main;
        main->hide();
        child<QCheckBox>(forms().login, "session")->setChecked(keepSession);
        app->signIn(kUser, kOld);
        QCOMPARE(child<QToolButton>(main, QStringLiteral("btnlogoff"))->isHidden(), !keepSession);
        if (answer >= 0) ui::testing::queueAnswer(ui::Answer(answer));

        AccountWindow* account = openAccountWindow();
        child<QPushButton>(account, "SpeedButton1")->click();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), asked ? 1 : 0);
        if (asked) QCOMPARE(shown[0].title, QStringLiteral("Logoff"));
        QCOMPARE(main->sessionOpen(), sessionAfter);
        QCOMPARE(main->isVisible(), sessionAfter);
        QVERIFY(forms().login->isVisible());
        QVERIFY(!account->isVisible());
        QVERIFY(main->isEnabled());
    }
};

KEYFOLD_TEST_MAIN(PasswordChangeTest)
#include "PasswordChangeTest.moc"
