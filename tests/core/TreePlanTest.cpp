/*
 * Checks core::planTree against a slow tree builder. planTree turns stored folder and key rows
 * into a flat list of nodes, each naming its parent by index. referencePlacement builds real nodes
 * and searches the whole tree top-down for every parent; planPlacement rebuilds the nesting from
 * the plan's parent indices. Both print one line per node in top-down order (dots for depth, then
 * id, label and picture), so their outputs compare directly. Fixed tables pin the edge cases, long
 * chains check depth, and seeded random rows compare the two builders.
 */
#include "core/TreePlan.h"
#include "support/core/TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using store::StoredFolder;
using store::StoredKey;

namespace {

// The placement done the slow, literal way: a real tree of nodes, and a
// top-down walk for every parent lookup.
struct RefNode {
    // The image is the folder's colour, or core::keyImage for a key.
    QString id, label;
    int image = 0;
    RefNode* parent = nullptr;
    std::vector<std::unique_ptr<RefNode>> children;
};

// Pre-order: each node comes before its children, and children keep insertion order, matching the
// order the tree shows.
void walk(RefNode& node, std::vector<RefNode*>& out) {
    out.push_back(&node);
    for (auto& child : node.children) walk(*child, out);
}

QStringList referencePlacement(const std::vector<StoredFolder>& folders, const std::vector<StoredKey>& keys) {
    RefNode root;
    // Rewalks the whole tree on every call, so when ids repeat the first match in top-down order
    // wins. Nodes carrying the key picture are skipped, so no key, and no folder coloured like
    // one, can be a parent.
    auto findFolder = [&](const QString& id) -> RefNode* {
        std::vector<RefNode*> order;
        for (auto& top : root.children) walk(*top, order);
        for (RefNode* node : order)
            if (node->image != core::keyImage && node->id == id) return node;
        return nullptr;
    };
    auto add = [](RefNode* parent, const QString& id, const QString& label, int image) {
        auto node = std::make_unique<RefNode>();
        node->id = id;
        node->label = label;
        node->image = image;
        node->parent = parent;
        parent->children.push_back(std::move(node));
    };
    // Folders are added in stored order, so a parent must come earlier than its children. A
    // depth-0 folder goes to the root whatever its parentId says. A deeper folder whose parent is
    // not found is dropped, and so are the rows below it, since they can no longer find it.
    for (const auto& row : folders) {
        RefNode* parent = &root;
        // Ids pass through toInt and back to text, so "007" and "7" name the same folder.
        if (row.depth.toInt() > 0) parent = findFolder(QString::number(row.parentId.toInt()));
        if (parent) add(parent, QString::number(row.id.toInt()), row.name, row.colour.toInt());
    }
    // Keys are added after every folder, so siblings list folders first; a key whose parent is not
    // found goes to the root.
    for (const auto& row : keys) {
        RefNode* parent = findFolder(QString::number(row.parentId.toInt()));
        add(parent ? parent : &root, QString::number(row.id.toInt()), row.name, core::keyImage);
    }
    std::vector<RefNode*> order;
    for (auto& top : root.children) walk(*top, order);
    QStringList lines;
    for (RefNode* node : order) {
        // Starts at -1 because the loop also counts the invisible root, which leaves top-level
        // nodes without dots.
        int depth = -1;
        for (RefNode* up = node->parent; up; up = up->parent) ++depth;
        lines << QStringLiteral("%1%2 %3 %4").arg(QString(depth, QLatin1Char('.')), node->id, node->label).arg(node->image);
    }
    return lines;
}

// The plan turned into the same shape: nodes top-down, as the tree shows them.
QStringList planPlacement(const std::vector<StoredFolder>& folders, const std::vector<StoredKey>& keys) {
    const auto plan = core::planTree(folders, keys);
    // Slots are indexed by parent + 1, so slot 0 gathers the top-level nodes (parent -1). Children
    // are pushed in plan order, so siblings keep the plan's order.
    std::vector<std::vector<int>> children(plan.size() + 1);
    for (std::size_t i = 0; i < plan.size(); ++i) children[std::size_t(plan[i].parent + 1)].push_back(int(i));
    QStringList lines;
    std::function<void(int, int)> list = [&](int index, int depth) {
        for (int child : children[std::size_t(index + 1)]) {
            const auto& node = plan[std::size_t(child)];
            lines << QStringLiteral("%1%2 %3 %4").arg(QString(depth, QLatin1Char('.')), node.id, node.label).arg(node.image);
            list(child, depth + 1);
        }
    };
    // Listing from -1 starts at the root. The recursion nests one call per tree level.
    list(-1, 0);
    return lines;
}

// Fields go in the order id, parent, depth, colour, name, and the colour defaults to 0.
StoredFolder folder(int id, int parent, int depth, const char* name, int colour = 0) {
    return {QString::number(id), QString::number(parent), QString::number(depth), QString::number(colour),
            QString::fromLatin1(name)};
}
StoredKey key(int id, int parent, const char* name) {
    return {QString::number(id), QString::number(parent), QString::fromLatin1(name)};
}

}  // namespace

