/*
 * Checks dragging, dropping and in-place renaming in the tree view. Each test loads a nine-row
 * sample into a 700 by 600 host. The helpers work out points on a row's parts from its geometry
 * and hand them straight to the view's drop handler, with the dragged node selected. Results are
 * read back as the message boxes shown, the rows of the view and the rows of the store, compared
 * before and after.
 */
#include "TreeFixture.h"

#include "support/core/TestRegistry.h"
#include "ui/Guard.h"

#include <QTest>
#include <memory>

using namespace treetest;
using Part = CategoryTree::HitPart;

namespace {
// A holds the chain A1 (colour 5), A2 and A3, plus the key files K and K2. B holds a key file also
// named A, and R is a key file at the root.
const QStringList sample{"F 0 -1 0 0 A", "F 1 0 1 5 A1", "F 2 1 2 0 A2", "F 3 2 3 0 A3", "K 0 0 K", "K 3 0 K2",
                         "F 4 -1 0 0 B", "K 1 4 A", "K 2 -1 R"};

// Points on the parts of a row, worked out from the row's geometry.
QPoint pointOn(const CategoryTree* view, const QString& label, Part part) {
    QTreeWidgetItem* item = findNode(view, label);
    const QRect row = view->visualItemRect(item);
    const int textWidth = view->fontMetrics().horizontalAdvance(label);
    const int y = row.center().y();
    switch (part) {
    // Offsets are taken from the row's left edge: the icon point is 10 pixels in and the label
    // point follows 24 in, while the button and indentation points lie left of the row. For
    // example, with left 60 and indentation 20, the button point is at x 50 and the indent point
    // at x 36.
    case Part::Icon: return {row.left() + 10, y};
    case Part::Label: return {row.left() + 24 + textWidth / 2, y};
    case Part::RightOfLabel: return {row.left() + 40 + textWidth + 20, y};
    case Part::Button: return {row.left() - view->indentation() / 2, y};
    case Part::Indent: return {row.left() - view->indentation() - 4, y};
    case Part::Nowhere: break;
    }
    // Nowhere takes a point two pixels above the viewport's bottom, which is below the last row as
    // long as the rows do not fill the view.
    return {row.left() + 10, view->viewport()->height() - 2};
}

// The application routes drop events only to the target of a running drag,
// so the test hands the point to the view's drop handler as its dropEvent does.
void dropAt(CategoryTree* view, const QPoint& point) {
    QVERIFY(view->dropped);
    ui::guarded([&] { view->dropped(point); });
}

void drag(CategoryTree* view, const QString& dragged, const QString& target, Part part) {
    // Collapsed rows have no visible rect, so every row is shown before a point is worked out.
    view->expandAll();
    // The drop handler is given only a point, so the dragged node is passed in as the selection.
    selectNode(view, findNode(view, dragged));
    dropAt(view, pointOn(view, target, part));
}

// Confirms (or cancels) an in-place edit of `label` with `text` typed.
bool rename(CategoryTree* view, const QString& label, const QString& text, bool confirm = true) {
    QTreeWidgetItem* item = findNode(view, label);
    view->setCurrentItem(item);
    view->editItem(item, 0);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    // With no editor open, the caller's check on the result fails.
    if (!editor) return false;
    editor->setText(text);
    QTest::keyClick(editor, confirm ? Qt::Key_Return : Qt::Key_Escape);
    // Lets the committed or cancelled edit reach the tree before the caller reads it.
    QCoreApplication::processEvents();
    return true;
}
}  // namespace

class TreeMovesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

