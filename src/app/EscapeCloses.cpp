/*
 * Gives a window an Escape shortcut whose activation closes it, as the close box would.
 */
#include "app/EscapeCloses.h"

#include <QShortcut>
#include <QWidget>

namespace app {

void closeOnEscape(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

}  // namespace app
