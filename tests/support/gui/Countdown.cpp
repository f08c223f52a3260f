/*
 * Drives the countdown confirmation from a test: it finds the countdown's buttons and timer by
 * object name and stands in for elapsed seconds by firing the timer's signal directly.
 */
#include "support/gui/Countdown.h"

#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"

#include <QTimer>

ui::FlatButton* yesButton(const QWidget* countdown) { return child<ui::FlatButton>(countdown, QStringLiteral("spok")); }

ui::FlatButton* noWayButton(const QWidget* countdown) {
    return child<ui::FlatButton>(countdown, QStringLiteral("SpeedButton1"));
}

void tickCountdown(QWidget* countdown, int seconds) {
    auto* timer = child<QTimer>(countdown, QStringLiteral("Timer"));
    // Each call emits timeout at once, so the countdown's handler runs once per loop with no real
    // time passing.
    for (int n = 0; n < seconds; ++n) QMetaObject::invokeMethod(timer, "timeout");
}

void confirmCountdown(QWidget* countdown) {
    // Ten ticks are what is taken to run the count out before "Yes" is pressed.
    tickCountdown(countdown, 10);
    yesButton(countdown)->click();
}
