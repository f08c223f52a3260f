// Damaged rows in kfd.db met through the real windows: signing in loads the
// tree, opening a key file lists its rows. Each damage gives the skip or the
// default error box it is meant to give, the windows keep working, and the
// file keeps every row it held.
#include "app/MainWindow.h"
#include "store/Cipher.h"
#include "store/Database.h"
#include "store/StoreOps.h"
#include "support/core/TempDatabase.h"
#include "support/core/TestRegistry.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "tree/TreeNodes.h"
#include "ui/InputPrompt.h"
#include "ui/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTest>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace {

const QString kTitle = QStringLiteral("Korvane Software - Keyfold");
const QString kUser = QStringLiteral("alice");
const QString kOtherKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kNotHex = QStringLiteral("is not a valid integer value");

// The boxes shown since the last call: empty, or the one default error box
// carrying `error`.
QString boxesAgainst(const QString& error) {
    const auto shown = ui::testing::takeShown();
    if (error.isEmpty()) return shown.isEmpty() ? QString() : QStringLiteral("unexpected box: ") + shown[0].text;
    if (shown.size() != 1) return QStringLiteral("%1 boxes shown").arg(shown.size());
    if (shown[0].title != kTitle || shown[0].icon != ui::Icon::Error) return QStringLiteral("not the default error box");
    return shown[0].text.contains(error) ? QString() : QStringLiteral("box says: ") + shown[0].text;
}

}  // namespace

class DamagedWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> app;

    // Labels top-down, a dot for each level.
    QStringList treeShape() const {
        QStringList lines;
        for (QTreeWidgetItemIterator it(app->treeView()); *it; ++it)
            lines << QString(tree::depth(*it), u'.') + tree::label(*it);
        return lines;
    }

    QTreeWidgetItem* keyNode(const QString& id) const {
        for (QTreeWidgetItemIterator it(app->treeView()); *it; ++it)
            if (tree::isKeyNode(*it) && tree::tagId(*it) == id) return *it;
        return nullptr;
    }

    // The user names the list shows, top-down.
    QStringList listedUsers() const {
        const QAbstractItemModel* rows = app->credentialList()->model();
        QStringList users;
        for (int row = 0; row < rows->rowCount(); ++row) users << rows->index(row, 0).data().toString();
        return users;
    }

    // Opens the key file as the tree menu's "Open" does, through the guard
    // that turns an error into the default error box.
    void openKey(QTreeWidgetItem* node) const {
        app->treeView()->clearSelection();
        node->setSelected(true);
        app->action(QStringLiteral("Openselectedkey1"))->trigger();
    }

