/*
 * Treats key, click, mouse-move, wheel, touch and tablet events anywhere in the application as
 * input and stamps their time. A timer, started only by a positive timeout, calls check(), which
 * emits expired() once per quiet period until input or restart() re-arms it.
 */
#include "app/InactivityLock.h"

#include <QCoreApplication>
#include <QEvent>

namespace app {
namespace {

std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

bool isPersonsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

}  // namespace

InactivityLock::InactivityLock(QObject* parent) : QObject(parent), clock_(steadyNow) {
    lastInput_ = clock_();
    checkTimer_.setInterval(std::chrono::seconds(1));
    connect(&checkTimer_, &QTimer::timeout, this, &InactivityLock::check);
    QCoreApplication::instance()->installEventFilter(this);
}

InactivityLock::~InactivityLock() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

// Restarting takes a fresh reading from the new clock, whose values would not compare with the old
// clock's.
void InactivityLock::setClock(Clock clock) {
    clock_ = std::move(clock);
    restart();
}

void InactivityLock::setTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
    if (timeout_.count() > 0)
        checkTimer_.start();
    else
        checkTimer_.stop();
}

void InactivityLock::setCheckInterval(std::chrono::milliseconds interval) { checkTimer_.setInterval(interval); }

void InactivityLock::restart() {
    lastInput_ = clock_();
    armed_ = true;
}

void InactivityLock::check() {
    // With a 300000 ms timeout and last input at 0, a check at 300000 or later emits once; later
    // checks stop here until input re-arms it.
    if (!armed_ || timeout_.count() <= 0) return;
    if (clock_() - lastInput_ < timeout_) return;
    armed_ = false;
    emit expired();
}

bool InactivityLock::eventFilter(QObject* watched, QEvent* event) {
    if (isPersonsInput(event->type())) restart();
    return QObject::eventFilter(watched, event);
}

}  // namespace app
