#include "TreeFixture.h"

#include "store/BulkOps.h"
#include "support/core/TestRegistry.h"
#include "tree/KeyFilePaths.h"
#include "ui/Guard.h"

#include <QTest>
#include <memory>

using namespace treetest;

namespace {

// Deeper than any stack takes one call per level: a walk that recurses along
// the chain crashes, and one that counts every node's ancestors never ends.
constexpr int chainLength = 100000;
const QString bottomKeyId = QStringLiteral("0");

// A root folder "other", then the chain c0 ... c99999 each under the one
// before, and a key file "k" under the last.
void storeChain() {
    std::vector<store::TreeRow> rows;
    rows.push_back({false, QString::number(chainLength), QStringLiteral("-1"), QStringLiteral("0"),
                    QStringLiteral("0"), QStringLiteral("other")});
    for (int i = 0; i < chainLength; ++i)
        rows.push_back({false, QString::number(i), QString::number(i - 1), QString::number(i), QStringLiteral("0"),
                        QStringLiteral("c%1").arg(i)});
    rows.push_back({true, bottomKeyId, QString::number(chainLength - 1), {}, {}, QStringLiteral("k")});
    store::rewriteTree(user, rows);
}

// Dropped on the label of a root-level row, as the mouse would.
void dropOnRootLabel(CategoryTree* view, QTreeWidgetItem* target) {
    const QRect row = view->visualItemRect(target);
    const QPoint point(row.left() + 24 + view->fontMetrics().horizontalAdvance(tree::label(target)) / 2,
                       row.center().y());
    ui::guarded([&] { view->dropped(point); });
}

}  // namespace

class TreeDepthTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

private slots:
    void init() {
        f = std::make_unique<TreeFixture>();
        f->panel->window()->resize(700, 600);
        storeChain();
        // Twice: the second load first clears the chain the first one made.
        f->panel->loadTree();
        f->panel->loadTree();
    }
    void cleanup() {
        // The window goes with the chain still in its tree.
        f.reset();
    }

    void loadsWholeAndFindsThePathOfTheBottomKey() {
        const std::vector<tree::NodeAtDepth> shown = tree::allNodes(f->view());
        QCOMPARE(shown.size(), std::size_t(chainLength) + 2);
        QCOMPARE(tree::label(shown.back().node), QStringLiteral("k"));
        QCOMPARE(shown.back().depth, chainLength);
        QCOMPARE(tree::parentTagId(shown.back().node), QString::number(chainLength - 1));

        const QString path = tree::keyFilePaths(f->view()).value(bottomKeyId);
        QCOMPARE(path.count(QStringLiteral(" / ")), chainLength);
        QVERIFY(path.startsWith(QStringLiteral("c0 / c1 / ")));
        QVERIFY(path.endsWith(QStringLiteral(" / c99999 / k")));
    }

    void movesWritesBackAndDeletesTheChain() {
        QTreeWidgetItem* other = f->view()->topLevelItem(0);
        QTreeWidgetItem* top = f->view()->topLevelItem(1);
        QCOMPARE(tree::label(top), QStringLiteral("c0"));

        f->select(top);
        dropOnRootLabel(f->view(), other);
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(top->parent(), other);
        std::vector<store::StoredFolder> stored = store::readFolders(user);
        QCOMPARE(stored.size(), std::size_t(chainLength) + 1);
        QCOMPARE(stored.back().name, QStringLiteral("c99999"));
        QCOMPARE(stored.back().depth, QString::number(chainLength));

        f->panel->requestWriteBack();
        f->panel->waitForPass();
        QVERIFY(f->view()->isEnabled());
        stored = store::readFolders(user);
        QCOMPARE(stored.size(), std::size_t(chainLength) + 1);
        QCOMPARE(stored[1].parentId, QString::number(chainLength));
        QCOMPARE(stored.back().depth, QString::number(chainLength));
        QCOMPARE(store::readKeys(user).size(), std::size_t(1));

        f->select(other);
        ui::testing::queueAnswer(ui::Answer::Yes);
        f->menuItem("Deletefolder1")->trigger();
        f->panel->waitForPass();
        ui::testing::takeShown();
        QCOMPARE(f->view()->topLevelItemCount(), 0);
        QVERIFY(store::readFolders(user).empty());
        QVERIFY(store::readKeys(user).empty());
    }
};

KEYFOLD_TEST_MAIN(TreeDepthTest)
#include "TreeDepthTest.moc"
