#include "tree/TreePanel.h"

#include "app/TFrmMain.h"

#include <QMenu>
#include <QTreeWidget>

TreePanel::TreePanel(TFrmMain* main) : QObject(main), main_(main), treecat_(new QTreeWidget) {
    treecat_->setObjectName(QStringLiteral("treecat"));
    treecat_->setAccessibleName(QStringLiteral("Folders and key files"));
    popcat_ = new QMenu(treecat_);
    popcat_->setObjectName(QStringLiteral("popcat"));
}

TreePanel::~TreePanel() = default;

void TreePanel::loadTree() { clear(); }

void TreePanel::clear() {
    waitForPass();
    treecat_->clear();
}

void TreePanel::synchroCategories() {}

bool TreePanel::getRun() const { return false; }

void TreePanel::waitForPass() {}

QTreeWidgetItem* TreePanel::findFolderNode(const QString&) const { return nullptr; }

int TreePanel::getNodeIndex(const QTreeWidgetItem* node) {
    int depth = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++depth;
    return depth;
}
