/*
 * Ties the session to clipboard clearing, an inactivity timer and a screen-lock watch. The
 * constructor clears the clipboard when a session ends and at shutdown if the clipboard still
 * holds this program's copy, restarts the inactivity timer and runs the daily backup when a
 * session opens, and sends both inactivity expiry and screen locking to endSessionOfAbsentPerson.
 * apply sets the clipboard delay and inactivity timeout from settings. holdLocksDuring postpones a
 * lock that arrives during a password change until that change finishes.
 */
#include "app/VaultGuards.h"

#include "accounts/PasswordChangeProgress.h"
#include "app/InactivityLock.h"
#include "app/MainWindow.h"
#include "app/ScreenLockWatch.h"
#include "app/Settings.h"
#include "app/VaultBackup.h"
#include "clipboard/ClipboardGuard.h"
#include "core/CopyAnnouncement.h"
#include "core/GuardSettings.h"
#include "store/Session.h"
#include "ui/Guard.h"
#include "ui/Process.h"

#include <utility>

namespace app {
namespace {

void clearClipboardAtShutdown() {
    // The static flag registers the shutdown step once per process, however many VaultGuards are
    // built.
    static bool registered = false;
    if (registered) return;
    registered = true;
    ui::addShutdownStep([] { clipboard::ClipboardGuard::instance().clearIfOurs(); });
}

}  // namespace

VaultGuards::VaultGuards(MainWindow* main) : QObject(main), main_(main), inactivity_(new InactivityLock(this)) {
    setObjectName(QStringLiteral("vaultGuards"));
    store::Session& session = store::Session::instance();
    clipboard::ClipboardGuard& guard = clipboard::ClipboardGuard::instance();

    connect(&session, &store::Session::ending, this, [] { clipboard::ClipboardGuard::instance().clearIfOurs(); });
    clearClipboardAtShutdown();
    connect(&guard, &clipboard::ClipboardGuard::cleared, this, [this] {
        main_->showBalloon(QStringLiteral("Clipboard"), core::clipboardClearedText());
    });

    connect(&session, &store::Session::opened, this, [this] {
        inactivity_->restart();
        ui::guarded([] { backUpOncePerDay(); });
    });
    connect(inactivity_, &InactivityLock::expired, this, [this] { endSessionOfAbsentPerson(); });
    watchScreenLock(ScreenLockWatch::forDesktop(this));

    apply(readSettings(core::GuardSettings::from));
}

void VaultGuards::apply(const core::GuardSettings& settings) {
    clipboard::ClipboardGuard::instance().setDelay(std::chrono::seconds(settings.clipboardSeconds));
    inactivity_->setTimeout(std::chrono::minutes(settings.inactivityMinutes));
}

void VaultGuards::watchScreenLock(ScreenLockWatch* watch) {
    // Deleting the previous watch stops its screenLocking from ending sessions; QPointer is null
    // when that watch is already destroyed, making the delete a no-op.
    delete screenLock_;
    screenLock_ = watch;
    watch->setParent(this);
    connect(watch, &ScreenLockWatch::screenLocking, this, [this] { endSessionOfAbsentPerson(); });
}

void VaultGuards::holdLocksDuring(PasswordChangeProgress* change) {
    connect(change, &PasswordChangeProgress::changeStarted, this, [this] { changeRunning_ = true; });
    connect(change, &PasswordChangeProgress::changeFinished, this, [this] {
        changeRunning_ = false;
        // std::exchange clears lockHeld_ and returns its old value, so the session ends once, and
        // only if a lock arrived during the change.
        if (std::exchange(lockHeld_, false)) endSessionOfAbsentPerson();
    });
}

// The write-back pass is waited for, and whatever was typed into a dialog
// is dropped, as at "Logoff".
void VaultGuards::endSessionOfAbsentPerson() {
    // A lock with no open session does nothing and is not held for later.
    if (!store::Session::instance().isOpen()) return;
    if (changeRunning_) {
        // The session stays open until changeFinished ends it.
        lockHeld_ = true;
        return;
    }
    ui::guarded([this] { main_->logOff(); });
}

}  // namespace app
