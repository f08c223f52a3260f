#include "ui/BusyIndicator.h"

#include "ui/BusyWindow.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace ui {

namespace {

BusyIndicator::Timing& currentTiming() {
    static BusyIndicator::Timing timing;
    return timing;
}

}  // namespace

void BusyIndicator::setTiming(Timing timing) { currentTiming() = std::move(timing); }

BusyIndicator::BusyIndicator(const QString& text, QWidget* owner)
    : timing_(currentTiming()), text_(text), owner_(owner), started_(now()) {}

BusyIndicator::~BusyIndicator() = default;

std::chrono::milliseconds BusyIndicator::now() const {
    if (timing_.clock) return timing_.clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void BusyIndicator::step() {
    if (stopped_ || ++steps_ % stepsPerClockRead != 0) return;
    const std::chrono::milliseconds time = now();
    if (!window_) {
        if (time - started_ < timing_.showAfter) return;
        show();
    } else if (time - lastPaint_ < timing_.paintEvery) {
        return;
    }
    lastPaint_ = time;
    window_->advance();
    letPaintsThrough();
}

std::function<void()> BusyIndicator::stepper() {
    return [this] { step(); };
}

void BusyIndicator::stop() {
    stopped_ = true;
    window_.reset();
}

bool BusyIndicator::isShown() const { return window_ && window_->isVisible(); }

void BusyIndicator::show() {
    window_ = std::make_unique<BusyWindow>(text_);
    window_->centreOver(owner_);
    window_->show();
    window_->raise();
}

// Only what repaints the windows: a timer or a D-Bus message served here
// could end the session under the operation, and a click could start
// another one inside it. Posted events still run, so callers check that
// their session outlived the wait before they show its rows.
void BusyIndicator::letPaintsThrough() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

}  // namespace ui
