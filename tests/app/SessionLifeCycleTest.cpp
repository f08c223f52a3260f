// A session's windows, dialogs and workers write into that session's account
// only, and nothing of it outlives its end.
#include "accounts/PasswordChangeWorker.h"
#include "accounts/AccountWindow.h"
#include "accounts/PasswordChangeProgress.h"
#include "accounts/SignInWindow.h"
#include "accounts/NewProfileWindow.h"
#include "app/MainWindow.h"
#include "credentials/CredentialDialog.h"
#include "credentials/DescriptionEditor.h"
#include "credentials/DescriptionViewer.h"
#include "store/BulkOps.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/Digest.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "tree/TreeNodes.h"
#include "ui/FlatButton.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace {

// Two account names; tests compare each account's rows separately to see which one a write landed
// in.
const QString kAnn = QStringLiteral("ann");
const QString kBob = QStringLiteral("bob");

// A small tree and one credential in the key file "Inbox" (id 0).
void fillAccount(const QString& user, const QString& tag) {
    // Folder id 0 ("Mail") is at the root (parent "-1") and folder id 1 ("Work") sits under it;
    // key file "Inbox" (id 0) is in folder 1 and "Bank" (id 1) is at the root, giving four tree
    // labels per account.
    store::insertFolder(user, "0", "-1", "0", tag + " Mail", "3");
    store::insertFolder(user, "1", "0", "1", tag + " Work", "5");
    store::insertKey(user, "0", "1", tag + " Inbox");
    store::insertKey(user, "1", "-1", tag + " Bank");
    // The entry goes into key file "0", that is Inbox, so opening "<tag> Inbox" lists exactly one
    // credential row.
    store::insertEntry(user, "0", "0", {tag + " login", tag + " secret", "example.org", "note"});
}

// Every stored row of one account, in stored order, enciphered as stored.
QStringList accountRows(const QString& databasePath, const QString& user) {
    // A fresh connection reads the file directly, so rows come as stored and enciphered, and a
    // comparison catches any write even to a row the session could not decrypt.
    store::Connection connection(databasePath);
    QStringList rows;
    // Each row gets its table name in front and its fields joined by '|'; ordering by rowid keeps
    // two reads comparable, so equal lists mean nothing was added, removed or changed.
    for (const QString table : {"folders", "keys", "data"}) {
        const store::ResultSet found =
            connection.query(QStringLiteral("SELECT * FROM %1 WHERE user_id = ? ORDER BY rowid").arg(table), {user});
        for (int r = 0; r < found.rowCount(); ++r) {
            QStringList fields{table};
            for (int c = 0; c < found.columnCount(); ++c) fields << found.fieldAt(r, c);
            rows << fields.join(u'|');
        }
    }
    return rows;
}

}  // namespace

class SessionLifeCycleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    QTreeWidgetItem* node(const QString& label) const {
        // The search is recursive and exact; the first match is returned, or null when none, which
        // lets QVERIFY(node(...)) check that a label exists.
        const auto found = app->treeView()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    void select(QTreeWidgetItem* item) const {
        // Clearing first means a null item leaves nothing selected.
        app->treeView()->clearSelection();
        if (item) item->setSelected(true);
    }

    QStringList treeLabels() const {
        QStringList labels;
        for (QTreeWidgetItemIterator it(app->treeView()); *it; ++it) labels << tree::label(*it);
        // Sorted so a comparison does not depend on the tree's order.
        labels.sort();
        return labels;
    }

    void addRootKeyFile(const QString& name) {
        // Nothing is selected before the action runs, and the prompt's reply is queued before the
        // action so the prompt takes it when it opens.
        select(nullptr);
        ui::testing::queuePromptReply(name);
        app->action(QStringLiteral("Addkeyfile1"))->trigger();
        // Waiting for workers makes sure the store write is done before the caller reads rows.
        app->mainWindow()->waitForWorkers();
    }

