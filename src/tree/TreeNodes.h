#pragma once

#include "tree/NodeTag.h"

#include <QList>
#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// What every node of the folder tree carries: its label, its image index
// (the kind and colour) and its tag.
namespace tree {

inline constexpr int tagRole = Qt::UserRole;
inline constexpr int imageRole = Qt::UserRole + 1;

QTreeWidgetItem* newNode(const QString& label, int image, const QString& id);

int imageIndex(const QTreeWidgetItem* node);
// Sets the image index and the picture it stands for.
void setImageIndex(QTreeWidgetItem* node, int image);
bool isKeyNode(const QTreeWidgetItem* node);
// The menus take a node as a folder only when its colour is a folder colour.
bool isFolderColourNode(const QTreeWidgetItem* node);

bool hasTag(const QTreeWidgetItem* node);
QString tagId(const QTreeWidgetItem* node);
// The parent's tag id, or "-1" at the root level.
QString parentTagId(const QTreeWidgetItem* node);
QString label(const QTreeWidgetItem* node);
// Number of ancestors.
int depth(const QTreeWidgetItem* node);

// A stored chain of folders may be as deep as the store allows, so nothing
// here recurses along the tree, and no walk counts the ancestors of each
// node it meets.
struct NodeAtDepth {
    QTreeWidgetItem* node;
    int depth;
};
// The node and every node below it, top-down, the node itself at `depth`.
std::vector<NodeAtDepth> subtreeWithDepths(QTreeWidgetItem* node, int depth);
QList<QTreeWidgetItem*> subtree(QTreeWidgetItem* node);
// Every node of the view, top-down, with its number of ancestors.
std::vector<NodeAtDepth> allNodes(const QTreeWidget* view);

// Takes the node out of its view and deletes it with every node below it.
void deleteNode(QTreeWidgetItem* node);
void deleteAllNodes(QTreeWidget* view);

}  // namespace tree
