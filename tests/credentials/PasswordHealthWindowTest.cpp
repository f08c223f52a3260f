#include "CredentialFixture.h"

#include "credentials/CredentialDialog.h"
#include "credentials/PasswordHealthWindow.h"
#include "store/AccountCredentials.h"
#include "store/Session.h"
#include "support/core/FileModes.h"
#include "support/core/TestRegistry.h"
#include "tree/TreePanel.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>

using credentials::PasswordHealthWindow;

// The "Password health" window over a signed-in account: opening it, its
// rows following the credentials changed through the program, the way from
// a row to its key file, the export, and the end of the session.
class PasswordHealthWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CredentialFixture> f;
    PasswordHealthWindow* health = nullptr;
    const QString bankKey = QStringLiteral("1");
    QString weakId, reusedId, otherReusedId, strongId, bankId;

    QTreeView* rows() const { return child<QTreeView>(health, QStringLiteral("lsthealth")); }
    QString summary() const { return child<QLabel>(health, QStringLiteral("lblsummary"))->text(); }

    // "user: reasons" of every row, in the window's order.
    QStringList listed() const {
        const QAbstractItemModel* model = rows()->model();
        QStringList lines;
        for (int r = 0; r < model->rowCount(); ++r)
            lines << model->index(r, 1).data().toString() + QStringLiteral(": ") + model->index(r, 3).data().toString();
        return lines;
    }

    void selectRowOf(const QString& user) {
        const QAbstractItemModel* model = rows()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString() == user) rows()->setCurrentIndex(model->index(r, 0));
    }

    bool openReport() {
        f->main->activateWindow();
        child<QAction>(f->main, QStringLiteral("Passwordhealth1"))->trigger();
        return health->isVisible() && waitUntil([this] { return !health->building(); });
    }