    void logOffFromTray() {
        // The Yes is queued first to answer the log-off confirmation.
        ui::testing::queueAnswer(ui::Answer::Yes);
        app->action(QStringLiteral("Logoff1"))->trigger();
    }

    // Selects the first row of the credential list.
    void selectFirstCredential() const {
        QAbstractItemView* list = app->credentialList();
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // "bob" with a filled account, signed out; then "ann" signed in with hers.
    void twoAccounts() {
        app->createProfile(kBob, QStringLiteral("b"));
        fillAccount(kBob, kBob);
        // Bob's session ends before ann's profile is made, so ann's rows are written under ann
        // only.
        store::Session::instance().end();
        app->createProfile(kAnn, QStringLiteral("a"));
        fillAccount(kAnn, kAnn);
        // Signing ann in again loads her tree from the store with the filled rows.
        app->signInAgain(kAnn, QStringLiteral("a"));
    }

private slots:
    void init() {
        // No pauses by default; aPasswordChangeCannotBeOverlapped sets its own.
        PasswordChangePauses::set(PasswordChangePauses::none());
        app = std::make_unique<AppFixture>();
    }
    void cleanup() {
        // Taking the queued messages keeps one test's messages from reaching the next.
        ui::testing::takeShown();
        app.reset();
    }

    // A tree that did not load whole is never written back: the nodes that
    // did not load would be deleted from the store.
    void aDamagedNameLeavesTheStoredTreeAlone_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("key-file name") << "UPDATE keys SET name = ? WHERE key_id = '1'";
        QTest::newRow("folder name") << "UPDATE folders SET name = ? WHERE folder_id = '1'";
    }
    void aDamagedNameLeavesTheStoredTreeAlone() {
        QFETCH(QString, damage);
        app->createProfile(kAnn, QStringLiteral("a"));
        fillAccount(kAnn, kAnn);
        // Text enciphered under another key fails to decrypt in this session, as the next line
        // checks, so the damaged name cannot load.
        const QString foreign = store::encryptWithKey(QStringLiteral("Elsewhere"), QStringLiteral("another key"));
        QVERIFY_THROWS_EXCEPTION(store::ConversionError, store::decryptText(foreign));
        store::Connection(app->databaseFile()).execute(damage, {foreign});
        store::Session::instance().end();
        // The snapshot is taken after the session ends and before sign-in, so anything written
        // from sign-in on shows as a difference.
        const QStringList before = accountRows(app->databaseFile(), kAnn);

        app->signIn(kAnn, QStringLiteral("a"));
        const auto shown = ui::testing::takeShown();
        // Exactly one message tells that the tree was not loaded whole, and the main window still
        // opens.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].text.contains(QStringLiteral("not loaded whole")), qPrintable(shown[0].text));
        QVERIFY(app->mainWindow()->isVisible());

        // Adding and deleting a key file would write the tree back; the rows, damaged one
        // included, must stay exactly as before.
        addRootKeyFile(QStringLiteral("Fresh"));
        QVERIFY(node(QStringLiteral("Fresh")));
        select(node(QStringLiteral("Fresh")));
        ui::testing::queueAnswer(ui::Answer::Yes);
        app->action(QStringLiteral("Deletekeyfile1"))->trigger();
        app->mainWindow()->waitForWorkers();
        QCOMPARE(accountRows(app->databaseFile(), kAnn), before);
    }

