#include "tree/TreePanel.h"

#include "app/TFrmMain.h"

#include <QMenu>
#include <QTreeWidget>

TreePanel::TreePanel(TFrmMain* main, QTreeWidget* treecat)
    : QObject(main), main_(main), treecat_(treecat), popcat_(new QMenu(treecat)) {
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