class TreePlanTest : public QObject {
    Q_OBJECT
private slots:
    void placesRowsAsTheWalkDoes_data() {
        QTest::addColumn<std::vector<StoredFolder>>("folders");
        QTest::addColumn<std::vector<StoredKey>>("keys");
        QTest::addColumn<QStringList>("expected");
        // Folder 1's parent 7 does not exist, so "lost" is dropped, and "under lost" with it. The
        // key under 1 falls back to the root, while "b" still loads under "a" with colour 4.
        QTest::newRow("missing parent skipped, later rows load")
            << std::vector{folder(0, -1, 0, "a"), folder(1, 7, 1, "lost"), folder(2, 1, 2, "under lost"),
                           folder(3, 0, 1, "b", 4)}
            << std::vector{key(0, 1, "k")} << QStringList{"0 a 0", ".3 b 4", "0 k 14"};
        // Depth 0 overrides the stored parent 0.
        QTest::newRow("depth 0 with a parent goes to the root")
            << std::vector{folder(0, -1, 0, "a"), folder(1, 0, 0, "b")} << std::vector<StoredKey>{}
            << QStringList{"0 a 0", "1 b 0"};
        // Key 6 names parent 5 and lands under folder 5, not key 5, since keys are never parents.
        // At the top level the folder comes before key 5.
        QTest::newRow("a key under a folder id that is also a key id")
            << std::vector{folder(5, -1, 0, "f")} << std::vector{key(5, -1, "k5"), key(6, 5, "k6")}
            << QStringList{"5 f 0", ".6 k6 14", "5 k5 14"};
        // "z" stays before "a" despite the ids, and the key follows both folders under "p".
        QTest::newRow("siblings keep stored order, folders before keys")
            << std::vector{folder(0, -1, 0, "p"), folder(2, 0, 1, "z"), folder(1, 0, 1, "a")}
            << std::vector{key(0, 0, "k"), key(1, -1, "r")}
            << QStringList{"0 p 0", ".2 z 0", ".1 a 0", ".0 k 14", "1 r 14"};
        // "007" is read as 7, so the key whose parent is 7 finds it.
        QTest::newRow("ids read as whole numbers")
            << std::vector{StoredFolder{"007", "-1", "0", "3", "a"}} << std::vector{key(1, 7, "k")}
            << QStringList{"7 a 3", ".1 k 14"};
        // A non-numeric id, colour or parent leaves the row out, and only the well-formed folder
        // stays.
        QTest::newRow("rows that are not whole numbers are left out")
            << std::vector{StoredFolder{"x", "-1", "0", "0", "bad"}, folder(0, -1, 0, "good"),
                           StoredFolder{"1", "0", "1", "blue", "bad colour"}}
            << std::vector{StoredKey{"1", "?", "bad"}} << QStringList{"0 good 0"};
        // The folder coloured with the key picture (14 in these lines) cannot be a parent. Its
        // child folder is therefore dropped, and the key goes to the root.
        QTest::newRow("a folder with the key file's picture is no parent")
            << std::vector{folder(0, -1, 0, "odd", 14), folder(1, 0, 1, "child")} << std::vector{key(0, 0, "k")}
            << QStringList{"0 odd 14", "0 k 14"};
    }
    void placesRowsAsTheWalkDoes() {
        QFETCH(std::vector<StoredFolder>, folders);
        QFETCH(std::vector<StoredKey>, keys);
        QFETCH(QStringList, expected);
        QCOMPARE(planPlacement(folders, keys), expected);
    }