private slots:
    // Folder "Bank" holding key file "Mail" (two credentials), and key file
    // "Work" (one credential) in the root; then signed off.
    void init() {
        app = std::make_unique<AppFixture>();
        app->createProfile(kUser, QStringLiteral("pw"));
        store::insertFolder(kUser, "0", "-1", "0", "Bank", "2");
        store::insertKey(kUser, "0", "0", "Mail");
        store::insertKey(kUser, "1", "-1", "Work");
        store::insertEntry(kUser, "0", "0", {"one", "pw1", "url1", "note1"});
        store::insertEntry(kUser, "1", "0", {"two", "pw2", "url2", "note2"});
        store::insertEntry(kUser, "2", "1", {"three", "pw3", "url3", "note3"});
        app->mainWindow()->hide();
        ui::testing::takeShown();
    }
    void cleanup() { app.reset(); }

    void damagedRows_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("treeError");  // empty: the tree loads without a box
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("openError");  // opening "Mail" (key file 0)
        QTest::addColumn<QStringList>("listed");

        const QStringList wholeTree{"Bank", ".Mail", "Work"};
        const QStringList mailRows{"one", "two"};
        // Rows whose numbers are not whole numbers are skipped, with what
        // hangs below them.
        QTest::newRow("folder id not a number")
            << "UPDATE folders SET folder_id = 'x0'" << "" << QStringList{"Mail", "Work"} << "" << mailRows;
        QTest::newRow("folder depth and colour not numbers")
            << "UPDATE folders SET child_index = 'deep', color = '1e3'" << "" << QStringList{"Mail", "Work"}
            << "" << mailRows;
        QTest::newRow("key id not a number")
            << "UPDATE keys SET key_id = '$7' WHERE key_id = '0'" << "" << QStringList{"Bank", "Work"} << ""
            << QStringList();
        QTest::newRow("key parent id not a number")
            << "UPDATE keys SET parent_id = '0x' WHERE key_id = '0'" << "" << QStringList{"Bank", "Work"} << ""
            << QStringList();
        // The list shows credential ids as stored; rows filed under a key
        // file id that is not a number belong to no key file.
        QTest::newRow("credential ids not numbers")
            << "UPDATE data SET data_id = 'x' || data_id" << "" << wholeTree << "" << mailRows;
        QTest::newRow("credential key file id not a number")
            << "UPDATE data SET parent_id = '0 ' WHERE parent_id = '0'" << "" << wholeTree << "" << QStringList();
        // Odd-length hex: the last half byte is dropped.
        QTest::newRow("odd-length folder name")
            << "UPDATE folders SET name = substr(name, 2)" << "" << QStringList{"", ".Mail", "Work"} << ""
            << mailRows;
        QTest::newRow("odd-length credential user")
            << "UPDATE data SET username = substr(username, 2) WHERE data_id = '0'" << "" << wholeTree << ""
            << QStringList{"", "two"};
        // Lower-case hex and names under another key do not decipher: the
        // conversion error in the default error box.
        QTest::newRow("lower-case hex folder name")
            << "UPDATE folders SET name = lower(name)" << kNotHex << QStringList() << "" << QStringList();
        QTest::newRow("key name under another key")
            << "UPDATE keys SET name = '" + store::encryptWithKey("Mail", kOtherKey) + "' WHERE key_id = '0'"
            << kNotHex << QStringList() << "" << QStringList();
        QTest::newRow("lower-case hex credential password")
            << "UPDATE data SET password = lower(password) WHERE data_id = '1'" << "" << wholeTree << kNotHex
            << QStringList();
        QTest::newRow("credential note under another key")
            << "UPDATE data SET description = '" + store::encryptWithKey("note", kOtherKey) + "' WHERE data_id = '0'"
            << "" << wholeTree << kNotHex << QStringList();
    }
    void damagedRows() {
        QFETCH(QString, damage);
        QFETCH(QString, treeError);
        QFETCH(QStringList, tree);
        QFETCH(QString, openError);
        QFETCH(QStringList, listed);
        store::Connection(app->databaseFile()).execute(damage);
        const QStringList stored = store::test::databaseRows(app->databaseFile());

        app->signIn(kUser, QStringLiteral("pw"));
        QVERIFY(app->mainWindow()->isVisible());
        const QString treeBoxes = boxesAgainst(treeError);
        QVERIFY2(treeBoxes.isEmpty(), qPrintable(treeBoxes));
        QCOMPARE(treeShape(), tree);

        if (QTreeWidgetItem* mail = keyNode("0")) {
            openKey(mail);
            const QString openBoxes = boxesAgainst(openError);
            QVERIFY2(openBoxes.isEmpty(), qPrintable(openBoxes));
            QCOMPARE(listedUsers(), listed);
        }
        // The windows go on: a healthy key file still opens, or, with no
        // tree to open it from, a new one can be made and opened.
        QTreeWidgetItem* healthy = keyNode("1");
        if (healthy) {
            openKey(healthy);
            QVERIFY(ui::testing::takeShown().isEmpty());
            QCOMPARE(listedUsers(), QStringList{"three"});
        }
        QCOMPARE(store::test::databaseRows(app->databaseFile()), stored);
        if (!healthy) {
            ui::testing::queuePromptReply(QStringLiteral("Fresh"));
            app->action(QStringLiteral("Addkeyfile1"))->trigger();
            QVERIFY(ui::testing::takeShown().isEmpty());
            const auto fresh = app->treeView()->findItems(QStringLiteral("Fresh"), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(fresh.size(), 1);
            openKey(fresh.front());
            QVERIFY(ui::testing::takeShown().isEmpty());
            QVERIFY(listedUsers().isEmpty());
            QCOMPARE(store::test::databaseRows(app->databaseFile()).size(), stored.size() + 1);
        }
    }
};

KEYFOLD_TEST_MAIN(DamagedWindowsTest)
#include "DamagedWindowsTest.moc"
