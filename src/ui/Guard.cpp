#include "ui/Guard.h"

#include "ui/MessageBox.h"

#include <exception>

namespace ui {

void guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
}

}  // namespace ui