    // Eleven folders each sit under the one before, so the last line has ten dots.
    void chainElevenDeep() {
        std::vector<StoredFolder> folders;
        for (int depth = 0; depth <= 10; ++depth)
            folders.push_back(folder(depth, depth - 1, depth, "f"));
        const QStringList lines = planPlacement(folders, {});
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.last(), QStringLiteral("..........10 f 0"));
    }

    // A chain as deep as a hostile store may hold: every folder under the
    // one before it, and the key file at the bottom.
    void chainOfAHundredThousand() {
        const int depth = 100000;
        std::vector<StoredFolder> folders;
        folders.reserve(depth);
        for (int i = 0; i < depth; ++i) folders.push_back(folder(i, i - 1, i, "f"));
        // Calls planTree directly rather than planPlacement, whose recursive listing would nest
        // 100,001 calls deep.
        const auto plan = core::planTree(folders, {key(0, depth - 1, "k")});
        QCOMPARE(plan.size(), std::size_t(depth) + 1);
        // The plan keeps the input order, with each node pointing to the one before it, so the key
        // ends last under the deepest folder.
        for (int i = 0; i <= depth; ++i) QCOMPARE(plan[std::size_t(i)].parent, i - 1);
        QVERIFY(plan.back().isKey);
    }

    // Duplicate folder ids never come from the program, but the first one a
    // top-down walk meets must still win, wherever it was added.
    void matchesTheWalkOnRandomRows_data() {
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<int>("ids");
        QTest::addColumn<bool>("chained");
        // Ids are drawn from only 12 values, so duplicates are common, and parents include -1 as
        // well as ids that may not exist.
        QTest::newRow("shallow, random parents") << 30 << 12 << false;
        // Each row under one of the few rows before it: deep trees whose
        // repeated ids meet far below their common ancestor.
        QTest::newRow("deep, parents just above") << 300 << 60 << true;
    }
    void matchesTheWalkOnRandomRows() {
        QFETCH(int, maxRows);
        QFETCH(int, ids);
        QFETCH(bool, chained);
        // A fixed seed makes any failing round reproducible.
        QRandomGenerator random(20240611);
        for (int round = 0; round < 300; ++round) {
            std::vector<StoredFolder> folders;
            // Each round has 1 to maxRows − 1 rows.
            const int count = int(random.bounded(1, maxRows));
            for (int i = 0; i < count; ++i) {
                // When chained, the parent is the id of one of up to three rows before (index i−1
                // down to i−3), and the depth is i, so trees grow deep.
                const int parent = chained && i > 0 ? folders[std::size_t(i - 1 - int(random.bounded(std::min(i, 3))))].id.toInt()
                                                    : int(random.bounded(-1, ids));
                const int depth = chained ? i : int(random.bounded(0, 5));
                // The label is the row index, so duplicate ids can still be told apart in the
                // printed lines.
                folders.push_back(folder(int(random.bounded(ids)), parent, depth, QByteArray::number(i).constData(),
                                         int(random.bounded(10))));
            }
            // The stable sort by depth puts shallower rows first and keeps the stored order within
            // a depth. The reference needs parents added before their children.
            std::stable_sort(folders.begin(), folders.end(),
                             [](const auto& a, const auto& b) { return a.depth.toInt() < b.depth.toInt(); });
            std::vector<StoredKey> keys;
            // Adds zero to seven keys, with random ids and parents, some of them missing.
            for (int i = int(random.bounded(8)); i > 0; --i)
                keys.push_back(key(int(random.bounded(ids)), int(random.bounded(-1, ids)), "k"));
            QCOMPARE(planPlacement(folders, keys), referencePlacement(folders, keys));
        }
    }
};

KEYFOLD_TEST_GUILESS_MAIN(TreePlanTest)
#include "TreePlanTest.moc"
