#pragma once

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "store/BulkOps.h"
#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/StoreOps.h"
#include "support/app/AppFixture.h"
#include "support/gui/Widgets.h"
#include "tree/CategoryTree.h"
#include "tree/FolderDialog.h"
#include "tree/TreeNodes.h"
#include "tree/TreePanel.h"
#include "ui/FlatButton.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidgetItemIterator>
#include <algorithm>

// Shared by the tree's window tests: the signed-in account "ann", the tree of
// the main window and what the store holds.
namespace treetest {

inline const QString user = QStringLiteral("ann");

inline TreePanel* panel() { return forms().main->treePanel(); }
inline CategoryTree* view() { return child<CategoryTree>(forms().main, QStringLiteral("treecat")); }
inline QMenu* treeMenu() { return child<QMenu>(forms().main, QStringLiteral("popcat")); }
// An item of the tree menu or of its colour submenu, by its object name.
inline QAction* menuItem(const char* objectName) { return child<QAction>(treeMenu(), QString::fromLatin1(objectName)); }

// "F id parent depth colour name" / "K id parent name", one per node, top-down.
inline QStringList treeRows() {
    QStringList rows;
    for (QTreeWidgetItemIterator it(view()); *it; ++it) {
        const QTreeWidgetItem* node = *it;
        if (tree::isKeyNode(node))
            rows << QStringLiteral("K %1 %2 %3").arg(tree::tagId(node), tree::parentTagId(node), tree::label(node));
        else
            rows << QStringLiteral("F %1 %2 %3 %4 %5")
                        .arg(tree::tagId(node), tree::parentTagId(node), QString::number(tree::depth(node)),
                             QString::number(tree::imageIndex(node)), tree::label(node));
    }
    return rows;
}

// Indented labels, top-down: shows the shape of the tree.
inline QStringList treeShape() {
    QStringList lines;
    for (QTreeWidgetItemIterator it(view()); *it; ++it)
        lines << QString(tree::depth(*it), QLatin1Char('.')) + tree::label(*it);
    return lines;
}

inline QStringList storeRows() {
    QStringList rows;
    for (const auto& f : store::readFolders(user))
        rows << QStringLiteral("F %1 %2 %3 %4 %5").arg(f.id, f.parentId, f.depth, f.colour, f.name);
    for (const auto& k : store::readKeys(user)) rows << QStringLiteral("K %1 %2 %3").arg(k.id, k.parentId, k.name);
    return rows;
}

inline QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

inline QTreeWidgetItem* node(const QString& label) {
    const auto found = view()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

inline void select(QTreeWidgetItem* item) {
    view()->clearSelection();
    if (item) item->setSelected(true);
}

inline QStringList shownTexts() {
    QStringList texts;
    for (const auto& shown : ui::testing::takeShown()) texts << shown.title + QStringLiteral(": ") + shown.text;
    return texts;
}

inline void execute(const QString& sql, const QStringList& values = {}) {
    store::Connection connection(store::databasePath());
    connection.execute(sql, values);
}

inline int dataRows(const QString& keyId) {
    store::Connection connection(store::databasePath());
    return connection.query(QStringLiteral("SELECT * FROM data WHERE user_id = ? AND parent_id = ?"), {user, keyId})
        .rowCount();
}

inline void addEntry(const QString& dataId, const QString& keyId) {
    store::insertEntry(user, dataId, keyId, {QStringLiteral("u"), QStringLiteral("p"), QString(), QString()});
}

// Signs "ann" in with an empty tree.
inline void signIn(AppFixture& app) { app.createProfile(user, QStringLiteral("pw")); }

// Stores rows written as "F id parent depth colour name" or "K id parent name"
// (a name may hold blanks) and loads the tree from them.
inline void loadRows(const QStringList& rows) {
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char(' '));
        if (f[0] == QLatin1String("F"))
            store::insertFolder(user, f[1], f[2], f[3], f.mid(5).join(QLatin1Char(' ')), f[4]);
        else
            store::insertKey(user, f[1], f[2], f.mid(3).join(QLatin1Char(' ')));
    }
    panel()->loadTree();
}

// The add-folder dialog is modal: it is answered from the event loop it runs.
struct DialogDriver {
    int pending = 0;
    QString failure;
};
inline DialogDriver& dialogDriver() {
    static DialogDriver driver;
    return driver;
}

// Drives the next add-folder dialog with `steps`; a failure is recorded and
// the dialog closed so that the command returns at once.
inline void whenFolderDialog(std::function<void(FolderDialog*)> steps) {
    ++dialogDriver().pending;
    whenIdle([steps = std::move(steps)] {
        --dialogDriver().pending;
        FolderDialog* dialog = forms().addFolder;
        if (!dialog->isVisible() || !dialog->isModal()) {
            dialogDriver().failure = QStringLiteral("the add-folder dialog is not open and modal");
            return;
        }
        steps(dialog);
        if (dialog->isVisible()) {
            dialogDriver().failure = QStringLiteral("the add-folder dialog stayed open");
            dialog->close();
        }
    });
}

// Types a name, picks colour entry `entry` (-1: none) and clicks "Add".
inline void answerFolderDialog(const QString& name, int entry = -1) {
    whenFolderDialog([=](FolderDialog* dialog) {
        child<QLineEdit>(dialog, QStringLiteral("edtname"))->setText(name);
        child<QComboBox>(dialog, QStringLiteral("combocol"))->setCurrentIndex(entry);
        child<QAbstractButton>(dialog, QStringLiteral("splog"))->click();
    });
}

inline bool folderDialogAnswered() {
    const bool ok = dialogDriver().pending == 0 && dialogDriver().failure.isEmpty();
    dialogDriver() = {};
    return ok;
}

}  // namespace treetest
