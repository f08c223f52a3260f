#include "support/gui/Countdown.h"

#include "accounts/CountdownConfirmation.h"
#include "support/gui/Widgets.h"
#include "ui/FlatButton.h"

#include <QTimer>

ui::FlatButton* yesButton(const CountdownConfirmation* countdown) {
    return child<ui::FlatButton>(countdown, QStringLiteral("spok"));
}

ui::FlatButton* noWayButton(const CountdownConfirmation* countdown) {
    return child<ui::FlatButton>(countdown, QStringLiteral("SpeedButton1"));
}

void tickCountdown(CountdownConfirmation* countdown, int seconds) {
    auto* timer = child<QTimer>(countdown, QStringLiteral("Timer"));
    for (int n = 0; n < seconds; ++n) QMetaObject::invokeMethod(timer, "timeout");
}

void confirmCountdown(CountdownConfirmation* countdown) {
    tickCountdown(countdown, 10);
    yesButton(countdown)->click();
}
