#pragma once

#include "core/TreeShape.h"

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

    const core::PlannedNode& node(int index) const { return shape_.node(index); }
    bool isKeyFile(int index) const { return node(index).isKey; }

    // The nodes below `folder` (-1: the whole tree) in the order the window
    // shows them: depth first, children in the order they were added.
    std::vector<int> below(int folder = -1) const { return shape_.below(folder); }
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
    std::vector<int> nodesAt(const QStringList& names, QString* missingAt) const;

    core::TreeShape shape_;
};

}  // namespace cli
