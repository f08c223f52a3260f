#include "tree/TreeNodes.h"

#include "core/TreePlan.h"
#include "ui/Icons.h"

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

QList<QTreeWidgetItem*> subtree(QTreeWidgetItem* node) {
    QList<QTreeWidgetItem*> nodes{node};
    for (qsizetype at = 0; at < nodes.size(); ++at) {
        // Children right after their parent keep the order top-down.
        QTreeWidgetItem* current = nodes[at];
        for (int i = current->childCount() - 1; i >= 0; --i) nodes.insert(at + 1, current->child(i));
    }
    return nodes;
}

}  // namespace tree
