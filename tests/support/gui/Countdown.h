#pragma once

class QWidget;
namespace ui {
class FlatButton;
}  // namespace ui

// The countdown confirmation's two answers, found by their names.
ui::FlatButton* yesButton(const QWidget* countdown);
ui::FlatButton* noWayButton(const QWidget* countdown);

// Ticks the countdown's timer `seconds` times at once, as that many seconds
// would.
void tickCountdown(QWidget* countdown, int seconds);

// Runs the count out and presses "Yes".
void confirmCountdown(QWidget* countdown);
