// clip: one field of a credential on the desktop's clipboard, through the
// window's own guard, for as long as the window would leave it there.

#include "cli/Arguments.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Output.h"
#include "cli/Vault.h"
#include "clipboard/ClipboardGuard.h"
#include "core/CopyAnnouncement.h"
#include "core/GuardSettings.h"
#include "store/Session.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <chrono>
#include <csignal>

namespace cli {
namespace {

volatile std::sig_atomic_t stopAsked = 0;

void askToStop(int) { stopAsked = 1; }

// Ctrl+C or a kill while the copy waits clears it, instead of ending the
// process with the secret still on the clipboard.
class StopSignals {
public:
    StopSignals() {
        stopAsked = 0;
        previousInterrupt_ = std::signal(SIGINT, askToStop);
        previousTerminate_ = std::signal(SIGTERM, askToStop);
    }
    ~StopSignals() {
        std::signal(SIGINT, previousInterrupt_);
        std::signal(SIGTERM, previousTerminate_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool asked() const { return stopAsked != 0; }

private:
    void (*previousInterrupt_)(int) = SIG_DFL;
    void (*previousTerminate_)(int) = SIG_DFL;
};

// A delay of zero is the window's "never by time"; the command must end.
std::chrono::seconds clearDelay(const Invocation& invocation) {
    if (invocation.clipSeconds) return std::chrono::seconds(*invocation.clipSeconds);
    const int configured = core::GuardSettings::fromConfigFile().clipboardSeconds;
    return std::chrono::seconds(configured > 0 ? configured : core::GuardSettings().clipboardSeconds);
}

QString fieldText(const store::Credential& credential, core::CopiedField field) {
    switch (field) {
    case core::CopiedField::Username: return credential.user;
    case core::CopiedField::Url: return credential.url;
    case core::CopiedField::Description: return credential.description;
    case core::CopiedField::Password: break;
    }
    return credential.password;
}

// Until the guard has cleared the copy, another copy has replaced it, or
// a stop signal asked to clear it at once. Returns whether ours was cleared.
bool waitForClipboard(const StopSignals& stop) {
    clipboard::ClipboardGuard& guard = clipboard::ClipboardGuard::instance();
    bool cleared = false;
    QEventLoop loop;
    QObject::connect(&guard, &clipboard::ClipboardGuard::cleared, &loop, [&cleared] { cleared = true; });
    QObject::connect(&guard, &clipboard::ClipboardGuard::released, &loop, &QEventLoop::quit);
    // Another copy, in any program, is the person's: the guard lets go of
    // ours without touching theirs.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &loop, [&guard] {
        if (!guard.clipboardHoldsOurs()) guard.clearIfOurs();
    });
    QTimer stopPoll;
    QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&stop, &guard] {
        if (stop.asked()) guard.clearIfOurs();
    });
    stopPoll.start(std::chrono::milliseconds(100));
    // Replaced before the loop could hear of it.
    if (guard.clipboardHoldsOurs())
        loop.exec();
    else
        guard.clearIfOurs();
    return cleared;
}

}  // namespace

void clipCommand(const Vault& vault, const Invocation& invocation) {
    const Vault::Found found = vault.credential(invocation.operands.front());
    const QString text = fieldText(found.credential, invocation.clipField);
    // Nothing to paste, and nothing worth waiting for.
    if (text.isEmpty())
        throw userError(QStringLiteral("The %1 of '%2' is empty; nothing was copied.")
                            .arg(core::copiedFieldName(invocation.clipField),
                                 vault.credentialPath(found.keyFile, found.credential)));
    // The account's key need not stay in memory while the copy waits.
    store::Session::instance().clear();
    // From before the copy on, a stop clears it rather than ending the
    // process with the secret still there.
    const StopSignals stop;
    clipboard::ClipboardGuard& guard = clipboard::ClipboardGuard::instance();
    guard.setDelay(clearDelay(invocation));
    guard.copy(text);
    output::message(core::announceCopy(invocation.clipField, guard.delay()).text);
    output::message(waitForClipboard(stop)
                        ? core::clipboardClearedText()
                        : QStringLiteral("The clipboard holds another copy now; it was left as it is."));
}

}  // namespace cli
