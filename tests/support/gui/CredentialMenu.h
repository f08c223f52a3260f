#pragma once

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "support/gui/Widgets.h"

#include <QAction>
#include <QMenu>

// The menu of the main window's credential list, and one of its items (in
// a submenu too) by name, as a right click would offer them.
inline QMenu* credentialMenu() {
    return child<QMenu>(child<QWidget>(forms().main, QStringLiteral("lstpwd")), QStringLiteral("poplst"));
}

inline QAction* credentialMenuItem(const QString& name) { return child<QAction>(credentialMenu(), name); }
