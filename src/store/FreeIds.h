#pragma once

#include <QStringList>
#include <vector>

namespace store::detail {

// Hands out the smallest non-negative ids that the stored ids leave free, one
// after the other, in a single pass over the stored ids. Every stored id is
// trimmed and must be a signed 32-bit whole number (ConversionError
// otherwise); negative ids and duplicates make no difference.
class FreeIds {
public:
    // `wanted` is how many ids will be taken; it bounds the bitmap.
    explicit FreeIds(const QStringList& storedIds, int wanted = 1);
    int take();

private:
    std::vector<bool> used_;
    int next_ = 0;
};

}  // namespace store::detail
