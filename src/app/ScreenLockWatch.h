#pragma once

#include <QDBusConnection>
#include <QObject>

namespace app {

// Hears the desktop say that the screen is being locked (freedesktop and
// GNOME screen savers on the session bus) or that the machine is about to
// sleep (logind on the system bus). Where no such service exists nothing is
// ever said.
class ScreenLockWatch : public QObject {
    Q_OBJECT
public:
    ScreenLockWatch(QDBusConnection sessionBus, QDBusConnection systemBus, QObject* parent = nullptr);
    // The desktop's own buses.
    static ScreenLockWatch* forDesktop(QObject* parent);

    // Whether anything is listened to at all.
    bool listening() const { return listening_; }

signals:
    void screenLocking();

private Q_SLOTS:
    void onScreenSaverActive(bool active);
    void onPrepareForSleep(bool starting);

private:
    bool listening_ = false;
};

}  // namespace app
