#pragma once

#include <functional>

namespace store {

// Called once for each row a bulk operation handles, so that a caller that
// holds the GUI thread meanwhile can show that work goes on. Empty: nobody
// is told, at the cost of one test per row.
using RowProgress = std::function<void()>;

inline void reportRow(const RowProgress& progress) {
    if (progress) progress();
}

}  // namespace store
