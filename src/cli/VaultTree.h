#pragma once

#include "core/TreePlan.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

// The folders and key files of an account, placed as the window's tree
// places them, and found by paths of names: "Mail/Work/Google". A '/' or
// '\' inside a name is written "\/" or "\\"; a path ending in '/' names a
// folder.
class VaultTree {
public:
    enum class Wanted { Any, Folder, KeyFile };

    explicit VaultTree(std::vector<core::PlannedNode> nodes);

    const core::PlannedNode& node(int index) const { return nodes_[std::size_t(index)]; }
    bool isKeyFile(int index) const { return node(index).isKey; }

    // The nodes below `folder` (-1: the whole tree) in the order the window
    // shows them: depth first, children in the order they were added.
    std::vector<int> below(int folder = -1) const;
    // Every key file, in that order.
    std::vector<int> keyFiles() const;

    // Escaped names joined by '/'; a folder's path ends in '/'.
    QString pathOf(int index) const;

    // The one node the path names. Throws a user error when no node has the
    // path, when it names a node of the other kind, or when several do.
    int resolve(const QString& path, Wanted wanted) const;

    // The names of a path, unescaped; `folderOnly` is set when it ends in '/'.
    static QStringList splitPath(const QString& path, bool* folderOnly = nullptr);
    static QString escapeName(const QString& name);

private:
    const std::vector<int>& childrenOf(int parent) const { return children_[std::size_t(parent + 1)]; }
    std::vector<int> nodesAt(const QStringList& names, QString* missingAt) const;

    std::vector<core::PlannedNode> nodes_;
    std::vector<std::vector<int>> children_;  // [parent + 1]: the root level first
};

}  // namespace cli
