#pragma once

#include "core/TreePlan.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// A planned tree seen as the window shows it: children in the order they
// were added, a top-down walk, depths and the names along a node's path.
class TreeShape {
public:
    explicit TreeShape(std::vector<PlannedNode> nodes);

    int size() const { return int(nodes_.size()); }
    const PlannedNode& node(int index) const { return nodes_[std::size_t(index)]; }
    // The children of `parent`; -1 is the root level.
    const std::vector<int>& children(int parent) const { return children_[std::size_t(parent + 1)]; }
    // Every node below `parent` (-1: the whole tree), depth first, each
    // parent before its children, siblings in display order.
    std::vector<int> below(int parent = -1) const;
    int depth(int index) const;
    // The labels from the root level down to the node itself.
    QStringList names(int index) const;
    // The first child of `parent` of that kind and label, or -1.
    int childNamed(int parent, bool isKey, const QString& label) const;
    // The first node of that kind and id in a top-down walk, or -1.
    int find(bool isKey, const QString& id) const;

private:
    std::vector<PlannedNode> nodes_;
    std::vector<std::vector<int>> children_;  // [parent + 1]: the root level first
};

}  // namespace core
