#pragma once

#include <QObject>
#include <functional>
#include <utility>

namespace ui {

// Exceptions never cross the event loop: a handler bound to a user action
// runs through this guard, and what it did not catch is shown in the default
// error box while the program goes on.
void guarded(const std::function<void()>& action);

// What the program does once the default error box of an action has been
// closed, such as ending a session that can no longer work.
void setAfterErrorShown(std::function<void()> step);

// connect() whose slot takes no arguments and runs through guarded().
template <typename Sender, typename Signal>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context,
                                       std::function<void()> fn) {
    return QObject::connect(sender, signal, context, [fn = std::move(fn)] { guarded(fn); });
}

}  // namespace ui
