// The folder tree inside the main window: the key file it opens is listed,
// and the session, the account and the process wait for its write-back.
#include "accounts/CountdownConfirmation.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "credentials/CredentialDialog.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/Digest.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Countdown.h"
#include "support/gui/Widgets.h"
#include "support/tree/PassGate.h"
#include "support/tree/TreeRows.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"
#include "ui/Process.h"

#include <QAbstractItemView>
#include <QAction>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>

using namespace treetest;

namespace {
const QString kUser = QStringLiteral("ann");
const QString kPassword = QStringLiteral("pw");

// Each key file holds one credential whose user name is the key file's name,
// so that the list shows which key file it lists.
const QStringList sample{"F 0 -1 0 0 A", "F 1 0 1 0 S", "F 2 1 2 0 SS", "K 0 -1 K", "K 1 0 KA", "K 2 2 deep",
                         "F 3 -1 0 0 B", "K 3 3 KB"};
// Both lists use rows read by storeTree. In `sample`, KA lies in A, deep lies in SS inside S
// inside A, K is at the top and KB is in B. Here, deepkey lies in deep inside mid inside top,
// topkey lies in top, kept lies in other and rootkey is at the top, so deleting "top" removes a
// whole branch and leaves the rest.
const QStringList writeBackSample{"F 0 -1 0 3 top", "F 1 0 1 5 mid", "F 2 1 2 0 deep", "K 0 2 deepkey",
                                  "K 1 0 topkey", "F 3 -1 0 9 other", "K 2 3 kept", "K 3 -1 rootkey"};
}  // namespace

class TreeInMainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    MainWindow* main() const { return app->mainWindow(); }
    QTreeWidget* view() const { return child<QTreeWidget>(main(), QStringLiteral("treecat")); }
    QAbstractItemView* list() const { return child<QAbstractItemView>(main(), QStringLiteral("lstpwd")); }
    QAction* menuItem(const char* name) const { return child<QAction>(main(), QString::fromLatin1(name)); }
    QTreeWidgetItem* node(const QString& label) const { return findNode(view(), label); }
    void select(const QString& label) const { selectNode(view(), node(label)); }
    // isVisibleTo judges the list relative to the main window, so the answer does not depend on
    // whether the main window itself is on screen.
    bool listShown() const { return list()->isVisibleTo(main()); }
    // The user name of the first row listed: the name of the key file listed.
    QString listedKeyFile() const { return list()->model()->index(0, 0).data().toString(); }

    // "ann" signed in with `rows` stored, each key file with its one
    // credential; the tree loads as the main window shows.
    void signInWithTree(const QStringList& rows) {
        app->createProfile(kUser, kPassword);
        // Stored while the session that createProfile opened is still open.
        storeTree(kUser, rows);
        // One credential per key file, named after it, which is what listedKeyFile() reads back at
        // row 0, column 0.
        for (const store::StoredKey& key : store::readKeys(kUser))
            store::insertEntry(kUser, key.id, key.id, {key.name, QStringLiteral("p"), QString(), QString()});
        // Ending and signing in again makes the tree load from the stored rows, the way a person's
        // sign-in does.
        store::Session::instance().end();
        app->signIn(kUser, kPassword);
        QVERIFY(main()->isVisible());
    }

    static int rowsOf(const QString& table) {
        // A connection of its own on the database path, so the count is what is on disk, whatever
        // the session holds.
        store::Connection connection(store::databasePath());
        return connection.query(QStringLiteral("SELECT * FROM ") + table).rowCount();
    }

