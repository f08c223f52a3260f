/*
 * Subscribes over D-Bus to ActiveChanged from two screen-saver services on the session bus and to
 * PrepareForSleep from login1 on the system bus. It emits screenLocking only when a screen saver
 * turns on or the machine prepares to sleep. The buses are passed in; forDesktop uses the standard
 * session and system buses.
 */
#include "app/ScreenLockWatch.h"

namespace app {
namespace {

struct ScreenSaver {
    const char* service;
    const char* path;
    const char* interface;
};

// The service names are given, so only their owners are heard.
constexpr ScreenSaver screenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

}  // namespace

// A disconnected bus is skipped. The |= keeps listening_ true once any single subscription
// succeeds.
ScreenLockWatch::ScreenLockWatch(QDBusConnection sessionBus, QDBusConnection systemBus, QObject* parent)
    : QObject(parent) {
    if (sessionBus.isConnected()) {
        for (const ScreenSaver& saver : screenSavers)
            listening_ |= sessionBus.connect(QString::fromLatin1(saver.service), QString::fromLatin1(saver.path),
                                             QString::fromLatin1(saver.interface), QStringLiteral("ActiveChanged"),
                                             this, SLOT(onScreenSaverActive(bool)));
    }
    if (systemBus.isConnected()) {
        listening_ |= systemBus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                        QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    }
}

ScreenLockWatch* ScreenLockWatch::forDesktop(QObject* parent) {
    return new ScreenLockWatch(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent);
}

// Deactivation, the false value, emits nothing.
void ScreenLockWatch::onScreenSaverActive(bool active) {
    if (active) emit screenLocking();
}

// Resuming from sleep, the false value, emits nothing.
void ScreenLockWatch::onPrepareForSleep(bool starting) {
    if (starting) emit screenLocking();
}

}  // namespace app
