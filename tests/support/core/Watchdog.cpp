/*
 * Runs on the watchdog's own thread and ends the program with qFatal naming what_ unless
 * dismissed_ is set within the limit; the predicate form also catches a dismissal that happened
 * before the wait began.
 */
#include "support/core/Watchdog.h"

#include <QtGlobal>

void Watchdog::watch(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (woken_.wait_for(lock, limit, [this] { return dismissed_; })) return;
    qFatal("hung: %s", what_.c_str());
}
