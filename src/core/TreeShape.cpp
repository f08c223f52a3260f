/*
 * Indexes a flat plan of tree nodes by parent, so the tree can be walked and queried without any
 * widget. The constructor files each node under its parent's bucket, shifted by one so that the
 * root level (-1) is bucket 0. below walks those buckets depth first, and find builds on that
 * walk. childNamed reads one bucket, while depth and names follow parent links upward.
 */
#include "core/TreeShape.h"

namespace core {

TreeShape::TreeShape(std::vector<PlannedNode> nodes) : nodes_(std::move(nodes)), children_(nodes_.size() + 1) {
    // A node with parent 2 goes to bucket 3. Nodes are appended in plan order, so siblings keep
    // the order they were planned in. Each parent must be -1 or the index of a node in the plan.
    for (std::size_t i = 0; i < nodes_.size(); ++i) children_[std::size_t(nodes_[i].parent + 1)].push_back(int(i));
}

std::vector<int> TreeShape::below(int parent) const {
    std::vector<int> order;
    // Children are pushed in reverse so that popping from the back visits the first sibling first.
    // Children [4, 7] become pending [7, 4], so 4 and everything below it come before 7.
    std::vector<int> pending(children(parent).rbegin(), children(parent).rend());
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        order.push_back(index);
        const std::vector<int>& below = children(index);
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return order;
}

int TreeShape::depth(int index) const {
    int depth = 0;
    // Counts the ancestors: a root-level node is at depth 0 and its child at depth 1.
    for (int at = node(index).parent; at >= 0; at = node(at).parent) ++depth;
    return depth;
}

QStringList TreeShape::names(int index) const {
    QStringList names;
    // Prepending while climbing leaves the list ordered from the root down.
    for (int at = index; at >= 0; at = node(at).parent) names.prepend(node(at).label);
    return names;
}

int TreeShape::childNamed(int parent, bool isKey, const QString& label) const {
    for (int child : children(parent))
        if (node(child).isKey == isKey && node(child).label == label) return child;
    return -1;
}

int TreeShape::find(bool isKey, const QString& id) const {
    for (int index : below())
        if (node(index).isKey == isKey && node(index).id == id) return index;
    return -1;
}

}  // namespace core
