#pragma once

#include "store/StoredRows.h"

namespace bench {

// Credential number i as every benchmark stores it: all four fields filled,
// a two-line description, distinct user names and web addresses.
store::Credential sampleCredential(int i);

}  // namespace bench