private slots:
    void init() {
        f = std::make_unique<CredentialFixture>();
        health = f->app.window<PasswordHealthWindow>(QStringLiteral("TFrmPasswordHealth"));
        store::insertKey(f->user, bankKey, QStringLiteral("-1"), QStringLiteral("Bank"));
        weakId = f->storeEntry(QStringLiteral("weak"), QStringLiteral("password1234"), QStringLiteral("https://w.example"));
        reusedId = f->storeEntry(QStringLiteral("twin1"), QStringLiteral("Qz7!mK2#vL9@wN5$"), QStringLiteral("https://t.example"));
        otherReusedId =
            f->storeEntry(QStringLiteral("twin2"), QStringLiteral("Qz7!mK2#vL9@wN5$"), QStringLiteral("https://u.example"));
        strongId = f->storeEntry(QStringLiteral("fine"), QStringLiteral("Xk8#vR2!pQ7z-Lm4"), QStringLiteral("https://f.example"));
        bankId = store::addEntry(f->user, bankKey,
                                 {QStringLiteral("saver"), QStringLiteral("Ld6@nQ3!tF8#zC5&"), QStringLiteral("http://bank.example"), {}});
        // The tree shows the key file stored after signing in once the
        // account signs in again.
        f->app.signInAgain(f->user, QStringLiteral("pw"));
        f->open(f->keyId);
    }
    void cleanup() {
        f->app.credentialDialog()->cancel();
        QVERIFY(AppFixture::answersUsedUp());
        f.reset();
    }

    void listsEachCredentialWithAProblemOnce() {
        QVERIFY(openReport());
        QCOMPARE(health->windowTitle(), QStringLiteral("Password health"));
        QStringList found = listed();
        found.sort();
        QCOMPARE(found, (QStringList{QStringLiteral("saver: not https"), QStringLiteral("twin1: reused 2\u00D7"),
                                     QStringLiteral("twin2: reused 2\u00D7"), QStringLiteral("weak: weak (3 bits)")}));
        QCOMPARE(listed().front(), QStringLiteral("weak: weak (3 bits)"));  // the most severe first
        QCOMPARE(summary(), QStringLiteral("5 credentials checked, 4 with problems: 1 weak, 2 reused, 1 not https."));
        QCOMPARE(rows()->model()->index(0, 0).data().toString(), QStringLiteral("Mail"));
    }

    void ctrlHOpensItFromTheMainWindow() {
        f->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->main));
        QTest::keyClick(f->main, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(health->isVisible());
        QVERIFY(waitUntil([this] { return !health->building(); }));
        QCOMPARE(listed().size(), 4);
    }

    // "Edit entry" in the report edits the credential in the credential
    // dialog; once stored, its row leaves the report and its twin's row
    // is no longer reused.
    void rowsUpdateAfterAnEditFromTheReport() {
        QVERIFY(openReport());
        selectRowOf(QStringLiteral("twin1"));
        child<QAbstractButton>(health, QStringLiteral("spedit"))->click();
        CredentialDialogControls dialog{f->app.credentialDialog()};
        QVERIFY(f->app.credentialDialog()->isVisible());
        QVERIFY(!health->isEnabled());  // with the main window, while the dialog is up
        QCOMPARE(dialog.user()->text(), QStringLiteral("twin1"));
        dialog.password()->setText(QStringLiteral("Hc2*uY6#qE9!-Wb3"));
        dialog.button("splog")->click();
        QVERIFY(health->isEnabled());
        QCOMPARE(listed(), (QStringList{QStringLiteral("weak: weak (3 bits)"), QStringLiteral("saver: not https")}));
        QCOMPARE(store::readAccountCredential(f->user, reusedId)->entry.password, QStringLiteral("Hc2*uY6#qE9!-Wb3"));
    }

    // Changes through the list's own commands reach the report too.
    void rowsUpdateAfterListCommands() {
        QVERIFY(openReport());
        QVERIFY(f->panel->selectCredential(weakId));
        ui::testing::queuePromptReply(QStringLiteral("Rb7^gT1!wS4&-Pn8"));
        f->action("Password2")->trigger();
        QVERIFY(!listed().contains(QStringLiteral("weak: weak (3 bits)")));
        QVERIFY(f->panel->selectCredential(otherReusedId));
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->action("Deleteselectedlines1")->trigger();
        QCOMPARE(listed(), QStringList{QStringLiteral("saver: not https")});
        QCOMPARE(summary(), QStringLiteral("4 credentials checked, 1 with problems: 1 not https."));
    }

    // Double click and Enter open the row's key file, its row selected.
    void activatingARowOpensItsKeyFileWithTheCredentialSelected() {
        QVERIFY(openReport());
        selectRowOf(QStringLiteral("saver"));
        emit rows()->activated(rows()->currentIndex());
        QCOMPARE(f->panel->listedKeyId(), bankKey);
        QCOMPARE(f->selectedId(), bankId);
        QCOMPARE(f->selectedCount(), 1);

        selectRowOf(QStringLiteral("weak"));
        health->activateWindow();
        rows()->setFocus();
        QTest::keyClick(rows(), Qt::Key_Return);
        QCOMPARE(f->panel->listedKeyId(), f->keyId);
        QCOMPARE(f->selectedId(), weakId);
    }

    void exportWritesAnOwnerOnlyCsvWithoutPasswords() {
        QVERIFY(openReport());
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("health"));
        const store::test::UsualUmask umask;
        ui::testing::queueChooserReply(name);
        child<QAbstractButton>(health, QStringLiteral("spexport"))->click();
        QFile file(name + QStringLiteral(".csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray csv = file.readAll();
        QCOMPARE(csv.count('\n'), 5);  // the header and four rows
        QVERIFY(csv.contains("\"Bank\",\"saver\",\"http://bank.example\",\"not https\""));
        for (const char* password : {"password1234", "Qz7!mK2#vL9@wN5$", "Ld6@nQ3!tF8#zC5&"}) QVERIFY(!csv.contains(password));
        QCOMPARE(store::test::fileMode(file.fileName()), QStringLiteral("0600"));
    }

    void logOffClosesTheWindowAndWipesItsRows() {
        QVERIFY(openReport());
        f->main->logOff();
        QVERIFY(!health->isVisible());
        QCOMPARE(rows()->model()->rowCount(), 0);
        QCOMPARE(summary(), QString());
    }

    // A session that ends while the report is built stops the worker; the
    // next session's report holds none of the first one's rows.
    void sessionEndCancelsABuildInProgress() {
        std::vector<store::Credential> many;
        for (int i = 0; i < 3000; ++i)
            many.push_back({{}, QStringLiteral("u%1").arg(i), QStringLiteral("pass-%1").arg(i), {}, {}, {}});
        store::insertEntries(f->user, f->keyId, many);
        child<QAction>(f->main, QStringLiteral("Passwordhealth1"))->trigger();
        QVERIFY(health->building());
        store::Session::instance().end();
        QVERIFY(!health->building());
        QVERIFY(!health->isVisible());
        QCOMPARE(rows()->model()->rowCount(), 0);
        QTest::qWait(50);  // whatever the worker had queued is dropped
        QCOMPARE(rows()->model()->rowCount(), 0);
        QCOMPARE(summary(), QString());
    }
};

KEYFOLD_TEST_MAIN(PasswordHealthWindowTest)
#include "PasswordHealthWindowTest.moc"
