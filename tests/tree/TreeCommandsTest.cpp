/*
 * Tests the tree panel's context-menu commands, key presses and double clicks against a
 * store-backed tree. Each test gets a new TreeFixture with the sample rows loaded. Answers for the
 * folder dialog or the input prompt are queued before a menu item is triggered by its object name.
 * Each test then checks the store's rows, the tree's rows, the messages shown, the selection and
 * the key-file-opened signal.
 */
#include "TreeFixture.h"

#include "support/core/TestRegistry.h"
#include "support/gui/Widgets.h"
#include "ui/InputPrompt.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace treetest;

namespace {
// Rows read as "F id parent depth colour name" and "K id parent name", with -1 as parent at the
// root: A holds S, which holds SS with key "deep"; KA is under A and KB under B; K is a root key
// file.
const QStringList sample{"F 0 -1 0 0 A", "F 1 0 1 0 S", "F 2 1 2 0 SS", "K 0 -1 K", "K 1 0 KA", "K 2 2 deep",
                         "F 3 -1 0 0 B", "K 3 3 KB"};

// Emits aboutToShow first so the menu's handler can set each item's visibility for the current
// selection, then collects the visible object names in menu order.
QStringList visibleItems(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList names;
    for (const QAction* action : menu->actions())
        if (action->isVisible()) names << action->objectName();
    return names;
}

// The ids of the key files the panel opened, in order.
QStringList openedIds(const QSignalSpy& opened) {
    QStringList ids;
    // The first argument of each captured emission is the opened key file's id.
    for (const QList<QVariant>& signal : opened) ids << signal.at(0).toString();
    return ids;
}

// Selected, current, every folder above it open and its row in the viewport.
bool isRevealed(QTreeWidget* view, QTreeWidgetItem* item) {
    // Any collapsed ancestor hides the row, however the rest of the checks turn out.
    for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        if (!up->isExpanded()) return false;
    // An item that is not laid out gets an empty rect, and contains() demands the whole row inside
    // the viewport, not just a sliver.
    const QRect row = view->visualItemRect(item);
    return item->isSelected() && view->currentItem() == item && !row.isEmpty() && view->viewport()->rect().contains(row);
}
}  // namespace

class TreeCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TreeFixture> f;

