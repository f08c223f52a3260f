#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

// Finds a window's control by its object name, so that tests do not depend
// on how a window keeps its widgets. A missing control is a test failure,
// not a null pointer to trip over later.
template <class Widget>
Widget* child(const QObject* window, const QString& objectName) {
    Widget* found = window->findChild<Widget*>(objectName);
    if (!found)
        throw std::logic_error(("no control named " + objectName + " in " + window->objectName()).toStdString());
    return found;
}
