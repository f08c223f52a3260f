#pragma once

#include "store/StoredRows.h"

#include <QString>
#include <vector>

// Where each stored folder and key file goes in the tree, worked out without
// any widget so that the placement can be checked and measured on its own.
namespace core {

inline constexpr int keyImage = 14;

struct PlannedNode {
    bool isKey = false;
    QString id;      // decimal text of the stored id as a whole number
    QString label;   // plain name
    int image = 0;   // colour of a folder, 14 for a key file
    int parent = -1; // index of the parent in the plan, -1 at the root level
};

// Folders in the order readFolders gives them (by depth, then stored order),
// then keys in stored order. The plan lists nodes in the order they are
// added, so filling the tree is one loop that appends each node to its parent.
// A folder row whose parent folder is not placed is left out; a key file
// whose parent folder is not placed goes to the root level. Rows whose id,
// parent id, depth or colour is not a whole number are left out.
std::vector<PlannedNode> planTree(const std::vector<store::StoredFolder>& folders,
                                  const std::vector<store::StoredKey>& keys);

}  // namespace core
