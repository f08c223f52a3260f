#include "accounts/TFrmAccount.h"
#include "accounts/TFrmDelete.h"
#include "accounts/TFrmNewProfile.h"
#include "app/TFrmMain.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/DatabasePath.h"
#include "store/StoreOps.h"
#include "support/gui/AppFixture.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {
const QString kPassword = QStringLiteral("pw");

int rowsOf(const QString& table, const QString& user) {
    store::Connection connection(store::databasePath());
    return connection.query(QStringLiteral("SELECT * FROM %1 WHERE user_id = ?").arg(table), {user}).rowCount();
}

void fillAccount(const QString& user) {
    store::insertFolder(user, "0", "-1", "0", "Mail", "3");
    store::insertKey(user, "0", "0", "Cards");
    store::insertEntry("0", user, "0", "me", "s3cret", "", "");
}

// Runs `steps` on the open countdown window once "Delete this whole account"
// has opened it. Whatever the steps leave open is closed with "No way", so
// a failed check ends the test instead of leaving the window waiting.
void driveCountdown(const std::function<void(TFrmDelete*)>& steps) {
    whenIdle([steps] {
        TFrmDelete* countdown = forms().deleteConfirm;
        QVERIFY(countdown->isVisible());
        steps(countdown);
        if (countdown->isVisible()) countdown->SpeedButton1->click();
    });
}

void tick(TFrmDelete* countdown, int times) {
    for (int n = 0; n < times; ++n) countdown->TimerTimer();
}
}  // namespace

class AccountDeletionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    void signInAs(const QString& user) {
        app->createProfile(user, kPassword);
        fillAccount(user);
        child<QToolButton>(forms().main, QStringLiteral("spset"))->click();
    }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        app->createProfile(QStringLiteral("bob"), kPassword);
        fillAccount(QStringLiteral("bob"));
        forms().main->hide();
        signInAs(QStringLiteral("alice"));
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void countdownEnablesYesAfterTenTicksOnly() {
        driveCountdown([](TFrmDelete* countdown) {
            QCOMPARE(countdown->spok->text(), QStringLiteral("Yes (10)"));
            QVERIFY(!countdown->spok->isEnabled());
            QVERIFY(countdown->Timer->isActive());
            QCOMPARE(countdown->Timer->interval(), 1000);
            tick(countdown, 9);
            QCOMPARE(countdown->spok->text(), QStringLiteral("Yes (1)"));
            QVERIFY(!countdown->spok->isEnabled());
            countdown->spok->click();  // disabled: nothing happens
            QVERIFY(countdown->isVisible());
            tick(countdown, 1);
            QCOMPARE(countdown->spok->text(), QStringLiteral("Yes"));
            QVERIFY(countdown->spok->isEnabled());
            QVERIFY(!countdown->Timer->isActive());
            countdown->spok->click();
        });
        forms().account->SpeedButton2->click();

        QCOMPARE(ui::testing::takeShown().size(), 1);
        QCOMPARE(ui::testing::endRequests(), 1);
        QVERIFY(!store::userExists(store::accountId(QStringLiteral("alice"))));
        for (const char* table : {"folders", "keys", "data"}) {
            QCOMPARE(rowsOf(QString::fromLatin1(table), QStringLiteral("alice")), 0);
            QCOMPARE(rowsOf(QString::fromLatin1(table), QStringLiteral("bob")), 1);
        }
        QVERIFY(store::checkCredentials(store::accountId(QStringLiteral("bob")), store::passwordHash(kPassword)));

        // The name is free again.
        forms().main->hide();
        app->createProfile(QStringLiteral("alice"), QStringLiteral("another"));
        QVERIFY(ui::testing::takeShown().isEmpty());
        QVERIFY(store::checkCredentials(store::accountId(QStringLiteral("alice")),
                                        store::passwordHash(QStringLiteral("another"))));
    }

    void deletionMessageThenEnd() {
        driveCountdown([](TFrmDelete* countdown) {
            tick(countdown, 10);
            countdown->spok->click();
        });
        forms().account->SpeedButton2->click();
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, QStringLiteral("Delete Account"));
        QCOMPARE(shown[0].text, QStringLiteral("The account was successfully deleted, the program will now close."));
        QCOMPARE(shown[0].icon, ui::Icon::Information);
    }

    void noWayAtAnyMomentChangesNothing_data() {
        QTest::addColumn<int>("ticks");
        QTest::newRow("at once") << 0;
        QTest::newRow("midway") << 5;
        QTest::newRow("once Yes is enabled") << 10;
    }
    void noWayAtAnyMomentChangesNothing() {
        QFETCH(int, ticks);
        driveCountdown([ticks](TFrmDelete* countdown) {
            tick(countdown, ticks);
            countdown->SpeedButton1->click();
        });
        forms().account->SpeedButton2->click();
        QVERIFY(forms().deleteConfirm->canceled);
        QVERIFY(!forms().deleteConfirm->Timer->isActive());
        QVERIFY(ui::testing::takeShown().isEmpty());
        QCOMPARE(ui::testing::endRequests(), 0);
        QVERIFY(forms().account->isVisible());
        QVERIFY(store::userExists(store::accountId(QStringLiteral("alice"))));
        QCOMPARE(rowsOf(QStringLiteral("data"), QStringLiteral("alice")), 1);
    }

    void secondOpeningStartsAgain() {
        driveCountdown([](TFrmDelete* countdown) { tick(countdown, 10); });
        forms().account->SpeedButton2->click();
        driveCountdown([](TFrmDelete* countdown) {
            QCOMPARE(countdown->spok->text(), QStringLiteral("Yes (10)"));
            QVERIFY(!countdown->spok->isEnabled());
            QVERIFY(countdown->Timer->isActive());
        });
        forms().account->SpeedButton2->click();
        QVERIFY(forms().deleteConfirm->canceled);
    }

    void onlyTheButtonsCloseIt() {
        driveCountdown([](TFrmDelete* countdown) {
            QTest::keyClick(countdown, Qt::Key_Escape);
            QVERIFY(countdown->isVisible());
            QVERIFY(!countdown->close());
            QVERIFY(countdown->isVisible());
            QVERIFY(countdown->Timer->isActive());
            QVERIFY(!(countdown->windowFlags() & Qt::WindowCloseButtonHint));
        });
        forms().account->SpeedButton2->click();
        QVERIFY(forms().deleteConfirm->canceled);
        QVERIFY(store::userExists(store::accountId(QStringLiteral("alice"))));
    }

    void accountPlaceholderReplacedOnce() {
        const QString user = QStringLiteral("x%ACCOUNT%y");
        forms().account->hide();
        forms().main->hide();
        signInAs(user);
        QString label;
        QString caption;
        driveCountdown([&](TFrmDelete* countdown) {
            label = countdown->Label1->text();
            caption = countdown->windowTitle();
        });
        forms().account->SpeedButton2->click();
        QVERIFY(label.startsWith(QStringLiteral("WARNING : This operation will definitively delete x%ACCOUNT%y "
                                                "account and all his associate data")));
        QCOMPARE(label.count(QStringLiteral("%ACCOUNT%")), 1);
        QCOMPARE(caption, QStringLiteral("Delete x%ACCOUNT%y account."));
    }

    void failedDeletionKeepsTheWindowOpen() {
        store::Connection(store::databasePath())
            .execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON data BEGIN SELECT RAISE(ABORT, "
                                    "'refused'); END"));
        bool stayedOpen = false;
        driveCountdown([&](TFrmDelete* countdown) {
            tick(countdown, 10);
            countdown->spok->click();
            stayedOpen = countdown->isVisible() && countdown->spok->isEnabled();
        });
        forms().account->SpeedButton2->click();
        QVERIFY(stayedOpen);
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);  // the default error box only
        QCOMPARE(shown[0].title, QStringLiteral("Korvane Software - Keyfold"));
        QCOMPARE(ui::testing::endRequests(), 0);
        QVERIFY(store::userExists(store::accountId(QStringLiteral("alice"))));  // all or nothing
    }
};

QTEST_MAIN(AccountDeletionTest)
#include "AccountDeletionTest.moc"
