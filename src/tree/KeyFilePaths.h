#pragma once

#include <QHash>
#include <QString>

class QTreeWidget;

namespace tree {

// The place of every key file in the tree, by key-file id: the names from
// the root down, "Mail / Work / Google". Folders are not listed.
QHash<QString, QString> keyFilePaths(const QTreeWidget* view);

}  // namespace tree
