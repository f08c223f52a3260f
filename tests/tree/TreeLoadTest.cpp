/*
 * Checks how the tree panel builds its view from stored rows. Each test gets a fresh fixture with
 * an empty tree, stores rows through loadRows, and compares the view either with a dotted shape
 * (one dot per depth) or with the tags, pictures and depths of single nodes.
 */
#include "TreeFixture.h"
#include "support/core/TestRegistry.h"

#include <QTest>
#include <memory>

using namespace treetest;

class TreeLoadTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

private slots:
    void init() { f = std::make_unique<TreeFixture>(); }
    void cleanup() { f.reset(); }

    void placesStoredRows_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("shape");
        QStringList chain, chainShape;
        for (int depth = 0; depth <= 10; ++depth) {
            // Both %1 take the depth and %2 takes the parent. So depth 0 gives "F 0 -1 0 0 d0" at
            // the root, and depth 3 gives "F 3 2 3 0 d3" under d2.
            chain << QStringLiteral("F %1 %2 %1 0 d%1").arg(depth).arg(depth - 1);
            chainShape << QString(depth, QLatin1Char('.')) + QStringLiteral("d%1").arg(depth);
        }
        // Stored deepest first, so only numeric depth order places them.
        std::reverse(chain.begin(), chain.end());
        QTest::newRow("chain eleven deep") << chain << chainShape;
        // Folder 1 names parent 9, which is not stored, so it and its child are left out. The rows
        // b and c that follow them are still placed.
        QTest::newRow("missing parent left out, later rows load")
            << QStringList{"F 0 -1 0 0 a", "F 1 9 1 0 orphan", "F 2 1 2 0 orphan child", "F 3 0 1 0 b",
                           "F 4 3 2 0 c"}
            << QStringList{"a", ".b", "..c"};
        QTest::newRow("key with a missing parent at the end of the root")
            << QStringList{"K 0 7 lost", "F 0 -1 0 0 a", "K 1 -1 r", "F 1 -1 0 0 b"}
            << QStringList{"a", "b", "lost", "r"};
        // b names folder a as its parent but has depth 0, and it is expected at the root beside a.
        QTest::newRow("depth 0 with another parent at the root")
            << QStringList{"F 0 -1 0 0 a", "F 1 0 0 0 b"} << QStringList{"a", "b"};
        // Key 4 lands under folder f3, so a key's parent id is looked up among the folders.
        QTest::newRow("folder and key file with the same id")
            << QStringList{"K 3 -1 k3", "F 3 -1 0 0 f3", "K 4 3 k4"} << QStringList{"f3", ".k4", "k3"};
        // Siblings keep their stored order rather than id or name order, and folders come before
        // key files.
        QTest::newRow("siblings in stored order")
            << QStringList{"F 0 -1 0 0 p", "F 5 0 1 0 z", "F 2 0 1 0 a", "K 1 0 kz", "K 0 0 ka"}
            << QStringList{"p", ".z", ".a", ".kz", ".ka"};
    }
    void placesStoredRows() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, shape);
        f->loadRows(rows);
        QCOMPARE(f->treeShape(), shape);
        QVERIFY(f->view()->selectedItems().isEmpty());
        for (QTreeWidgetItemIterator it(f->view()); *it; ++it) QVERIFY(!(*it)->isExpanded());
    }

    void nodesCarryTagsPicturesAndColours() {
        f->loadRows({"F 0 -1 0 7 teal", "K 0 0 key"});
        QTreeWidgetItem* folder = f->node(QStringLiteral("teal"));
        QTreeWidgetItem* key = f->node(QStringLiteral("key"));
        QCOMPARE(tree::imageIndex(folder), 7);
        // The folder's picture is its stored colour 7, while a key file's picture is 14.
        QCOMPARE(tree::imageIndex(key), 14);
        QCOMPARE(folder->icon(0).cacheKey(), ui::img16Icon(7).cacheKey());
        QCOMPARE(tree::tagId(key), QStringLiteral("0"));
        QCOMPARE(f->panel->findFolderNode(QStringLiteral("0")), folder);
        QCOMPARE(TreePanel::nodeDepth(key), 1);
    }

    void reloadingShowsTheStoreAgain() {
        f->loadRows({"F 0 -1 0 0 a"});
        store::insertKey(user, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("k"));
        f->panel->loadTree();
        QCOMPARE(f->treeShape(), (QStringList{"a", ".k"}));
    }
};

KEYFOLD_TEST_MAIN(TreeLoadTest)
#include "TreeLoadTest.moc"
