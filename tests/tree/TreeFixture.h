#pragma once

#include "store/Database.h"
#include "store/DatabasePath.h"
#include "store/StoreOps.h"
#include "support/gui/EventLoop.h"
#include "support/gui/SignedInFixture.h"
#include "support/gui/Widgets.h"
#include "support/tree/TreeRows.h"
#include "tree/CategoryTree.h"
#include "tree/FolderDialog.h"
#include "tree/TreeNodes.h"
#include "tree/TreePanel.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <functional>

// The tree panel under test in a host window, for the signed-in account
// "ann" with an empty tree, and the add-folder dialog the panel asks.
namespace treetest {

inline const QString user = QStringLiteral("ann");

class TreeFixture {
public:
    TreeFixture() : account(user) {
        panel = new TreePanel;
        panel->setFolderDialog(&folderDialog);
        account.host().place(panel);
        panel->loadTree();
    }
    ~TreeFixture() { panel->waitForPass(); }

    SignedInFixture account;
    FolderDialog folderDialog;
    TreePanel* panel = nullptr;

    CategoryTree* view() const { return child<CategoryTree>(panel, QStringLiteral("treecat")); }
    QMenu* menu() const { return child<QMenu>(panel, QStringLiteral("popcat")); }
    // An item of the tree menu or of its colour submenu, by its object name.
    QAction* menuItem(const char* objectName) const {
        return child<QAction>(menu(), QString::fromLatin1(objectName));
    }

    QStringList treeRows() const { return treetest::treeRows(view()); }
    QStringList treeShape() const { return treetest::treeShape(view()); }
    QTreeWidgetItem* node(const QString& label) const { return findNode(view(), label); }
    void select(QTreeWidgetItem* item) const { selectNode(view(), item); }

    // Stores the rows and loads the tree from them.
    void loadRows(const QStringList& rows) const {
        storeTree(user, rows);
        panel->loadTree();
    }

    // The add-folder dialog is modal: it is answered from the event loop it
    // runs. Drives the next dialog with `steps`; a failure is recorded and
    // the dialog closed so that the command returns at once.
    void whenFolderDialog(std::function<void(FolderDialog*)> steps) {
        ++dialogsPending_;
        whenIdle([this, steps = std::move(steps)] {
            --dialogsPending_;
            if (!folderDialog.isVisible() || !folderDialog.isModal()) {
                dialogFailure_ = QStringLiteral("the add-folder dialog is not open and modal");
                return;
            }
            steps(&folderDialog);
            if (folderDialog.isVisible()) {
                dialogFailure_ = QStringLiteral("the add-folder dialog stayed open");
                folderDialog.close();
            }
        });
    }

    // Types a name, picks colour entry `entry` (-1: none) and clicks "Add".
    void answerFolderDialog(const QString& name, int entry = -1) {
        whenFolderDialog([=](FolderDialog* dialog) {
            child<QLineEdit>(dialog, QStringLiteral("edtname"))->setText(name);
            child<QComboBox>(dialog, QStringLiteral("combocol"))->setCurrentIndex(entry);
            child<QAbstractButton>(dialog, QStringLiteral("splog"))->click();
        });
    }

    // Every dialog the test meant to answer was answered as it meant to.
    bool folderDialogAnswered() {
        const bool ok = dialogsPending_ == 0 && dialogFailure_.isEmpty();
        dialogsPending_ = 0;
        dialogFailure_.clear();
        return ok;
    }

private:
    int dialogsPending_ = 0;
    QString dialogFailure_;
};

inline QStringList storeRows() { return treetest::storeRows(user); }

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

}  // namespace treetest
