#include "tree/TreeNodes.h"

#include "core/TreePlan.h"
#include "ui/Icons.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace tree {

QTreeWidgetItem* newNode(const QString& text, int image, const QString& id) {
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setFlags(node->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    setImageIndex(node, image);
    NodeTag tag;
    tag.setId(id);
    node->setData(0, tagRole, QVariant::fromValue(tag));
    return node;
}

int imageIndex(const QTreeWidgetItem* node) { return node->data(0, imageRole).toInt(); }

void setImageIndex(QTreeWidgetItem* node, int image) {
    node->setData(0, imageRole, image);
    node->setIcon(0, ui::img16Icon(image));
}

bool isKeyNode(const QTreeWidgetItem* node) { return imageIndex(node) == core::keyImage; }

bool isFolderColourNode(const QTreeWidgetItem* node) {
    const int image = imageIndex(node);
    return image >= ui::img::FolderFirst && image <= ui::img::FolderLast;
}

bool hasTag(const QTreeWidgetItem* node) { return node->data(0, tagRole).canConvert<NodeTag>(); }

QString tagId(const QTreeWidgetItem* node) { return node->data(0, tagRole).value<NodeTag>().id(); }

QString parentTagId(const QTreeWidgetItem* node) {
    return node->parent() ? tagId(node->parent()) : QStringLiteral("-1");
}

QString label(const QTreeWidgetItem* node) { return node->text(0); }

int depth(const QTreeWidgetItem* node) {
    int count = 0;
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent()) ++count;
    return count;
}

std::vector<NodeAtDepth> subtreeWithDepths(QTreeWidgetItem* node, int depth) {
    std::vector<NodeAtDepth> nodes;
    std::vector<NodeAtDepth> pending{{node, depth}};
    while (!pending.empty()) {
        const NodeAtDepth current = pending.back();
        pending.pop_back();
        nodes.push_back(current);
        // Last child first onto the stack, so the first comes out first.
        for (int i = current.node->childCount() - 1; i >= 0; --i)
            pending.push_back({current.node->child(i), current.depth + 1});
    }
    return nodes;
}

QList<QTreeWidgetItem*> subtree(QTreeWidgetItem* node) {
    QList<QTreeWidgetItem*> nodes;
    for (const NodeAtDepth& below : subtreeWithDepths(node, 0)) nodes << below.node;
    return nodes;
}

std::vector<NodeAtDepth> allNodes(const QTreeWidget* view) {
    std::vector<NodeAtDepth> nodes = subtreeWithDepths(view->invisibleRootItem(), -1);
    nodes.erase(nodes.begin());
    return nodes;
}

namespace {

// An item deletes its children in its destructor, one call deeper for every
// level, which a deep chain overflows. Here each node goes once it has no
// children left, and always as its parent's first child, which the item's
// list gives up in constant time.
void deleteTakenNodes(const QList<QTreeWidgetItem*>& taken) {
    std::vector<QTreeWidgetItem*> pending(taken.begin(), taken.end());
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        if (node->childCount() > 0) {
            pending.push_back(node->child(0));
            continue;
        }
        pending.pop_back();
        delete node;
    }
}

}  // namespace

void deleteNode(QTreeWidgetItem* node) {
    if (QTreeWidgetItem* parent = node->parent())
        parent->removeChild(node);
    else if (QTreeWidget* view = node->treeWidget())
        view->takeTopLevelItem(view->indexOfTopLevelItem(node));
    deleteTakenNodes({node});
}

void deleteAllNodes(QTreeWidget* view) {
    deleteTakenNodes(view->invisibleRootItem()->takeChildren());
    // Resets the view as clearing always did, now that nothing is left to delete.
    view->clear();
}

}  // namespace tree