private slots:
    void init() {
        f = std::make_unique<TreeFixture>();
        f->loadRows(sample);
        f->account.host().resize(700, 600);
    }
    void cleanup() { f.reset(); }

    void hitTestTellsTheParts_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<Part>("part");
        // Each part gets one row, named by its enum number. All rows use A2, so the button and
        // indent points at depth 2 lie inside the view.
        for (Part part : {Part::Icon, Part::Label, Part::RightOfLabel, Part::Button, Part::Indent, Part::Nowhere})
            QTest::newRow(QByteArray::number(int(part)).constData()) << "A2" << part;
    }
    void hitTestTellsTheParts() {
        QFETCH(QString, label);
        QFETCH(Part, part);
        f->view()->expandAll();
        QTreeWidgetItem* hit = nullptr;
        QCOMPARE(int(f->view()->hitTest(pointOn(f->view(), label, part), &hit)), int(part));
        QCOMPARE(hit, part == Part::Nowhere ? nullptr : f->node(label));
    }

    void dropsThatChangeNothing_data() {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Part>("part");
        QTest::addColumn<QStringList>("shown");
        // Dropping a node where it already is reports a duplicate and stores nothing.
        QTest::newRow("onto its own folder")
            << "K" << "A" << Part::Label
            << QStringList{"Duplicate Entry: K is already located at this place, please choose another place !"};
        QTest::newRow("folder onto its own folder") << "A2" << "A1" << Part::Icon
            << QStringList{"Duplicate Entry: A2 is already located at this place, please choose another place !"};
        // The remaining rows are ignored without a message: a key-file target, empty space, an
        // expand button, the space right of a label, or a folder dropped onto itself or its own
        // sub folder.
        QTest::newRow("onto a key file") << "A1" << "R" << Part::Label << QStringList{};
        QTest::newRow("below the last row") << "R" << "" << Part::Nowhere << QStringList{};
        QTest::newRow("onto an expand button") << "R" << "A1" << Part::Button << QStringList{};
        QTest::newRow("right of a label") << "R" << "B" << Part::RightOfLabel << QStringList{};
        QTest::newRow("folder onto itself") << "A1" << "A1" << Part::Label << QStringList{};
        QTest::newRow("folder onto its own sub folder") << "A" << "A3" << Part::Label << QStringList{};
    }
    void dropsThatChangeNothing() {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(Part, part);
        QFETCH(QStringList, shown);
        const QStringList tree = f->treeRows(), stored = storeRows();
        // With no target given, R's row supplies only the x of the Nowhere point.
        drag(f->view(), dragged, target.isEmpty() ? QStringLiteral("R") : target, part);
        QCOMPARE(shownTexts(), shown);
        QCOMPARE(f->treeRows(), tree);
        QCOMPARE(storeRows(), stored);
    }

    void movingAFolderTreeStoresEveryDepth() {
        // B already holds a key file named "A": another kind, so no clash.
        drag(f->view(), QStringLiteral("A"), QStringLiteral("B"), Part::Label);
        QVERIFY(shownTexts().isEmpty());
        QVERIFY(f->node(QStringLiteral("B"))->isExpanded());
        const QStringList stored = storeRows();
        // A's parent becomes 4 and each folder below it goes one depth deeper, while K keeps
        // folder 0 as its parent.
        for (const char* row : {"F 0 4 1 0 A", "F 1 0 2 5 A1", "F 2 1 3 0 A2", "F 3 2 4 0 A3", "K 0 0 K"})
            QVERIFY2(stored.contains(QString::fromLatin1(row)), row);
        QCOMPARE(sorted(stored), sorted(f->treeRows()));
        // Loading lists a folder's sub folders before its key files, so only
        // the order of B's two children may differ.
        const QStringList rows = sorted(f->treeRows());
        f->panel->loadTree();
        QCOMPARE(sorted(f->treeRows()), rows);
        f->view()->expandAll();
        QCOMPARE(f->treeShape().mid(0, 6), (QStringList{"B", ".A", "..A1", "...A2", "....A3", "..K"}));
    }

    void movingAKeyFile_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<Part>("part");
        QTest::addColumn<QString>("row");
        // R, whose id is 2, takes the target folder's id as its parent: A3 is 3 and A1 is 1.
        QTest::newRow("onto a label") << "A3" << Part::Label << "K 2 3 R";
        QTest::newRow("onto an icon") << "A1" << Part::Icon << "K 2 1 R";
        // The indentation of a row counts as that row's folder.
        QTest::newRow("onto the indentation") << "A2" << Part::Indent << "K 2 2 R";
    }
    void movingAKeyFile() {
        QFETCH(QString, target);
        QFETCH(Part, part);
        QFETCH(QString, row);
        drag(f->view(), QStringLiteral("R"), target, part);
        QVERIFY(shownTexts().isEmpty());
        QVERIFY(storeRows().contains(row));
        QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
        QCOMPARE(f->node(QStringLiteral("R"))->parent(), f->node(target));
    }

    void renaming_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("newLabel");
        QTest::addColumn<QString>("storedRow");
        QTest::addColumn<QStringList>("shown");
        const QString taken = QStringLiteral("Duplicate Entry: %1 is already chosen at this place, please choose another name !");
        // Keeping the same name counts as taken too, and the label stays as it was.
        QTest::newRow("unchanged") << "A1" << "A1" << "A1" << "F 1 0 1 5 A1" << QStringList{taken.arg("A1")};
        QTest::newRow("taken by a sibling") << "K2" << "K" << "K2" << "K 3 0 K2" << QStringList{taken.arg("K")};
        // A change of case is no clash, and colour 5 stays in the stored row.
        QTest::newRow("folder keeps its colour") << "A1" << "a1" << "a1" << "F 1 0 1 5 a1" << QStringList{};
        QTest::newRow("key named like a sibling folder") << "K" << "A1" << "A1" << "K 0 0 A1" << QStringList{};
        // An empty name is accepted and stored with a trailing blank.
        QTest::newRow("empty name") << "K" << "" << "" << "K 0 0 " << QStringList{};
    }
    void renaming() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, newLabel);
        QFETCH(QString, storedRow);
        QFETCH(QStringList, shown);
        f->view()->expandAll();
        // The node is held before the rename because its label may change, after which node()
        // would no longer find it.
        QTreeWidgetItem* item = f->node(label);
        QVERIFY(rename(f->view(), label, text));
        QCOMPARE(shownTexts(), shown);
        QCOMPARE(tree::label(item), newLabel);
        QVERIFY(storeRows().contains(storedRow));
        QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
    }

    void escapeKeepsTheName() {
        f->view()->expandAll();
        const QStringList stored = storeRows();
        QVERIFY(rename(f->view(), QStringLiteral("A2"), QStringLiteral("other"), false));
        QVERIFY(f->node(QStringLiteral("A2")));
        QCOMPARE(storeRows(), stored);
    }

    void renameCommandsStartTheEdit() {
        f->select(f->node(QStringLiteral("B")));
        // The rename command on the selected folder opens the same editor, filled with the current
        // name.
        f->menuItem("Renamefolder1")->trigger();
        auto* editor = f->view()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("B"));
    }
};

KEYFOLD_TEST_MAIN(TreeMovesTest)
#include "TreeMovesTest.moc"
