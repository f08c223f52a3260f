/*
 * A plain widget that registers itself as ui's main window for as long as it lives; place adds the
 * content to its vertical layout and shows it.
 */
#include "support/gui/HostWindow.h"

#include "ui/Form.h"

#include <QVBoxLayout>

HostWindow::HostWindow() {
    setObjectName(QStringLiteral("hostWindow"));
    setWindowTitle(QStringLiteral("Test host"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    resize(700, 500);
    // Registering here makes windows that disable the main window disable this host instead.
    ui::setMainWindow(this);
}

HostWindow::~HostWindow() {
    // It unregisters only while it is still the registered window, so a window registered later is
    // left in place.
    if (ui::mainWindow() == this) ui::setMainWindow(nullptr);
}

void HostWindow::place(QWidget* content) {
    layout()->addWidget(content);
    show();
}
