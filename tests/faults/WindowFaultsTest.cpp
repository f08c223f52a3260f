// Database faults met through the windows: the default error box shows the
// database error, the window stays open and usable, the file keeps what it
// held.
#include "accounts/TFrmLogin.h"
#include "accounts/TFrmNewProfile.h"
#include "app/TFrmMain.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "support/gui/AppFixture.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

const QString kTitle = QStringLiteral("Korvane Software - Keyfold");

int userRows(const QString& path) {
    store::Connection connection(path);
    return connection.query(QStringLiteral("SELECT * FROM users")).rowCount();
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class WindowFaultsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    void clickSignIn(const QString& user, const QString& password) {
        TFrmLogin* login = forms().login;
        login->show();
        login->edtuser->setText(user);
        login->edtpwd->setText(password);
        login->splog->click();
    }
    void clickCreate(const QString& user, const QString& password) {
        TFrmNewProfile* profile = forms().newProfile;
        profile->show();
        profile->edtuser->setText(user);
        profile->edtpwd1->setText(password);
        profile->edtpwd2->setText(password);
        profile->spadd->click();
    }
    // The one box shown: the default error box carrying `error`.
    void expectErrorBox(const QString& error) {
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, kTitle);
        QCOMPARE(shown[0].icon, ui::Icon::Error);
        QVERIFY2(shown[0].text.contains(error), qPrintable(shown[0].text));
    }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        forms().login->show();  // creates the database
        ui::testing::takeShown();
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void lockedDatabase_data() {
        QTest::addColumn<QString>("lock");
        QTest::newRow("write lock") << QStringLiteral("IMMEDIATE");
        QTest::newRow("exclusive lock") << QStringLiteral("EXCLUSIVE");
    }
    void lockedDatabase() {
        QFETCH(QString, lock);
        app->createProfile("alice", "pw");
        forms().main->hide();
        {
            store::Connection holder(app->databaseFile());
            holder.execute("BEGIN " + lock);
            clickCreate("bob", "pw");
            expectErrorBox("SQLite result code 5");
            QVERIFY(forms().newProfile->isVisible());
            QVERIFY(!forms().main->isVisible());
            holder.rollback();
        }
        QCOMPARE(userRows(app->databaseFile()), 1);
        // The same window, once the lock is gone, does its work.
        forms().newProfile->spadd->click();
        QVERIFY(ui::testing::takeShown().isEmpty());
        QVERIFY(forms().main->isVisible());
        QCOMPARE(userRows(app->databaseFile()), 2);
        forms().main->hide();

        {
            store::Connection holder(app->databaseFile());
            holder.execute("BEGIN EXCLUSIVE");
            clickSignIn("alice", "pw");
            expectErrorBox("SQLite result code 5");
            QVERIFY(forms().login->isVisible());
            QVERIFY(!forms().main->isVisible());
        }
        forms().login->splog->click();
        QVERIFY(forms().main->isVisible());
    }

    void damagedFileAtSignIn_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("zero-length") << QByteArray() << "no such table: users";
        QTest::newRow("not a database") << QByteArray("plain text, not a database\n").repeated(100)
                                        << "file is not a database";
    }
    void damagedFileAtSignIn() {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        {
            QFile file(app->databaseFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        clickSignIn("alice", "pw");
        expectErrorBox(error);
        QVERIFY(forms().login->isVisible());
        clickCreate("alice", "pw");
        expectErrorBox(error);
        QVERIFY(forms().newProfile->isVisible());
        QCOMPARE(bytesOf(app->databaseFile()), content);  // neither replaced nor written
    }

    void missingUsersTableAtSignIn() {
        app->createProfile("alice", "pw");
        forms().main->hide();
        store::Connection(app->databaseFile()).execute("DROP TABLE users");
        clickSignIn("alice", "pw");
        expectErrorBox("no such table: users");
        QVERIFY(forms().login->isVisible());
        QVERIFY(!forms().main->isVisible());
    }
};

QTEST_MAIN(WindowFaultsTest)
#include "WindowFaultsTest.moc"
