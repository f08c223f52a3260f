#pragma once

class QWidget;

namespace app {

// Escape does what the close box does, for windows that have no cancel
// button for Escape to press.
void closeOnEscape(QWidget* window);

}  // namespace app
