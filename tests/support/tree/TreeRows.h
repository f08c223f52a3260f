#pragma once

#include "store/BulkOps.h"
#include "store/StoreOps.h"
#include "tree/TreeNodes.h"

#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// The folder tree as a test compares it: each node or stored row as one line,
// "F id parent depth colour name" for a folder, "K id parent name" for a key
// file, top-down.
namespace treetest {

inline QStringList treeRows(const QTreeWidget* view) {
    QStringList rows;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(view)); *it; ++it) {
        const QTreeWidgetItem* node = *it;
        if (tree::isKeyNode(node))
            rows << QStringLiteral("K %1 %2 %3").arg(tree::tagId(node), tree::parentTagId(node), tree::label(node));
        else
            rows << QStringLiteral("F %1 %2 %3 %4 %5")
                        .arg(tree::tagId(node), tree::parentTagId(node), QString::number(tree::depth(node)),
                             QString::number(tree::imageIndex(node)), tree::label(node));
    }
    return rows;
}

// Indented labels, top-down: shows the shape of the tree.
inline QStringList treeShape(const QTreeWidget* view) {
    QStringList lines;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(view)); *it; ++it)
        lines << QString(tree::depth(*it), QLatin1Char('.')) + tree::label(*it);
    return lines;
}

inline QStringList storeRows(const QString& user) {
    QStringList rows;
    for (const auto& f : store::readFolders(user))
        rows << QStringLiteral("F %1 %2 %3 %4 %5").arg(f.id, f.parentId, f.depth, f.colour, f.name);
    for (const auto& k : store::readKeys(user)) rows << QStringLiteral("K %1 %2 %3").arg(k.id, k.parentId, k.name);
    return rows;
}

// Stores rows written as above (a name may hold blanks).
inline void storeTree(const QString& user, const QStringList& rows) {
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char(' '));
        if (f[0] == QLatin1String("F"))
            store::insertFolder(user, f[1], f[2], f[3], f.mid(5).join(QLatin1Char(' ')), f[4]);
        else
            store::insertKey(user, f[1], f[2], f.mid(3).join(QLatin1Char(' ')));
    }
}

inline QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

inline QTreeWidgetItem* findNode(const QTreeWidget* view, const QString& label) {
    const auto found = view->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

inline void selectNode(QTreeWidget* view, QTreeWidgetItem* item) {
    view->clearSelection();
    if (item) item->setSelected(true);
}

}  // namespace treetest