    // Signing in (or creating a profile) while a kept session's main window
    // is on screen ends that session first and shows the new one.
    void aSignInBesideTheMainWindowSwitchesAccounts_data() {
        QTest::addColumn<bool>("newProfile");
        QTest::newRow("sign in as another account") << false;
        QTest::newRow("create another profile") << true;
    }
    void aSignInBesideTheMainWindowSwitchesAccounts() {
        QFETCH(bool, newProfile);
        twoAccounts();
        // Ann is signed out so the next sign-in can go through the sign-in window with "session"
        // checked.
        store::Session::instance().end();
        child<QCheckBox>(app->signInWindow(), "session")->setChecked(true);
        app->signIn(kAnn, QStringLiteral("a"));
        child<QToolButton>(app->mainWindow(), QStringLiteral("spset"))->click();
        ui::testing::queueAnswer(ui::Answer::No);  // keep the session while going to the sign-in window
        // From the account window, answering No keeps ann's session while the sign-in window
        // opens, so both windows are visible.
        child<QPushButton>(app->accountWindow(), "SpeedButton1")->click();
        QVERIFY(app->mainWindow()->isVisible());
        QVERIFY(app->signInWindow()->isVisible());
        const QStringList annBefore = accountRows(app->databaseFile(), kAnn);
        const QStringList bobBefore = accountRows(app->databaseFile(), kBob);

        // A new profile "cy" starts with an empty tree; bob has his four labels from fillAccount.
        const QString other = newProfile ? QStringLiteral("cy") : kBob;
        if (newProfile)
            app->createProfile(other, QStringLiteral("c"));
        else
            app->signIn(other, QStringLiteral("b"));
        QVERIFY(app->mainWindow()->isVisible());
        QCOMPARE(store::Session::instance().userName(), other);
        QCOMPARE(treeLabels(), newProfile ? QStringList{} : (QStringList{"bob Bank", "bob Inbox", "bob Mail", "bob Work"}));

        addRootKeyFile(QStringLiteral("New"));
        // Ann's rows are unchanged, so the new key file went to the new session's account.
        QCOMPARE(accountRows(app->databaseFile(), kAnn), annBefore);
        if (!newProfile) {
            QStringList bobAfter = accountRows(app->databaseFile(), kBob);
            // Bob gains exactly one row; removeOne drops one copy per old row, so each old row
            // must still be there, duplicates counted.
            QCOMPARE(bobAfter.size(), bobBefore.size() + 1);
            for (const QString& row : bobBefore) QVERIFY2(bobAfter.removeOne(row), qPrintable(row));
        }
        QStringList keys;
        for (const store::StoredKey& key : store::readKeys(other)) keys << key.name;
        QVERIFY(keys.contains(QStringLiteral("New")));
        // Bob already had Inbox and Bank, so three keys; the new profile has only "New".
        QCOMPARE(keys.size(), newProfile ? 1 : 3);
    }

    // The progress window stays until the change ends; ending the session
    // waits for it; a change's key is for its own session only.
    void aPasswordChangeCannotBeOverlapped() {
        // The last three pauses are nonzero so the change is still running during the checks
        // below.
        PasswordChangePauses::set({0, 0, 0, 30, 30, 30});
        app->createProfile(kAnn, QStringLiteral("a"));
        fillAccount(kAnn, kAnn);
        AccountWindow* account = app->accountWindow();
        child<QToolButton>(app->mainWindow(), QStringLiteral("spset"))->click();
        // The old password "a" and the new "z" typed twice.
        child<QLineEdit>(account, "edtpwd")->setText(QStringLiteral("a"));
        child<QLineEdit>(account, "edtpwd1")->setText(QStringLiteral("z"));
        child<QLineEdit>(account, "edtpwd2")->setText(QStringLiteral("z"));
        child<ui::FlatButton>(account, "splog")->click();
        QVERIFY(PasswordChangeWorker::changing());
        // close() returns false: the progress window refuses to close while the change runs, and
        // the log-off action is hidden.
        QVERIFY(!app->passwordChangeProgress()->close());
        QVERIFY(app->passwordChangeProgress()->isVisible());
        QVERIFY(!app->action(QStringLiteral("Logoff1"))->isVisible());

        // Ending the session waits for the change: afterwards nothing is changing and the progress
        // window is hidden.
        store::Session::instance().end();
        QVERIFY(!PasswordChangeWorker::changing());
        QVERIFY(!app->passwordChangeProgress()->isVisible());
        ui::testing::takeShown();
        // Signing in with "z" works, the key is the one derived from ann and "z", and the entry
        // still decrypts to its first password.
        app->signIn(kAnn, QStringLiteral("z"));
        QCOMPARE(store::Session::instance().key(), store::sessionKey(kAnn, QStringLiteral("z")));
        QCOMPARE(store::readCredentials(kAnn, QStringLiteral("0")).front().password, QStringLiteral("ann secret"));

        store::Session& session = store::Session::instance();
        // The generation is read before ending; after a new sign-in, replaceKey with that stale
        // generation is refused and the key stays.
        const quint64 stale = session.generation();
        store::Session::instance().end();
        app->signIn(kAnn, QStringLiteral("z"));
        QVERIFY(!session.replaceKey(stale, QStringLiteral("foreign")));
        QCOMPARE(session.key(), store::sessionKey(kAnn, QStringLiteral("z")));
    }

