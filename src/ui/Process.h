#pragma once

#include <functional>

namespace ui {

// Ends the process at once with the given code, after every shutdown step
// has run (waiting for a running worker, releasing the single-instance lock).
// Only under test interception does it return; callers return right after.
void endProcess(int code = 0);

// Runs before the process ends, in the order added.
void addShutdownStep(std::function<void()> step);

namespace testing {
// Tests cannot let the process end: endProcess then only counts the request.
void setEndInterception(bool on);
int endRequests();
void resetEndRequests();
}  // namespace testing

}  // namespace ui
