#include "ui/Process.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ui {
namespace {

struct ProcessState {
    std::vector<std::function<void()>> steps;
    bool intercept = false;
    int requests = 0;
};

ProcessState& state() {
    static ProcessState instance;
    return instance;
}

}  // namespace

void addShutdownStep(std::function<void()> step) { state().steps.push_back(std::move(step)); }

void endProcess(int code) {
    for (const auto& step : state().steps) step();
    if (state().intercept) {
        ++state().requests;
        return;
    }
    // Windows may sit in nested event loops (modal boxes): unwinding them is
    // pointless once everything that must outlive us has been settled.
    std::fflush(nullptr);
    std::_Exit(code);
}

namespace testing {
void setEndInterception(bool on) { state().intercept = on; }
int endRequests() { return state().requests; }
void resetEndRequests() { state().requests = 0; }
}  // namespace testing

}  // namespace ui