    // Dialogs of an ended session add nothing, edit nothing, show nothing.
    void dialogsLetGoAtLogoff() {
        app->createProfile(kAnn, QStringLiteral("a"));
        fillAccount(kAnn, kAnn);
        app->signInAgain(kAnn, QStringLiteral("a"));
        app->openKeyFile(QStringLiteral("ann Inbox"));
        QCOMPARE(app->credentialList()->model()->rowCount(), 1);
        // A snapshot of the whole database, across all accounts.
        const QStringList before = store::test::databaseRows(app->databaseFile());

        app->action(QStringLiteral("Addnewentry1"))->trigger();
        CredentialDialog* add = app->credentialDialog();
        QVERIFY(add->isVisible());
        // Text typed in the add dialog before log-off must not be saved afterwards.
        child<QLineEdit>(add, "edtuser")->setText(QStringLiteral("typed"));
        selectFirstCredential();
        app->action(QStringLiteral("Showfulldescription1"))->trigger();
        QVERIFY(app->descriptionViewer()->isVisible());

        logOffFromTray();
        QVERIFY(!add->isVisible());
        QVERIFY(!app->descriptionViewer()->isVisible());
        QVERIFY(child<QPlainTextEdit>(app->descriptionViewer(), "desc")->toPlainText().isEmpty());
        // Clicking the add dialog's button after log-off writes nothing: the database equals the
        // snapshot.
        child<QAbstractButton>(add, "splog")->click();
        QCOMPARE(store::test::databaseRows(app->databaseFile()), before);
    }

    // A prompt or the description editor open when the session ends is
    // cancelled, and the row it was for is not touched.
    void editsInFlightAtLogoffAreDropped_data() {
        QTest::addColumn<bool>("description");
        QTest::newRow("edit user name") << false;
        QTest::newRow("edit description") << true;
    }
    void editsInFlightAtLogoffAreDropped() {
        QFETCH(bool, description);
        app->createProfile(kAnn, QStringLiteral("a"));
        fillAccount(kAnn, kAnn);
        app->signInAgain(kAnn, QStringLiteral("a"));
        app->openKeyFile(QStringLiteral("ann Inbox"));
        selectFirstCredential();
        const QStringList before = store::test::databaseRows(app->databaseFile());

        // Prompts are not answered, so the edit stays open; the log-off scheduled to run when idle
        // ends the session while it is open.
        ui::testing::setPromptAnswering(false);
        bool loggedOff = false;
        whenIdle([&] {
            logOffFromTray();
            loggedOff = true;
        }, 50);
        app->action(description ? QStringLiteral("Description2") : QStringLiteral("Username2"))->trigger();
        ui::testing::setPromptAnswering(true);
        // The trigger returns only after the prompt is over, so the log-off has run by now.
        QVERIFY(loggedOff);
        QVERIFY(!app->descriptionEditor()->isVisible());
        // The credential list is emptied at log-off, and no row is written.
        QCOMPARE(app->credentialList()->model()->rowCount(), 0);
        QCOMPARE(store::test::databaseRows(app->databaseFile()), before);
    }
};

KEYFOLD_TEST_MAIN(SessionLifeCycleTest)
#include "SessionLifeCycleTest.moc"
