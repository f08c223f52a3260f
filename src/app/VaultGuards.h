#pragma once

#include <QObject>
#include <QPointer>

class MainWindow;
class PasswordChangeProgress;
namespace core {
struct GuardSettings;
}  // namespace core

namespace app {

class InactivityLock;
class ScreenLockWatch;

// What protects an open vault beyond the windows themselves: secrets leave
// the clipboard, the session ends when the person is away or the screen
// locks, and the first sign-in of a day backs the database up.
class VaultGuards : public QObject {
    Q_OBJECT
public:
    // Lives as long as the main window, whose session it ends.
    explicit VaultGuards(MainWindow* main);

    void apply(const core::GuardSettings& settings);

    InactivityLock* inactivityLock() const { return inactivity_; }
    // Replaces the desktop's watch (tests listen on a bus of their own).
    void watchScreenLock(ScreenLockWatch* watch);
    // A lock that comes while a password change runs ends the session once
    // the change has ended: the change writes under the session's account,
    // and the session must take the key the change made.
    void holdLocksDuring(PasswordChangeProgress* change);

private:
    void endSessionOfAbsentPerson();

    MainWindow* main_;
    InactivityLock* inactivity_;
    QPointer<ScreenLockWatch> screenLock_;
    bool changeRunning_ = false;
    bool lockHeld_ = false;
};

}  // namespace app