private slots:
    // A new fixture for every test function, so a selection, menu state or stored row never
    // carries over from the test before.
    void init() {
        f = std::make_unique<TreeFixture>();
        f->loadRows(sample);
    }
    // Checked before the fixture goes, so a folder-dialog answer that is still pending fails the
    // test that queued it.
    void cleanup() {
        QVERIFY(f->folderDialogAnswered());
        f.reset();
    }

    // Lists are compared in order. A key file keeps the two create-sub items visible, though not
    // Foldercolor1, so that they can refuse with the "Not a folder" messages checked in
    // missingOrWrongParents.
    void menuFitsTheSelection_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("items");
        const QStringList always{"N15", "Createrootfolder1", "N1", "N3", "Addkeyfile1", "N4", "N6", "N5",
                                 "Expandall1", "Collapseallfolders1", "N16", "Favourites1", "Passwordhealth1", "N17",
                                 "Importfromanotherpasswordmanager2", "Exporteverythingtocsv1"};
        QTest::newRow("nothing") << "" << always;
        QTest::newRow("folder") << "A"
                                << QStringList{"N15", "Createrootfolder1", "Createnewcategory1", "N1", "Foldercolor1",
                                               "N3", "Addkeyfile1", "Createsubkeyfile1", "N4", "Renamefolder1", "N6",
                                               "Deletefolder1", "N5", "Expandall1", "Collapseallfolders1", "N16",
                                               "Favourites1", "Passwordhealth1", "N17",
                                               "Importfromanotherpasswordmanager2", "Exporteverythingtocsv1",
                                               "Exportfoldertocsv1"};
        QTest::newRow("key file") << "K"
                                  << QStringList{"Openselectedkey1", "Addnewentry2", "N15", "Createrootfolder1",
                                                 "Createnewcategory1", "N1", "N3", "Addkeyfile1", "Createsubkeyfile1",
                                                 "N4", "Renamekeyfile1", "N6", "Deletekeyfile1", "N5", "Expandall1",
                                                 "Collapseallfolders1", "N16", "Favourites1", "Passwordhealth1", "N17",
                                                 "Importfromanotherpasswordmanager2", "Exporteverythingtocsv1"};
    }
    void menuFitsTheSelection() {
        QFETCH(QString, selected);
        QFETCH(QStringList, items);
        // An empty name stands for no selection.
        f->select(selected.isEmpty() ? nullptr : f->node(selected));
        QCOMPARE(visibleItems(f->menu()), items);
    }

    void menuItemsCarryTheirPictures() {
        // Icons are compared by cacheKey, so each item must carry the very icon img16Icon returns,
        // not a lookalike; items that do the same kind of thing, such as both deletes, share an
        // index.
        const QList<QPair<const char*, int>> pictures{
            {"Openselectedkey1", 32},    {"Addnewentry2", 24},  {"Createrootfolder1", 12}, {"Createnewcategory1", 10},
            {"Foldercolor1", 11},        {"Addkeyfile1", 16},   {"Createsubkeyfile1", 13}, {"Renamefolder1", 20},
            {"Renamekeyfile1", 19},      {"Deletefolder1", 21}, {"Deletekeyfile1", 21},    {"Expandall1", 17},
            {"Collapseallfolders1", 18}, {"eal1", 7},           {"Favourites1", 31},
            {"Importfromanotherpasswordmanager2", 28},          {"Exporteverythingtocsv1", 29},
            {"Exportfoldertocsv1", 29}};
        for (const auto& [name, picture] : pictures)
            QCOMPARE(f->menuItem(name)->icon().cacheKey(), ui::img16Icon(picture).cacheKey());
    }

    // An empty refusal means the name must be accepted. The rows show that duplicates are matched
    // exactly: case, blanks and the other kind of node (folder against key file) all make a name
    // new, and only siblings under the same parent count.
    void createsOrRefuses_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString root = QStringLiteral("Duplicate Entry: %1 is already in the root, choose another name !");
        const QString here = QStringLiteral("Duplicate Entry: %1 already exists at this place, choose another name !");
        QTest::newRow("root folder taken") << "rootFolder" << "" << "A" << root.arg("A");
        QTest::newRow("root folder, other case") << "rootFolder" << "" << "a" << "";
        QTest::newRow("root folder, surrounding blanks") << "rootFolder" << "" << " A " << "";
        QTest::newRow("root folder named like a key file") << "rootFolder" << "" << "K" << "";
        QTest::newRow("root folder named like a sub folder") << "rootFolder" << "" << "S" << "";
        QTest::newRow("sub folder taken") << "subFolder" << "A" << "S" << here.arg("S");
        QTest::newRow("sub folder named like its parent") << "subFolder" << "A" << "A" << "";
        QTest::newRow("sub folder named like a key file there") << "subFolder" << "A" << "KA" << "";
        QTest::newRow("root key taken") << "rootKey" << "" << "K" << root.arg("K");
        QTest::newRow("root key, trailing blank") << "rootKey" << "" << "K " << "";
        QTest::newRow("root key named like a folder") << "rootKey" << "" << "A" << "";
        QTest::newRow("sub key taken") << "subKey" << "A" << "KA" << here.arg("KA");
        QTest::newRow("sub key named like a root key") << "subKey" << "A" << "K" << "";
        QTest::newRow("sub key in another folder") << "subKey" << "B" << "KA" << "";
    }
    void createsOrRefuses() {
        QFETCH(QString, command);
        QFETCH(QString, selected);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        // Root commands run with no selection, so parent stays null and the new node is expected
        // at top level.
        QTreeWidgetItem* parent = selected.isEmpty() ? nullptr : f->node(selected);
        f->select(parent);
        // Snapshot taken before the command, so a refusal can be shown to change nothing in the
        // store.
        const QStringList before = storeRows();
        // Folder commands go through the fixture's folder dialog, key commands through the queued
        // prompt reply.
        const bool folder = command.endsWith(QLatin1String("Folder"));
        if (folder)
            f->answerFolderDialog(name);
        else
            ui::testing::queuePromptReply(name);
        if (command == QLatin1String("rootFolder")) f->menuItem("Createrootfolder1")->trigger();
        if (command == QLatin1String("subFolder")) f->menuItem("Createnewcategory1")->trigger();
        if (command == QLatin1String("rootKey")) f->menuItem("Addkeyfile1")->trigger();
        if (command == QLatin1String("subKey")) f->menuItem("Createsubkeyfile1")->trigger();
        // Checked for key commands too, where no dialog answer was queued.
        QVERIFY(f->folderDialogAnswered());

        // A refusal shows exactly one message, leaves the store as it was, and keeps tree and
        // store holding the same rows; they are sorted because their orders differ.
        if (!refusal.isEmpty()) {
            QCOMPARE(shownTexts(), QStringList{refusal});
            QCOMPARE(storeRows(), before);
            QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
            return;
        }
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(storeRows().size(), before.size() + 1);
        QCOMPARE(sorted(storeRows()), sorted(f->treeRows()));
        // New nodes are appended as the last child or last top-level item, not sorted in among
        // their siblings.
        QTreeWidgetItem* added = parent ? parent->child(parent->childCount() - 1)
                                        : f->view()->topLevelItem(f->view()->topLevelItemCount() - 1);
        // The label keeps the name as typed, so " A " still has its blanks.
        QCOMPARE(tree::label(added), name);
        QVERIFY(isRevealed(f->view(), added));
    }

    // Far from where the view was scrolled, under closed folders: the new
    // node is opened up to, selected and made current, so that the menu and
    // the keys act on it next.
    void aNewNodeIsSelectedAndRevealed_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("sub folder") << "Createnewcategory1";
        QTest::newRow("sub key file") << "Createsubkeyfile1";
    }
    void aNewNodeIsSelectedAndRevealed() {
        QFETCH(QString, command);
        QStringList many;
        // Ids 10 to 69 stay clear of the sample's ids 0 to 3; the sample is still there
        // afterwards, as SS is found below.
        for (int i = 0; i < 60; ++i) many << QStringLiteral("F %1 -1 0 0 R%1").arg(10 + i);
        f->loadRows(many);
        // The zero wait lets the resize take effect before scrolling, so the viewport really is
        // far from SS.
        f->panel->window()->resize(500, 400);
        QTest::qWait(0);
        // Collapsing hides SS under closed A and S, and scrolling to the bottom moves the viewport
        // away from the top rows.
        f->menuItem("Collapseallfolders1")->trigger();
        f->view()->scrollToBottom();
        f->select(f->node(QStringLiteral("SS")));
        const bool folder = command == QLatin1String("Createnewcategory1");
        if (folder)
            f->answerFolderDialog(QStringLiteral("new"));
        else
            ui::testing::queuePromptReply(QStringLiteral("new"));
        f->menuItem(command.toLatin1().constData())->trigger();
        QVERIFY(f->folderDialogAnswered());
        QTreeWidgetItem* added = f->node(QStringLiteral("new"));
        QVERIFY(added);
        QCOMPARE(added->parent(), f->node(QStringLiteral("SS")));
        QVERIFY(isRevealed(f->view(), added));
        // Only the new node stays selected; SS, selected before, is not.
        QCOMPARE(f->view()->selectedItems(), QList<QTreeWidgetItem*>{added});
    }

    void blankKeyNamesAndCancelsAreDroppedSilently_data() {
        QTest::addColumn<bool>("sub");
        QTest::addColumn<std::optional<QString>>("reply");
        // An empty optional stands for a cancelled prompt, a string of blanks for a blank name.
        QTest::newRow("root, blanks") << false << std::optional<QString>(QStringLiteral("  \t "));
        QTest::newRow("root, cancel") << false << std::optional<QString>();
        QTest::newRow("sub, blanks") << true << std::optional<QString>(QStringLiteral("   "));
    }
    void blankKeyNamesAndCancelsAreDroppedSilently() {
        QFETCH(bool, sub);
        QFETCH(std::optional<QString>, reply);
        f->select(sub ? f->node(QStringLiteral("A")) : nullptr);
        const QStringList before = storeRows();
        // Drains captions left by earlier prompts, so the later comparison sees only the prompt
        // this command opens.
        ui::testing::takePromptCaptions();
        ui::testing::queuePromptReply(reply);
        sub ? f->menuItem("Createsubkeyfile1")->trigger() : f->menuItem("Addkeyfile1")->trigger();
        // Root and sub key files ask with the same single caption.
        QCOMPARE(ui::testing::takePromptCaptions(), QStringList{"Key file name|Choose a name for the new key file."});
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(storeRows(), before);
        // The tree still has exactly one node per sample row.
        QCOMPARE(f->treeShape().size(), sample.size());
    }

    void missingOrWrongParents() {
        f->select(nullptr);
        f->menuItem("Createnewcategory1")->trigger();
        QCOMPARE(shownTexts(), QStringList{"No parent: To create a subfolder you must select the parent folder !"});
        // With nothing selected the sub key command shows no message, unlike the sub folder
        // command just above.
        f->menuItem("Createsubkeyfile1")->trigger();  // nothing at all
        QVERIFY(shownTexts().isEmpty());
        // A key file as parent refuses both create-sub commands with one message each, in trigger
        // order.
        f->select(f->node(QStringLiteral("K")));
        f->menuItem("Createnewcategory1")->trigger();
        f->menuItem("Createsubkeyfile1")->trigger();
        QCOMPARE(shownTexts(), (QStringList{"Not a folder: You can't create a sub folder with a key file as parent !",
                                            "Not a folder: You can't create a sub key with a key file as parent !"}));
        f->select(nullptr);
        // A colour item needs a selected folder.
        f->menuItem("Lightblue1")->trigger();
        QCOMPARE(shownTexts(), QStringList{"No target: You must select a folder before changing its color !"});
        QCOMPARE(storeRows().size(), sample.size());
    }

    // The dialog entry and the stored colour are different numbers, as 5 giving 7 shows; -1 means
    // no colour was picked and stores 0.
    void subFolderStoresDepthAndColour_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("colour");
        QTest::newRow("no colour chosen") << -1 << "0";
        QTest::newRow("teal") << 5 << "7";
    }
    void subFolderStoresDepthAndColour() {
        QFETCH(int, entry);
        QFETCH(QString, colour);
        f->select(f->node(QStringLiteral("SS")));
        f->answerFolderDialog(QStringLiteral("new"), entry);
        f->menuItem("Createnewcategory1")->trigger();
        QVERIFY(f->folderDialogAnswered());
        // Under SS (id 2, depth 2) the new folder gets parent 2 and depth 3; with folder ids 0 to
        // 3 taken it gets id 4.
        QVERIFY(storeRows().contains(QStringLiteral("F 4 2 3 %1 new").arg(colour)));
        // The node's image index is the stored colour number.
        QCOMPARE(tree::imageIndex(f->node(QStringLiteral("new"))), colour.toInt());
    }

    void cancelledDialogCreatesNothing() {
        // Finds the dialog's cancel button by its object name and clicks it instead of answering.
        f->whenFolderDialog(
            [](FolderDialog* dialog) { child<QAbstractButton>(dialog, QStringLiteral("spcancel"))->click(); });
        f->menuItem("Createrootfolder1")->trigger();
        // A cancelled dialog still counts as answered.
        QVERIFY(f->folderDialogAnswered());
        QCOMPARE(storeRows().size(), sample.size());
    }

    void aFailedInsertLeavesNoNode() {
        // The SQL trigger aborts every insert into folders, so the store refuses the new row.
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON folders BEGIN SELECT RAISE(ABORT, 'no'); END"));
        f->answerFolderDialog(QStringLiteral("never"));
        // Through the menu, so that the default error box reports the failure.
        f->menuItem("Createrootfolder1")->trigger();
        QVERIFY(f->folderDialogAnswered());
        // Exactly one message reports the failure.
        QCOMPARE(ui::testing::takeShown().size(), 1);
        QCOMPARE(f->node(QStringLiteral("never")), nullptr);
        // Every node left in the tree still carries a tag, so no untagged half-made node was left
        // behind.
        for (QTreeWidgetItemIterator it(f->view()); *it; ++it) QVERIFY(tree::hasTag(*it));
    }

    void colourItemsRecolourTheFolder() {
        f->select(f->node(QStringLiteral("S")));
        // Red stores colour 6 in the row and the node's image index; Normal puts 0 back.
        f->menuItem("Red1")->trigger();
        QVERIFY(storeRows().contains(QStringLiteral("F 1 0 1 6 S")));
        QCOMPARE(tree::imageIndex(f->node(QStringLiteral("S"))), 6);
        f->menuItem("Normal1")->trigger();
        QVERIFY(storeRows().contains(QStringLiteral("F 1 0 1 0 S")));
    }

    // Double click, the menu's "Open" and Enter open a key file; a folder
    // opens nothing.
    void openingSaysWhichKeyFile() {
        // The spy records each keyFileOpened emission in order.
        QSignalSpy opened(f->panel, &TreePanel::keyFileOpened);
        f->select(f->node(QStringLiteral("K")));
        f->menuItem("Openselectedkey1")->trigger();
        // K's row "K 0 -1 K" gives id "0"; KB's gives "3" below.
        QCOMPARE(openedIds(opened), QStringList{"0"});
        f->select(f->node(QStringLiteral("KB")));
        emit f->view()->itemDoubleClicked(f->node(QStringLiteral("KB")), 0);
        QCOMPARE(openedIds(opened), (QStringList{"0", "3"}));
        f->select(f->node(QStringLiteral("A")));
        // Double clicking folder A leaves the list unchanged.
        emit f->view()->itemDoubleClicked(f->node(QStringLiteral("A")), 0);
        QCOMPARE(openedIds(opened), (QStringList{"0", "3"}));
    }

    void enterOpensTheSelectedKeyFile_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("key file, Return") << "KB" << int(Qt::Key_Return) << true;
        // The keypad Enter key opens like Return, even for a key file three folders down.
        QTest::newRow("key file deep down, keypad Enter") << "deep" << int(Qt::Key_Enter) << true;
        QTest::newRow("folder") << "A" << int(Qt::Key_Return) << false;
        QTest::newRow("key file, another key") << "KB" << int(Qt::Key_Space) << false;
    }
    void enterOpensTheSelectedKeyFile() {
        QFETCH(QString, selected);
        QFETCH(int, key);
        QFETCH(bool, opens);
        QSignalSpy opened(f->panel, &TreePanel::keyFileOpened);
        // Both current and selected, so whichever one the key handler consults points at the same
        // node.
        f->view()->setCurrentItem(f->node(selected));
        f->select(f->node(selected));
        QTest::keyClick(f->view(), Qt::Key(key));
        // The expected id comes from the node's own tag.
        QCOMPARE(openedIds(opened), opens ? QStringList{tree::tagId(f->node(selected))} : QStringList{});
    }

    // "Add new entry" opens the key file first, so that the entry goes into it.
    void addNewEntryOpensTheKeyFileFirst() {
        QStringList said;
        // The lambdas capture said by reference and run while this test is still running, so the
        // order of the two signals is recorded.
        connect(f->panel, &TreePanel::keyFileOpened, this, [&said](const QString& id) { said << "opened " + id; });
        connect(f->panel, &TreePanel::newEntryRequested, this, [&said] { said << QStringLiteral("new entry"); });
        f->select(f->node(QStringLiteral("KA")));
        f->menuItem("Addnewentry2")->trigger();
        // KA has id 1, and it is opened before the new entry is asked for.
        QCOMPARE(said, (QStringList{"opened 1", "new entry"}));
    }

    // The keys that move through the tree select the node they reach, also
    // the one that was current already, so that Enter and the menu act on
    // the node shown highlighted.
    void movingKeysSelectWhatEnterOpens_data() {
        // Empty rows mean the key file is made through the menu during the test instead of loaded.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("opened");
        const QStringList three{"K 0 -1 first", "K 1 -1 second", "K 2 -1 third"};
        QTest::newRow("Home on a key file just made") << QStringList{} << QList<int>{Qt::Key_Home} << "made";
        QTest::newRow("Home where the view put the focus") << three << QList<int>{Qt::Key_Home} << "first";
        QTest::newRow("End") << three << QList<int>{Qt::Key_End} << "third";
        QTest::newRow("Down, Down, Up") << three << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "second";
    }
    void movingKeysSelectWhatEnterOpens() {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, keys);
        QFETCH(QString, opened);
        // Both tables are emptied because loadRows adds to what the store already holds.
        execute(QStringLiteral("DELETE FROM folders"));
        execute(QStringLiteral("DELETE FROM keys"));
        f->loadRows(rows);
        if (rows.isEmpty()) {
            ui::testing::queuePromptReply(QStringLiteral("made"));
            // Through the menu, so the new node is already selected and current before Home is
            // pressed.
            f->menuItem("Addkeyfile1")->trigger();
        } else {
            // As the view does when it gets the focus: current, not selected.
            f->view()->selectionModel()->setCurrentIndex(f->view()->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        }
        for (int key : keys) QTest::keyClick(f->view(), Qt::Key(key));
        QCOMPARE(f->view()->selectedItems(), QList<QTreeWidgetItem*>{f->node(opened)});
        // With the moved-to key file selected, the menu leads with the open item.
        QCOMPARE(visibleItems(f->menu()).value(0), QStringLiteral("Openselectedkey1"));
        // Spying starts after the moves, so only the Return press counts.
        QSignalSpy openedNow(f->panel, &TreePanel::keyFileOpened);
        QTest::keyClick(f->view(), Qt::Key_Return);
        QCOMPARE(openedIds(openedNow), QStringList{tree::tagId(f->node(opened))});
    }

    void aRightClickLeavesTheSelection() {
        f->select(f->node(QStringLiteral("A")));
        // Right-clicks on K's row while folder A is selected.
        const QRect row = f->view()->visualItemRect(f->node(QStringLiteral("K")));
        QTest::mouseClick(f->view()->viewport(), Qt::RightButton, {}, row.center());
        QCOMPARE(f->view()->selectedItems(), QList<QTreeWidgetItem*>{f->node(QStringLiteral("A"))});
        // The menu the click may have opened acts on the folder.
        QVERIFY(visibleItems(f->menu()).contains(QStringLiteral("Deletefolder1")));
        // Closes any menu the right click opened, so it is not left showing after the test.
        f->menu()->hide();
    }

    void expandAndCollapseAll() {
        // Every node with children must be expanded afterwards.
        f->menuItem("Expandall1")->trigger();
        for (QTreeWidgetItemIterator it(f->view()); *it; ++it)
            if ((*it)->childCount()) QVERIFY((*it)->isExpanded());
        f->menuItem("Collapseallfolders1")->trigger();
        // After collapsing, no node is expanded, nested folders included.
        for (QTreeWidgetItemIterator it(f->view()); *it; ++it) QVERIFY(!(*it)->isExpanded());
    }
};

KEYFOLD_TEST_MAIN(TreeCommandsTest)
#include "TreeCommandsTest.moc"
