/*
 * Checks how the panel writes the tree back to the store after a deletion. A command runs a pass,
 * and waitForPass waits for it to finish. Afterwards the store's rows must match the view, and the
 * credential rows of deleted key files must be gone from the data table. Message boxes are
 * captured, so tests drain them with takeShown and preset answers with queueAnswer or
 * queuePromptReply.
 */
#include "TreeFixture.h"

#include "support/core/TestRegistry.h"
#include "support/tree/PassGate.h"
#include "ui/InputPrompt.h"

#include <QTest>
#include <memory>

using namespace treetest;

namespace {
// top holds mid, which holds deep and its key deepkey (id 0). topkey (id 1) is in top, kept (id 2)
// is in other, and rootkey (id 3) is at the root.
const QStringList sample{"F 0 -1 0 3 top", "F 1 0 1 5 mid", "F 2 1 2 0 deep", "K 0 2 deepkey", "K 1 0 topkey",
                         "F 3 -1 0 9 other", "K 2 3 kept", "K 3 -1 rootkey"};

}  // namespace

class TreeWriteBackTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

    void loadSampleWithCredentials() {
        f->loadRows(sample);
        // Adds one credential row per key file, so dataRows starts at 1 for each key id from 0 to
        // 3.
        for (int key = 0; key <= 3; ++key) addEntry(QString::number(key), QString::number(key));
    }

private slots:
    void init() { f = std::make_unique<TreeFixture>(); }
    void cleanup() { f.reset(); }

    void storeHoldsTheTreeAfterADeletion_data() {
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("goneKeys");
        // Removing a folder takes the key files below it: mid takes key 0, and top takes keys 0
        // and 1.
        QTest::newRow("folder tree") << "mid" << QStringList{"0"};
        QTest::newRow("key file") << "topkey" << QStringList{"1"};
        QTest::newRow("whole root folder") << "top" << QStringList{"0", "1"};
    }
    void storeHoldsTheTreeAfterADeletion() {
        QFETCH(QString, removed);
        QFETCH(QStringList, goneKeys);
        loadSampleWithCredentials();
        QTreeWidgetItem* doomed = f->node(removed);
        f->select(doomed);
        f->menuItem(tree::isKeyNode(doomed) ? "Deletekeyfile1" : "Deletefolder1")->trigger();
        // Only the confirmation is shown; the pass itself reports nothing.
        QCOMPARE(ui::testing::takeShown().size(), 1);  // the confirmation only
        f->panel->waitForPass();
        QVERIFY(!f->panel->writeBackRunning());
        QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
        QVERIFY(!f->treeRows().join(QLatin1Char('|')).contains(removed));
        for (int key = 0; key <= 3; ++key)
            QCOMPARE(dataRows(QString::number(key)), goneKeys.contains(QString::number(key)) ? 0 : 1);
    }

    void deletingTheLastNodeLeavesNoRows() {
        f->loadRows({"K 0 -1 only"});
        f->select(f->node(QStringLiteral("only")));
        f->menuItem("Deletekeyfile1")->trigger();
        f->panel->waitForPass();
        QVERIFY(storeRows().isEmpty());
        ui::testing::takeShown();
    }

    void answeringNoDeletesNothing() {
        loadSampleWithCredentials();
        f->select(f->node(QStringLiteral("top")));
        // Answering No starts no pass, and all eight nodes stay.
        ui::testing::queueAnswer(ui::Answer::No);
        f->menuItem("Deletefolder1")->trigger();
        QVERIFY(!f->panel->writeBackRunning());
        QCOMPARE(f->treeShape().size(), sample.size());
        ui::testing::takeShown();
    }

    void aFailedPassChangesNothing() {
        loadSampleWithCredentials();
        const QStringList before = storeRows();
        // Aborts every insert into keys, so the pass cannot write the key files.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON keys BEGIN SELECT RAISE(ABORT, 'full'); END"));
        f->select(f->node(QStringLiteral("mid")));
        f->menuItem("Deletefolder1")->trigger();
        ui::testing::takeShown();
        f->panel->waitForPass();
        // The failed pass leaves every stored row, and key 0's credentials, as they were.
        QCOMPARE(storeRows(), before);
        QCOMPARE(dataRows(QStringLiteral("0")), 1);
        QVERIFY(ui::testing::takeShown().isEmpty());  // reported to nobody
        QVERIFY(f->view()->isEnabled());
        QVERIFY(!f->panel->writeBackRunning());

        // The next pass writes the whole tree again, the forgotten credentials too.
        execute(QStringLiteral("DROP TRIGGER refuse"));
        f->select(f->node(QStringLiteral("rootkey")));
        f->menuItem("Deletekeyfile1")->trigger();
        ui::testing::takeShown();
        f->panel->waitForPass();
        QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
        // Key 0, already gone from the view, loses its credentials now, as does rootkey (3); kept
        // (2) keeps its row.
        QCOMPARE(dataRows(QStringLiteral("0")), 0);
        QCOMPARE(dataRows(QStringLiteral("3")), 0);
        QCOMPARE(dataRows(QStringLiteral("2")), 1);
    }

    void theTreeIsHeldDuringAPassAndARequestIsDropped() {
        loadSampleWithCredentials();
        PassGate gate;
        f->select(f->node(QStringLiteral("kept")));
        f->menuItem("Deletekeyfile1")->trigger();
        ui::testing::takeShown();
        QVERIFY(f->panel->writeBackRunning());
        // The view is disabled while the pass holds the tree.
        QVERIFY(waitUntil([this] { return !f->view()->isEnabled(); }));
        f->panel->requestWriteBack();  // dropped
        QVERIFY(f->panel->writeBackRunning());
        gate.open.release(2);
        f->panel->waitForPass();
        QVERIFY(f->view()->isEnabled());
        QVERIFY(!f->panel->writeBackRunning());
        // Lets a second pass start, if one had been queued, before passes is read.
        QCoreApplication::processEvents();
        // The count must stay at 1, because the request made while the first pass was held started
        // no second one.
        QCOMPARE(gate.passes.load(), 1);
        QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
    }


    // A key file made after one was deleted may take its id; the deleted
    // one's credentials are gone with it, so none turn up in the new one.
    void idsReusedAfterADeletionBringNoCredentials() {
        f->loadRows({"K 0 -1 old"});
        addEntry(QStringLiteral("0"), QStringLiteral("0"));
        f->select(f->node(QStringLiteral("old")));
        f->menuItem("Deletekeyfile1")->trigger();
        f->panel->waitForPass();
        ui::testing::takeShown();
        ui::testing::queuePromptReply(QStringLiteral("new"));
        f->menuItem("Addkeyfile1")->trigger();
        // The new key file takes the deleted one's id 0, but it has no credential rows.
        QCOMPARE(tree::tagId(f->node(QStringLiteral("new"))), QStringLiteral("0"));
        QCOMPARE(dataRows(QStringLiteral("0")), 0);
    }
};

KEYFOLD_TEST_MAIN(TreeWriteBackTest)
#include "TreeWriteBackTest.moc"
