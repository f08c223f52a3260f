#pragma once

class TFrmDelete;
namespace ui {
class FlatButton;
}  // namespace ui

// The countdown window's two answers.
ui::FlatButton* yesButton(const TFrmDelete* countdown);
ui::FlatButton* noWayButton(const TFrmDelete* countdown);

// Ticks the countdown's timer `seconds` times at once, as that many seconds
// would.
void tickCountdown(TFrmDelete* countdown, int seconds);

// Runs the count out and presses "Yes".
void confirmCountdown(TFrmDelete* countdown);
