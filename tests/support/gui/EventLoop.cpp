/*
 * Schedules work on the application's event loop and polls a condition while serving events. A
 * zero delay runs the action as soon as the loop regains control, including inside a modal
 * dialog's own loop.
 */
#include "support/gui/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

void whenIdle(std::function<void()> action, int delayMs) { QTimer::singleShot(delayMs, qApp, std::move(action)); }

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // Each pause serves pending events, so event-driven work can change what the condition
        // reads.
        QTest::qWait(5);
    }
    return true;
}
