#include "TreeTestSupport.h"

#include "credentials/CredentialDialog.h"
#include "support/core/TestRegistry.h"
#include "support/gui/Widgets.h"
#include "ui/InputPrompt.h"

#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace treetest;

namespace {
const QStringList sample{"F 0 -1 0 0 A", "F 1 0 1 0 S", "F 2 1 2 0 SS", "K 0 -1 K", "K 1 0 KA", "K 2 2 deep",
                         "F 3 -1 0 0 B", "K 3 3 KB"};

QStringList visibleItems() {
    emit treeMenu()->aboutToShow();
    QStringList names;
    for (const QAction* action : treeMenu()->actions())
        if (action->isVisible()) names << action->objectName();
    return names;
}

bool listShown() { return child<QWidget>(forms().main, QStringLiteral("lstpwd"))->isVisibleTo(forms().main); }
}  // namespace

class TreeCommandsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

private slots:
    void init() {
        app = std::make_unique<AppFixture>();
        signIn(*app);
        loadRows(sample);
    }
    void cleanup() {
        QVERIFY(AppFixture::answersUsedUp());
        QVERIFY(folderDialogAnswered());
        app.reset();
    }

    void menuFitsTheSelection_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("items");
        const QStringList always{"N15", "Createrootfolder1", "N1", "N3", "Addkeyfile1", "N4", "N6", "N5",
                                 "Expandall1", "Collapseallfolders1", "N16", "Favourites1"};
        QTest::newRow("nothing") << "" << always;
        QTest::newRow("folder") << "A"
                                << QStringList{"N15", "Createrootfolder1", "Createnewcategory1", "N1", "Foldercolor1",
                                               "N3", "Addkeyfile1", "Createsubkeyfile1", "N4", "Renamefolder1", "N6",
                                               "Deletefolder1", "N5", "Expandall1", "Collapseallfolders1", "N16", "Favourites1"};
        QTest::newRow("key file") << "K"
                                  << QStringList{"Openselectedkey1", "Addnewentry2", "N15", "Createrootfolder1",
                                                 "Createnewcategory1", "N1", "N3", "Addkeyfile1", "Createsubkeyfile1",
                                                 "N4", "Renamekeyfile1", "N6", "Deletekeyfile1", "N5", "Expandall1",
                                                 "Collapseallfolders1", "N16", "Favourites1"};
    }
    void menuFitsTheSelection() {
        QFETCH(QString, selected);
        QFETCH(QStringList, items);
        select(selected.isEmpty() ? nullptr : node(selected));
        QCOMPARE(visibleItems(), items);
    }

    void menuItemsCarryTheirPictures() {
        const QList<QPair<const char*, int>> pictures{
            {"Openselectedkey1", 32},    {"Addnewentry2", 24},  {"Createrootfolder1", 12}, {"Createnewcategory1", 10},
            {"Foldercolor1", 11},        {"Addkeyfile1", 16},   {"Createsubkeyfile1", 13}, {"Renamefolder1", 20},
            {"Renamekeyfile1", 19},      {"Deletefolder1", 21}, {"Deletekeyfile1", 21},    {"Expandall1", 17},
            {"Collapseallfolders1", 18}, {"eal1", 7},           {"Favourites1", 31}};
        for (const auto& [name, picture] : pictures)
            QCOMPARE(menuItem(name)->icon().cacheKey(), ui::img16Icon(picture).cacheKey());
    }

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
        QTreeWidgetItem* parent = selected.isEmpty() ? nullptr : node(selected);
        select(parent);
        const bool expandedBefore = parent && parent->isExpanded();
        const QStringList before = storeRows();
        const bool folder = command.endsWith(QLatin1String("Folder"));
        if (folder)
            answerFolderDialog(name);
        else
            ui::testing::queuePromptReply(name);
        if (command == QLatin1String("rootFolder")) menuItem("Createrootfolder1")->trigger();
        if (command == QLatin1String("subFolder")) menuItem("Createnewcategory1")->trigger();
        if (command == QLatin1String("rootKey")) menuItem("Addkeyfile1")->trigger();
        if (command == QLatin1String("subKey")) menuItem("Createsubkeyfile1")->trigger();
        QVERIFY(folderDialogAnswered());

        if (!refusal.isEmpty()) {
            QCOMPARE(shownTexts(), QStringList{refusal});
            QCOMPARE(storeRows(), before);
            QCOMPARE(sorted(storeRows()), sorted(treeRows()));
            return;
        }
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(storeRows().size(), before.size() + 1);
        QCOMPARE(sorted(storeRows()), sorted(treeRows()));
        QTreeWidgetItem* added = parent ? parent->child(parent->childCount() - 1)
                                        : view()->topLevelItem(view()->topLevelItemCount() - 1);
        QCOMPARE(tree::label(added), name);
        QVERIFY(!added->isSelected());
        if (parent) QCOMPARE(parent->isExpanded(), expandedBefore);
    }

    void blankKeyNamesAndCancelsAreDroppedSilently_data() {
        QTest::addColumn<bool>("sub");
        QTest::addColumn<std::optional<QString>>("reply");
        QTest::newRow("root, blanks") << false << std::optional<QString>(QStringLiteral("  \t "));
        QTest::newRow("root, cancel") << false << std::optional<QString>();
        QTest::newRow("sub, blanks") << true << std::optional<QString>(QStringLiteral("   "));
    }
    void blankKeyNamesAndCancelsAreDroppedSilently() {
        QFETCH(bool, sub);
        QFETCH(std::optional<QString>, reply);
        select(sub ? node(QStringLiteral("A")) : nullptr);
        const QStringList before = storeRows();
        ui::testing::takePromptCaptions();
        ui::testing::queuePromptReply(reply);
        sub ? menuItem("Createsubkeyfile1")->trigger() : menuItem("Addkeyfile1")->trigger();
        QCOMPARE(ui::testing::takePromptCaptions(), QStringList{"Key file name|Choose a name for the new key file."});
        QVERIFY(shownTexts().isEmpty());
        QCOMPARE(storeRows(), before);
        QCOMPARE(treeShape().size(), sample.size());
    }

    void missingOrWrongParents() {
        select(nullptr);
        menuItem("Createnewcategory1")->trigger();
        QCOMPARE(shownTexts(), QStringList{"No parent: To create a subfolder you must select the parent folder !"});
        menuItem("Createsubkeyfile1")->trigger();  // nothing at all
        QVERIFY(shownTexts().isEmpty());
        select(node(QStringLiteral("K")));
        menuItem("Createnewcategory1")->trigger();
        menuItem("Createsubkeyfile1")->trigger();
        QCOMPARE(shownTexts(), (QStringList{"Not a folder: You can't create a sub folder with a key file as parent !",
                                            "Not a folder: You can't create a sub key with a key file as parent !"}));
        select(nullptr);
        menuItem("Lightblue1")->trigger();
        QCOMPARE(shownTexts(), QStringList{"No target: You must select a folder before changing its color !"});
        QCOMPARE(storeRows().size(), sample.size());
    }

    void subFolderStoresDepthAndColour_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("colour");
        QTest::newRow("no colour chosen") << -1 << "0";
        QTest::newRow("teal") << 5 << "7";
    }
    void subFolderStoresDepthAndColour() {
        QFETCH(int, entry);
        QFETCH(QString, colour);
        select(node(QStringLiteral("SS")));
        answerFolderDialog(QStringLiteral("new"), entry);
        menuItem("Createnewcategory1")->trigger();
        QVERIFY(folderDialogAnswered());
        QVERIFY(storeRows().contains(QStringLiteral("F 4 2 3 %1 new").arg(colour)));
        QCOMPARE(tree::imageIndex(node(QStringLiteral("new"))), colour.toInt());
    }

    void cancelledDialogCreatesNothing() {
        whenFolderDialog(
            [](FolderDialog* dialog) { child<QAbstractButton>(dialog, QStringLiteral("spcancel"))->click(); });
        menuItem("Createrootfolder1")->trigger();
        QVERIFY(folderDialogAnswered());
        QCOMPARE(storeRows().size(), sample.size());
    }

    void aFailedInsertLeavesNoNode() {
        execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON folders BEGIN SELECT RAISE(ABORT, 'no'); END"));
        answerFolderDialog(QStringLiteral("never"));
        // Through the menu, so that the default error box reports the failure.
        menuItem("Createrootfolder1")->trigger();
        QVERIFY(folderDialogAnswered());
        QCOMPARE(ui::testing::takeShown().size(), 1);
        QCOMPARE(node(QStringLiteral("never")), nullptr);
        for (QTreeWidgetItemIterator it(view()); *it; ++it) QVERIFY(tree::hasTag(*it));
    }

    void colourItemsRecolourTheFolder() {
        select(node(QStringLiteral("S")));
        menuItem("Red1")->trigger();
        QVERIFY(storeRows().contains(QStringLiteral("F 1 0 1 6 S")));
        QCOMPARE(tree::imageIndex(node(QStringLiteral("S"))), 6);
        menuItem("Normal1")->trigger();
        QVERIFY(storeRows().contains(QStringLiteral("F 1 0 1 0 S")));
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
        select(node(opened));
        emit view()->itemDoubleClicked(node(opened), 0);
        QCOMPARE(forms().main->getCurrentParentId(), tree::tagId(node(opened)));
        QVERIFY(listShown());
        QTreeWidgetItem* doomed = node(deleted);
        select(doomed);
        menuItem(tree::isKeyNode(doomed) ? "Deletekeyfile1" : "Deletefolder1")->trigger();
        panel()->waitForPass();
        ui::testing::takeShown();
        QCOMPARE(listShown(), listStays);
        QCOMPARE(node(deleted), nullptr);
    }

    void openingAnotherKeyFileListsIt() {
        select(node(QStringLiteral("K")));
        menuItem("Openselectedkey1")->trigger();
        QCOMPARE(forms().main->getCurrentParentId(), QStringLiteral("0"));
        select(node(QStringLiteral("KB")));
        emit view()->itemDoubleClicked(node(QStringLiteral("KB")), 0);
        QCOMPARE(forms().main->getCurrentParentId(), QStringLiteral("3"));
        // A folder opens nothing.
        select(node(QStringLiteral("A")));
        emit view()->itemDoubleClicked(node(QStringLiteral("A")), 0);
        QCOMPARE(forms().main->getCurrentParentId(), QStringLiteral("3"));
    }

    void enterOpensTheSelectedKeyFile_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("key file, Return") << "KB" << int(Qt::Key_Return) << true;
        QTest::newRow("key file deep down, keypad Enter") << "deep" << int(Qt::Key_Enter) << true;
        QTest::newRow("folder") << "A" << int(Qt::Key_Return) << false;
        QTest::newRow("key file, another key") << "KB" << int(Qt::Key_Space) << false;
    }
    void enterOpensTheSelectedKeyFile() {
        QFETCH(QString, selected);
        QFETCH(int, key);
        QFETCH(bool, opens);
        const QString before = forms().main->getCurrentParentId();
        view()->setCurrentItem(node(selected));
        select(node(selected));
        QTest::keyClick(view(), Qt::Key(key));
        QCOMPARE(forms().main->getCurrentParentId(), opens ? tree::tagId(node(selected)) : before);
        QCOMPARE(listShown(), opens);
    }

    void addNewEntryOpensTheKeyAndTheDialog() {
        select(node(QStringLiteral("KA")));
        menuItem("Addnewentry2")->trigger();
        QCOMPARE(forms().main->getCurrentParentId(), QStringLiteral("1"));
        QVERIFY(listShown());
        QVERIFY(forms().addPwd->isVisible());
        forms().addPwd->hide();
    }

    void expandAndCollapseAll() {
        menuItem("Expandall1")->trigger();
        for (QTreeWidgetItemIterator it(view()); *it; ++it)
            if ((*it)->childCount()) QVERIFY((*it)->isExpanded());
        menuItem("Collapseallfolders1")->trigger();
        for (QTreeWidgetItemIterator it(view()); *it; ++it) QVERIFY(!(*it)->isExpanded());
    }
};

KEYFOLD_TEST_MAIN(TreeCommandsTest)
#include "TreeCommandsTest.moc"
