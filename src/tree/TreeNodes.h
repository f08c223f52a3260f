#pragma once

#include "tree/NodeTag.h"

#include <QList>
#include <QString>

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
// The node and every node below it, top-down.
QList<QTreeWidgetItem*> subtree(QTreeWidgetItem* node);

}  // namespace tree
