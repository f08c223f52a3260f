#include "core/TreePlan.h"

#include "store/Cipher.h"
#include "store/Text.h"

#include <QHash>
#include <optional>

namespace core {
namespace {

std::optional<int> wholeNumber(const QString& text) {
    try {
        return store::toInt(store::trimmed(text));
    } catch (const store::ConversionError&) {
        return std::nullopt;
    }
}

// Tells which of two planned nodes a top-down walk of the tree meets first.
// Nodes are only ever appended as the last child of a placed node, so the
// walk order of the nodes placed so far never changes. Each node keeps its
// depth and a jump pointer to an ancestor (the skew-binary scheme), which
// lets any ancestor be reached in logarithmic steps: a chain of folders a
// hundred thousand deep costs no more per comparison than a flat tree.
class WalkOrder {
public:
    explicit WalkOrder(const std::vector<PlannedNode>& nodes) : nodes_(nodes) {}

    // Call right after the node was appended to the plan.
    void addNode(int index) {
        const int parent = parentOf(index);
        int& siblings = parent < 0 ? rootChildren_ : at(childCount_, parent);
        position_.push_back(siblings++);
        childCount_.push_back(0);
        if (parent < 0) {
            depth_.push_back(0);
            jump_.push_back(index);
            return;
        }
        depth_.push_back(at(depth_, parent) + 1);
        const int up = at(jump_, parent);
        const bool evenSteps = at(depth_, parent) - at(depth_, up) == at(depth_, up) - at(depth_, at(jump_, up));
        jump_.push_back(evenSteps ? at(jump_, up) : parent);
    }

    bool before(int a, int b) const {
        if (a == b) return false;
        if (depth(a) > depth(b)) {
            a = ancestorAtDepth(a, depth(b));
            if (a == b) return false;  // b is above a
        } else if (depth(b) > depth(a)) {
            b = ancestorAtDepth(b, depth(a));
            if (a == b) return true;  // a is above b
        }
        // Up to the two children of the nearest common ancestor (or two nodes
        // of the root level): their sibling order decides.
        while (parentOf(a) != parentOf(b)) {
            if (at(jump_, a) != at(jump_, b)) {
                a = at(jump_, a);
                b = at(jump_, b);
            } else {
                a = parentOf(a);
                b = parentOf(b);
            }
        }
        return at(position_, a) < at(position_, b);
    }

private:
    static int& at(std::vector<int>& values, int index) { return values[std::size_t(index)]; }
    static int at(const std::vector<int>& values, int index) { return values[std::size_t(index)]; }
    int parentOf(int index) const { return nodes_[std::size_t(index)].parent; }
    int depth(int index) const { return at(depth_, index); }

    int ancestorAtDepth(int index, int wanted) const {
        while (depth(index) > wanted) index = depth(at(jump_, index)) >= wanted ? at(jump_, index) : parentOf(index);
        return index;
    }

    const std::vector<PlannedNode>& nodes_;
    std::vector<int> position_;    // among its siblings
    std::vector<int> childCount_;
    std::vector<int> depth_;
    std::vector<int> jump_;        // an ancestor (itself at the root level)
    int rootChildren_ = 0;
};

// Finds folders by id as the tree would: the first one in a top-down walk.
// Each id keeps the folder that comes first so far; a folder added later
// with the same id can only take its place by coming before it in the walk.
class FolderIndex {
public:
    explicit FolderIndex(const std::vector<PlannedNode>& nodes) : nodes_(nodes), order_(nodes) {}

    // Call right after the node was appended to the plan.
    void addNode(int index, int id) {
        order_.addNode(index);
        // Found as the tree finds folders: by picture, so a folder row with
        // the key picture's colour is never a parent.
        if (nodes_[std::size_t(index)].image == keyImage) return;
        const auto first = firstById_.find(id);
        if (first == firstById_.end())
            firstById_.insert(id, index);
        else if (order_.before(index, *first))
            *first = index;
    }

    int find(int id) const { return firstById_.value(id, -1); }

private:
    const std::vector<PlannedNode>& nodes_;
    WalkOrder order_;
    QHash<int, int> firstById_;
};

}  // namespace

std::vector<PlannedNode> planTree(const std::vector<store::StoredFolder>& folders,
                                  const std::vector<store::StoredKey>& keys) {
    std::vector<PlannedNode> nodes;
    nodes.reserve(folders.size() + keys.size());
    FolderIndex index(nodes);
    auto place = [&](PlannedNode node, int id) {
        nodes.push_back(std::move(node));
        index.addNode(int(nodes.size()) - 1, id);
    };

    for (const store::StoredFolder& row : folders) {
        const auto id = wholeNumber(row.id), parentId = wholeNumber(row.parentId);
        const auto depth = wholeNumber(row.depth), colour = wholeNumber(row.colour);
        if (!id || !parentId || !depth || !colour) continue;
        int parent = -1;
        if (*depth > 0) {
            parent = index.find(*parentId);
            if (parent < 0) continue;
        }
        place({false, QString::number(*id), row.name, *colour, parent}, *id);
    }
    for (const store::StoredKey& row : keys) {
        const auto id = wholeNumber(row.id), parentId = wholeNumber(row.parentId);
        if (!id || !parentId) continue;
        place({true, QString::number(*id), row.name, keyImage, index.find(*parentId)}, *id);
    }
    return nodes;
}

}  // namespace core