private slots:
    // A new fixture for every test, so no tree, session or selection carries over.
    void init() { app = std::make_unique<AppFixture>(); }
    void cleanup() {
        // Write-back passes run on workers; waiting before the fixture goes keeps any of them from
        // outliving the windows and database it writes to.
        main()->waitForWorkers();
        app.reset();
    }

    void openingAKeyFileShowsItsList_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("menu") << "K" << "menu" << true;
        QTest::newRow("double click") << "KB" << "double click" << true;
        QTest::newRow("Return") << "KB" << "Return" << true;
        QTest::newRow("keypad Enter deep down") << "deep" << "Enter" << true;
        QTest::newRow("double click on a folder") << "A" << "double click" << false;
        QTest::newRow("Return on a folder") << "A" << "Return" << false;
    }
    void openingAKeyFileShowsItsList() {
        QFETCH(QString, selected);
        QFETCH(QString, how);
        QFETCH(bool, opens);
        signInWithTree(sample);
        // Expanded so that keys inside folders, such as "deep" in SS in S in A, can be reached by
        // the keyboard and the menu.
        view()->expandAll();
        // Key presses act on the current item, and the menu acts on the selection, so both are
        // set.
        view()->setCurrentItem(node(selected));
        select(selected);
        // One trigger per row: the menu item, a double click emitted directly, or Return or keypad
        // Enter sent to the tree.
        if (how == QLatin1String("menu"))
            menuItem("Openselectedkey1")->trigger();
        else if (how == QLatin1String("double click"))
            emit view()->itemDoubleClicked(node(selected), 0);
        else
            QTest::keyClick(view(), how == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter);
        // Folders never open a list: both rows on "A" expect it hidden.
        QCOMPARE(listShown(), opens);
        if (opens) QCOMPARE(listedKeyFile(), selected);
    }

    void deletingTheOpenKeyFileHidesTheList_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("listStays");
        QTest::newRow("open key two levels down") << "deep" << "A" << false;
        QTest::newRow("open key directly inside") << "KA" << "A" << false;
        QTest::newRow("open key in a sub folder") << "deep" << "SS" << false;
        QTest::newRow("open key itself") << "K" << "K" << false;
        QTest::newRow("another folder tree") << "KB" << "A" << true;
        QTest::newRow("another key file") << "KB" << "K" << true;
    }
    void deletingTheOpenKeyFileHidesTheList() {
        QFETCH(QString, opened);
        QFETCH(QString, deleted);
        QFETCH(bool, listStays);
        signInWithTree(sample);
        select(opened);
        // Opens the key file, so the deletion below meets an open list.
        emit view()->itemDoubleClicked(node(opened), 0);
        QCOMPARE(listedKeyFile(), opened);
        QVERIFY(listShown());
        select(deleted);
        // The menu item is chosen by the kind of node: a key file or a folder.
        menuItem(tree::isKeyNode(node(deleted)) ? "Deletekeyfile1" : "Deletefolder1")->trigger();
        // The deletion's write-back runs on a worker, so the checks wait for it.
        main()->waitForWorkers();
        // Drains the confirmation box.
        ui::testing::takeShown();
        QCOMPARE(listShown(), listStays);
        // The node has left the tree; the list stays only when the open key file was not inside
        // what was deleted.
        QCOMPARE(node(deleted), nullptr);
    }

    void addNewEntryOpensTheKeyAndTheDialog() {
        signInWithTree(sample);
        view()->expandAll();
        select(QStringLiteral("KA"));
        // Adding an entry to a key file not yet open first opens it, so the list shows KA and the
        // dialog is open.
        menuItem("Addnewentry2")->trigger();
        QCOMPARE(listedKeyFile(), QStringLiteral("KA"));
        QVERIFY(listShown());
        QVERIFY(app->credentialDialog()->isVisible());
        // Hidden so the dialog does not stay open into cleanup.
        app->credentialDialog()->hide();
    }

    // The pass runs on a worker; the fatal box and the end of the process
    // belong to the main thread, which waits for the worker as it ends.
    void aDatabaseThatCannotBeReopenedDuringAPassIsFatalOnTheMainThread() {
        signInWithTree(writeBackSample);
        // The folder and the handler are process-wide, so they are put back on any return, or
        // later tests would meet the missing folder.
        const auto restore = qScopeGuard([this] {
            store::setDatabaseFolder(app->folder());
            store::setFatalDatabaseHandler({});
        });
        QThread* ranOn = nullptr;
        // Records the thread; a call from a worker throws, which the test cannot miss.
        store::setFatalDatabaseHandler([&ranOn] {
            ranOn = QThread::currentThread();
            if (ranOn != qApp->thread()) throw std::logic_error("the fatal handler ran on a worker");
            app::showFatalDatabaseError();
        });
        // kfd.db is gone, and so is the folder to make it again in.
        store::setDatabaseFolder(app->folder() + QStringLiteral("gone/"));
        select(QStringLiteral("topkey"));
        menuItem("Deletekeyfile1")->trigger();
        // The worker has ended, but the handler may still be queued for the main thread, so the
        // test polls for it.
        main()->waitForWorkers();
        QVERIFY(waitUntil([&ranOn] { return ranOn != nullptr; }));
        QCOMPARE(ranOn, qApp->thread());
        const auto shown = ui::testing::takeShown();
        // The delete confirmation first, then the fatal box, so shown[1] is the fatal one.
        QCOMPARE(shown.size(), 2);  // the confirmation, then the fatal box
        QCOMPARE(shown[1].title + u'|' + shown[1].text,
                 QStringLiteral("Fatal Error|Could not create the local database, please try again with "
                                "administrator rights"));
        QCOMPARE(ui::testing::endRequests(), 1);
        // An enabled tree means the pass has ended and the tree is usable again.
        QVERIFY(view()->isEnabled());  // the pass has ended
    }

    // Rows a pass wrote after the deletion would outlive the account.
    void deletingTheAccountWaitsForThePass() {
        signInWithTree(writeBackSample);
        // The gate holds each write-back pass until `open` is released, and counts the passes in
        // `passes`.
        PassGate gate;
        select(QStringLiteral("top"));
        menuItem("Deletefolder1")->trigger();
        ui::testing::takeShown();
        // Released from a timer on the main thread 20 ms later, while confirmAccountDeletion below
        // is waiting; this only works if that wait keeps serving events.
        QTimer::singleShot(20, [&] { gate.open.release(); });
        CountdownConfirmation* confirm = app->countdown();
        // The countdown is answered once the event loop is idle, that is, once it is up and
        // waiting.
        whenIdle([confirm] { confirmCountdown(confirm); });
        QVERIFY(confirm->confirmAccountDeletion(QString()));
        // One pass ran, and it had ended before the deletion returned.
        QCOMPARE(gate.passes.load(), 1);
        QVERIFY(view()->isEnabled());  // the pass has ended
        // All three tables are empty: no row the pass wrote came back after the account went.
        for (const QString table : {"folders", "keys", "data"}) QCOMPARE(rowsOf(table), 0);
    }

    void endingTheSessionOrTheProcessWaitsForThePass_data() {
        QTest::addColumn<bool>("endProcess");
        QTest::newRow("session") << false;
        QTest::newRow("process") << true;
    }
    void endingTheSessionOrTheProcessWaitsForThePass() {
        QFETCH(bool, endProcess);
        signInWithTree(writeBackSample);
        PassGate gate;
        select(QStringLiteral("top"));
        menuItem("Deletefolder1")->trigger();
        ui::testing::takeShown();
        // What the tree shows after the deletion, which the pass must have written in full before
        // the ending goes ahead.
        const QStringList expected = sorted(treeRows(view()));
        // Released from the main thread, which must keep serving events.
        QTimer::singleShot(20, [&] { gate.open.release(); });
        // In tests, endProcess only records the request; hiding the main window is how the
        // "session" row ends the session.
        if (endProcess)
            ui::endProcess(0);
        else
            main()->hide();
        // One pass, finished before either ending returned.
        QCOMPARE(gate.passes.load(), 1);
        QVERIFY(view()->isEnabled());  // the pass has ended
        // Reopened with the same key, only to read what was stored.
        store::Session::instance().open(kUser, store::sessionKey(kUser, kPassword));
        // The stored rows match the tree from before the ending, so the pass wrote everything out.
        QCOMPARE(sorted(storeRows(kUser)), expected);
    }

    void idsReusedAfterADeletionBringNoCredentials() {
        // One key file with id 0 and one credential.
        signInWithTree({"K 0 -1 old"});
        select(QStringLiteral("old"));
        menuItem("Deletekeyfile1")->trigger();
        main()->waitForWorkers();
        ui::testing::takeShown();
        // The name the prompt will get when the new key file asks for one.
        ui::testing::queuePromptReply(QStringLiteral("new"));
        menuItem("Addkeyfile1")->trigger();
        // With "old" gone, the new key file gets id 0 again.
        QCOMPARE(tree::tagId(node(QStringLiteral("new"))), QStringLiteral("0"));
        select(QStringLiteral("new"));
        menuItem("Openselectedkey1")->trigger();
        QVERIFY(listShown());
        // No rows: the old key file's credential did not return under the reused id.
        QCOMPARE(list()->model()->rowCount(), 0);
    }
};

KEYFOLD_TEST_MAIN(TreeInMainWindowTest)
#include "TreeInMainWindowTest.moc"
