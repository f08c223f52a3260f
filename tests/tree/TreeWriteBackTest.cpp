#include "TreeTestSupport.h"

#include "support/core/TestRegistry.h"
#include "support/gui/Countdown.h"
#include "support/gui/PassGate.h"

#include "accounts/CountdownConfirmation.h"
#include "app/Startup.h"
#include "store/Schema.h"
#include "store/Session.h"
#include "tree/TreeWriteBackPass.h"
#include "support/gui/Widgets.h"
#include "ui/InputPrompt.h"
#include "ui/Process.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <memory>

using namespace treetest;

namespace {
const QStringList sample{"F 0 -1 0 3 top", "F 1 0 1 5 mid", "F 2 1 2 0 deep", "K 0 2 deepkey", "K 1 0 topkey",
                         "F 3 -1 0 9 other", "K 2 3 kept", "K 3 -1 rootkey"};

}  // namespace

class TreeWriteBackTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    void loadSampleWithCredentials() {
        loadRows(sample);
        for (int key = 0; key <= 3; ++key) addEntry(QString::number(key), QString::number(key));
    }

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        signIn(*app);
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        app.reset();
    }

    void storeHoldsTheTreeAfterADeletion_data() {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("goneKeys");
        QTest::newRow("folder tree") << "mid" << QStringList{"0"};
        QTest::newRow("key file") << "topkey" << QStringList{"1"};
        QTest::newRow("whole root folder") << "top" << QStringList{"0", "1"};
    }
    void storeHoldsTheTreeAfterADeletion() {
        QFETCH(QString, removed);
        QFETCH(QStringList, goneKeys);
        loadSampleWithCredentials();
        QTreeWidgetItem* doomed = node(removed);
        select(doomed);
        menuItem(tree::isKeyNode(doomed) ? "Deletekeyfile1" : "Deletefolder1")->trigger();
        QCOMPARE(ui::testing::takeShown().size(), 1);  // the confirmation only
        panel()->waitForPass();
        QVERIFY(!panel()->writeBackRunning());
        QCOMPARE(sorted(storeRows()), sorted(treeRows()));
        QVERIFY(!treeRows().join(QLatin1Char('|')).contains(removed));
        for (int key = 0; key <= 3; ++key)
            QCOMPARE(dataRows(QString::number(key)), goneKeys.contains(QString::number(key)) ? 0 : 1);
    }

    void deletingTheLastNodeLeavesNoRows() {
        loadRows({"K 0 -1 only"});
        select(node(QStringLiteral("only")));
        menuItem("Deletekeyfile1")->trigger();
        panel()->waitForPass();
        QVERIFY(storeRows().isEmpty());
        ui::testing::takeShown();
    }

    void answeringNoDeletesNothing() {
        loadSampleWithCredentials();
        select(node(QStringLiteral("top")));
        ui::testing::queueAnswer(ui::Answer::No);
        menuItem("Deletefolder1")->trigger();
        QVERIFY(!panel()->writeBackRunning());
        QCOMPARE(treeShape().size(), sample.size());
        ui::testing::takeShown();
    }

    void aFailedPassChangesNothing() {
        loadSampleWithCredentials();
        const QStringList before = storeRows();
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keys BEGIN SELECT RAISE(ABORT, 'full'); END"));
        select(node(QStringLiteral("mid")));
        menuItem("Deletefolder1")->trigger();
        ui::testing::takeShown();
        panel()->waitForPass();
        QCOMPARE(storeRows(), before);
        QCOMPARE(dataRows(QStringLiteral("0")), 1);
        QVERIFY(ui::testing::takeShown().isEmpty());  // reported to nobody
        QVERIFY(view()->isEnabled());
        QVERIFY(!panel()->writeBackRunning());

        // The next pass writes the whole tree again, the forgotten credentials too.
        execute(QStringLiteral("DROP TRIGGER refuse"));
        select(node(QStringLiteral("rootkey")));
        menuItem("Deletekeyfile1")->trigger();
        ui::testing::takeShown();
        panel()->waitForPass();
        QCOMPARE(sorted(storeRows()), sorted(treeRows()));
        QCOMPARE(dataRows(QStringLiteral("0")), 0);
        QCOMPARE(dataRows(QStringLiteral("3")), 0);
        QCOMPARE(dataRows(QStringLiteral("2")), 1);
    }

    // The pass runs on a worker; the fatal box and the end of the process
    // belong to the main thread, which waits for the worker as it ends.
    void aDatabaseThatCannotBeReopenedDuringAPassIsFatalOnTheMainThread() {
        loadSampleWithCredentials();
        const auto restore = qScopeGuard([this] {
            store::setDatabaseFolder(app->folder());
            store::setFatalDatabaseHandler({});
        });
        QThread* ranOn = nullptr;
        store::setFatalDatabaseHandler([&ranOn] {
            ranOn = QThread::currentThread();
            if (ranOn != qApp->thread()) throw std::logic_error("the fatal handler ran on a worker");
            app::showFatalDatabaseError();
        });
        // kfd.db is gone, and so is the folder to make it again in.
        store::setDatabaseFolder(app->folder() + QStringLiteral("gone/"));
        select(node(QStringLiteral("topkey")));
        menuItem("Deletekeyfile1")->trigger();
        panel()->waitForPass();
        QVERIFY(waitUntil([&ranOn] { return ranOn != nullptr; }));
        QCOMPARE(ranOn, qApp->thread());
        const auto shown = ui::testing::takeShown();
        QCOMPARE(shown.size(), 2);  // the confirmation, then the fatal box
        QCOMPARE(shown[1].title + u'|' + shown[1].text,
                 QStringLiteral("Fatal Error|Could not create the local database, please try again with "
                                "administrator rights"));
        QCOMPARE(ui::testing::endRequests(), 1);
        QVERIFY(view()->isEnabled());
        QVERIFY(!panel()->writeBackRunning());
    }

    void theTreeIsHeldDuringAPassAndARequestIsDropped() {
        loadSampleWithCredentials();
        PassGate gate;
        select(node(QStringLiteral("kept")));
        menuItem("Deletekeyfile1")->trigger();
        ui::testing::takeShown();
        QVERIFY(panel()->writeBackRunning());
        QVERIFY(waitUntil([] { return !view()->isEnabled(); }));
        panel()->requestWriteBack();  // dropped
        QVERIFY(panel()->writeBackRunning());
        gate.open.release(2);
        panel()->waitForPass();
        QVERIFY(view()->isEnabled());
        QVERIFY(!panel()->writeBackRunning());
        QCoreApplication::processEvents();
        QCOMPARE(gate.passes.load(), 1);
        QCOMPARE(sorted(storeRows()), sorted(treeRows()));
    }

    void endingTheSessionOrTheProcessWaitsForThePass_data() {
        QTest::addColumn<bool>("endProcess");
        QTest::newRow("session") << false;
        QTest::newRow("process") << true;
    }

    void deletingTheAccountWaitsForThePass() {
        loadSampleWithCredentials();
        PassGate gate;
        select(node(QStringLiteral("top")));
        menuItem("Deletefolder1")->trigger();
        ui::testing::takeShown();
        QTimer::singleShot(20, [&] { gate.open.release(); });
        CountdownConfirmation* confirm = forms().deleteConfirm;
        whenIdle([confirm] { confirmCountdown(confirm); });
        QVERIFY(confirm->confirmAccountDeletion(QString()));
        QVERIFY(!panel()->writeBackRunning());
        store::Connection connection(store::databasePath());
        for (const QString table : {"folders", "keys", "data"})
            QCOMPARE(connection.query(QStringLiteral("SELECT * FROM ") + table).rowCount(), 0);
    }
    void endingTheSessionOrTheProcessWaitsForThePass() {
        QFETCH(bool, endProcess);
        loadSampleWithCredentials();
        PassGate gate;
        select(node(QStringLiteral("top")));
        menuItem("Deletefolder1")->trigger();
        ui::testing::takeShown();
        const QStringList expected = sorted(treeRows());
        const QString key = forms().main->getCypKey();
        // Released from the main thread, which must keep serving events.
        QTimer::singleShot(20, [&] { gate.open.release(); });
        if (endProcess)
            ui::endProcess(0);
        else
            forms().main->hide();
        QVERIFY(!panel()->writeBackRunning());
        store::Session::instance().open(user, key);
        QCOMPARE(sorted(storeRows()), expected);
    }

    void idsReusedAfterADeletionBringNoCredentials() {
        loadRows({"K 0 -1 old"});
        addEntry(QStringLiteral("0"), QStringLiteral("0"));
        select(node(QStringLiteral("old")));
        menuItem("Deletekeyfile1")->trigger();
        panel()->waitForPass();
        ui::testing::takeShown();
        ui::testing::queuePromptReply(QStringLiteral("new"));
        menuItem("Addkeyfile1")->trigger();
        QCOMPARE(tree::tagId(node(QStringLiteral("new"))), QStringLiteral("0"));
        select(node(QStringLiteral("new")));
        menuItem("Openselectedkey1")->trigger();
        QCOMPARE(dataRows(QStringLiteral("0")), 0);
        QCOMPARE(child<QAbstractItemView>(forms().main, QStringLiteral("lstpwd"))->model()->rowCount(), 0);
    }
};

KEYFOLD_TEST_MAIN(TreeWriteBackTest)
#include "TreeWriteBackTest.moc"
