#include "tree/KeyFilePaths.h"

#include "tree/TreeNodes.h"

#include <QTreeWidget>

namespace tree {

namespace {

const QString pathSeparator = QStringLiteral(" / ");

void collect(const QTreeWidgetItem* node, const QString& parentPath, QHash<QString, QString>& paths) {
    const QString path = parentPath.isEmpty() ? label(node) : parentPath + pathSeparator + label(node);
    if (isKeyNode(node) && hasTag(node)) paths.insert(tagId(node), path);
    for (int i = 0; i < node->childCount(); ++i) collect(node->child(i), path, paths);
}

}  // namespace

QHash<QString, QString> keyFilePaths(const QTreeWidget* view) {
    QHash<QString, QString> paths;
    for (int i = 0; i < view->topLevelItemCount(); ++i) collect(view->topLevelItem(i), QString(), paths);
    return paths;
}

}  // namespace tree
