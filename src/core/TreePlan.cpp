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

// Finds folders by id as the tree would: the first one in a top-down walk.
// Nodes are only ever appended, so a node's path of child positions never
// changes and comparing paths orders nodes as the walk meets them.
class FolderIndex {
public:
    explicit FolderIndex(const std::vector<PlannedNode>& nodes) : nodes_(nodes) {}

    // Call right after the node was appended to the plan.
    void addNode(int index) {
        const PlannedNode& node = nodes_[std::size_t(index)];
        int& children = node.parent < 0 ? rootChildren_ : childCount_[node.parent];
        position_.push_back(children++);
        if (node.image != keyImage) byId_[node.id].push_back(index);
    }

    int find(const QString& id) const {
        const auto found = byId_.constFind(id);
        if (found == byId_.constEnd()) return -1;
        int best = found->front();
        for (int candidate : *found)
            if (walksBefore(candidate, best)) best = candidate;
        return best;
    }

private:
    std::vector<int> path(int index) const {
        std::vector<int> steps;
        for (int at = index; at >= 0; at = nodes_[std::size_t(at)].parent) steps.push_back(position_[std::size_t(at)]);
        return {steps.rbegin(), steps.rend()};
    }
    bool walksBefore(int a, int b) const { return path(a) < path(b); }

    const std::vector<PlannedNode>& nodes_;
    std::vector<int> position_;
    QHash<int, int> childCount_;
    int rootChildren_ = 0;
    QHash<QString, std::vector<int>> byId_;
};

}  // namespace

std::vector<PlannedNode> planTree(const std::vector<store::StoredFolder>& folders,
                                  const std::vector<store::StoredKey>& keys) {
    std::vector<PlannedNode> nodes;
    nodes.reserve(folders.size() + keys.size());
    FolderIndex index(nodes);
    auto place = [&](PlannedNode node) {
        nodes.push_back(std::move(node));
        index.addNode(int(nodes.size()) - 1);
    };

    for (const store::StoredFolder& row : folders) {
        const auto id = wholeNumber(row.id), parentId = wholeNumber(row.parentId);
        const auto depth = wholeNumber(row.depth), colour = wholeNumber(row.colour);
        if (!id || !parentId || !depth || !colour) continue;
        int parent = -1;
        if (*depth > 0) {
            parent = index.find(QString::number(*parentId));
            if (parent < 0) continue;
        }
        place({false, QString::number(*id), row.name, *colour, parent});
    }
    for (const store::StoredKey& row : keys) {
        const auto id = wholeNumber(row.id), parentId = wholeNumber(row.parentId);
        if (!id || !parentId) continue;
        place({true, QString::number(*id), row.name, keyImage, index.find(QString::number(*parentId))});
    }
    return nodes;
}

}  // namespace core
