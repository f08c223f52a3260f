#pragma once

namespace bench {

// The store-level operations, each beside its floor.
void registerStoreBenchmarks();
// Throws when a floor does not yield the same result as its operation.
void checkStoreFloors(int n);

}  // namespace bench
