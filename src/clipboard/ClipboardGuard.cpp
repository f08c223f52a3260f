/*
 * Puts secrets on the system clipboard through one process-wide QObject, and later takes them off
 * only while they are still unchanged. copy() installs mime data carrying the platform's
 * do-not-keep markers, records the text and arms a single-shot timer. clearIfOurs(), called by the
 * timer or directly, compares each clipboard mode against the recorded text and clears each mode
 * that matches. It then wipes the record and emits released, adding cleared when something was
 * actually taken off. forget() is the one place where the record is reset.
 */
#include "clipboard/ClipboardGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QtEndian>

namespace clipboard {
namespace {

#ifdef Q_OS_WIN
QString windowsFormat(const char* name) {
    // For example, "CanIncludeInClipboardHistory" becomes
    // application/x-qt-windows-mime;value="CanIncludeInClipboardHistory".
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(name));
}

QByteArray dwordZero() {
    // A four-byte zero, written little-endian, serves as the DWORD value these formats take.
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(0, bytes.data());
    return bytes;
}
#endif

// The text plus the platform's "do not keep" markers.
QMimeData* secretMimeData(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
#ifdef Q_OS_WIN
    data->setData(windowsFormat("ExcludeClipboardContentFromMonitorProcessing"), QByteArray(1, '\0'));
    data->setData(windowsFormat("CanIncludeInClipboardHistory"), dwordZero());
    data->setData(windowsFormat("CanUploadToCloudClipboard"), dwordZero());
#else
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
#endif
    return data;
}

bool clearModeIfHolding(QClipboard& clipboard, QClipboard::Mode mode, const QString& text) {
    // Comparing text first leaves a later copy, made by the person in any program, in place.
    if (clipboard.text(mode) != text) return false;
    clipboard.clear(mode);
    return true;
}

}  // namespace

ClipboardGuard& ClipboardGuard::instance() {
    // A child of the application, so that its timer goes before the event
    // dispatcher does.
    static QPointer<ClipboardGuard> guard;
    // The QPointer becomes null if the guard is destroyed along with the application, so a later
    // call creates a new guard instead of returning a dangling one.
    if (!guard) guard = new ClipboardGuard(QCoreApplication::instance());
    return *guard;
}

ClipboardGuard::ClipboardGuard(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { clearIfOurs(); });
}

void ClipboardGuard::copy(const QString& text) {
    QGuiApplication::clipboard()->setMimeData(secretMimeData(text));
    // The previous secret is wiped before the new one is recorded, and each new copy restarts the
    // delay.
    forget();
    copied_ = text;
    holding_ = true;
    // With a zero delay no timer runs; only an explicit clearIfOurs takes the text off.
    if (delay_.count() > 0) timer_.start(delay_);
}

void ClipboardGuard::setDelay(std::chrono::milliseconds delay) {
    delay_ = delay;
    // Setting the delay to zero also cancels a countdown that is already running.
    if (delay_.count() <= 0) timer_.stop();
}

bool ClipboardGuard::clearIfOurs() {
    // A direct call stops any pending timeout so that it cannot fire later against a newer copy.
    timer_.stop();
    if (!holding_) return false;
    QClipboard& clipboard = *QGuiApplication::clipboard();
    bool taken = clearModeIfHolding(clipboard, QClipboard::Clipboard, copied_);
    // Middle-click pasting reads the selection; a secret selected in one of
    // our fields ends up there too.
    if (clipboard.supportsSelection()) taken = clearModeIfHolding(clipboard, QClipboard::Selection, copied_) || taken;
    forget();
    if (taken) emit cleared();
    emit released();
    return taken;
}

bool ClipboardGuard::clipboardHoldsOurs() const {
    return holding_ && QGuiApplication::clipboard()->text(QClipboard::Clipboard) == copied_;
}

// Once holding_ is false, clearIfOurs returns early and clipboardHoldsOurs reports false.
void ClipboardGuard::forget() {
    copied_.fill(QChar(0));
    copied_.clear();
    holding_ = false;
}

}  // namespace clipboard
