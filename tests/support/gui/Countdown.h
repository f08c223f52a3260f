#pragma once

class CountdownConfirmation;
namespace ui {
class FlatButton;
}  // namespace ui

// The countdown window's two answers.
ui::FlatButton* yesButton(const CountdownConfirmation* countdown);
ui::FlatButton* noWayButton(const CountdownConfirmation* countdown);

// Ticks the countdown's timer `seconds` times at once, as that many seconds
// would.
void tickCountdown(CountdownConfirmation* countdown, int seconds);

// Runs the count out and presses "Yes".
void confirmCountdown(CountdownConfirmation* countdown);
