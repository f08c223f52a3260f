#include "FreeIds.h"

#include "Text.h"

namespace store::detail {

FreeIds::FreeIds(const QStringList& storedIds, int wanted)
    : used_(size_t(storedIds.size()) + size_t(qMax(wanted, 1)), false) {
    // With n stored ids, taking `wanted` ids never goes past n + wanted - 1,
    // so larger ids cannot matter and need no room.
    for (const QString& stored : storedIds) {
        const int id = toInt(trimmed(stored));
        if (id >= 0 && size_t(id) < used_.size()) used_[size_t(id)] = true;
    }
}

int FreeIds::take() {
    while (size_t(next_) < used_.size() && used_[size_t(next_)]) ++next_;
    if (size_t(next_) < used_.size()) used_[size_t(next_)] = true;
    return next_++;
}

}  // namespace store::detail
