#pragma once

#include "tree/TreeWriteBackPass.h"

#include <QSemaphore>
#include <atomic>

// Holds the next tree write-back passes between their two synchronised
// steps, so that a test can act while a pass is running; `open.release()`
// lets one go on.
struct PassGate {
    QSemaphore open;
    std::atomic_int passes = 0;
    PassGate() {
        tree::testing::setPassPause([this] {
            ++passes;
            open.acquire();
        });
    }
    ~PassGate() { tree::testing::setPassPause({}); }
    PassGate(const PassGate&) = delete;
    PassGate& operator=(const PassGate&) = delete;
};
