#include "tree/KeyFilePaths.h"

#include "tree/TreeNodes.h"

#include <QTreeWidget>
#include <algorithm>

namespace tree {

namespace {

const QString pathSeparator = QStringLiteral(" / ");

// Built from its own ancestors, so that a deep chain costs each key file the
// length of its path, not every folder the length of its own.
QString pathOf(const QTreeWidgetItem* keyNode) {
    QStringList names;
    for (const QTreeWidgetItem* up = keyNode; up; up = up->parent()) names << label(up);
    std::reverse(names.begin(), names.end());
    // Empty names at the top add no separator: the path starts at the first
    // name that has text.
    const auto first = std::find_if(names.cbegin(), names.cend(), [](const QString& name) { return !name.isEmpty(); });
    return first == names.cend() ? QString() : QStringList(first, names.cend()).join(pathSeparator);
}

}  // namespace

QHash<QString, QString> keyFilePaths(const QTreeWidget* view) {
    QHash<QString, QString> paths;
    for (const NodeAtDepth& shown : allNodes(view))
        if (isKeyNode(shown.node) && hasTag(shown.node)) paths.insert(tagId(shown.node), pathOf(shown.node));
    return paths;
}

}  // namespace tree
