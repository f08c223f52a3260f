/*
 * Runs an action and turns any std::exception it throws into an error box. Other exception types
 * pass through.
 */
#include "ui/Guard.h"

#include "ui/MessageBox.h"

#include <exception>

namespace ui {
namespace {

std::function<void()>& afterErrorShown() {
    static std::function<void()> step;
    return step;
}

}  // namespace

void guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
        // The optional follow-up step runs only after showError returns, and only if one has been
        // set.
        if (afterErrorShown()) afterErrorShown()();
    }
}

void setAfterErrorShown(std::function<void()> step) { afterErrorShown() = std::move(step); }

}  // namespace ui
