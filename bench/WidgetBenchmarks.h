#pragma once

namespace bench {

// Filling the real tree panel and the credential list of a credential
// panel, each beside a bare view filled with the same rows from the raw
// floor read: a QTreeWidget for the tree, a QTableView over the least model
// for the list.
void registerWidgetBenchmarks();

}  // namespace bench
