/*
 * Shows a plain-text message label that hides itself once a set time has passed. showFor stores
 * the clock time and the duration, and a 250 ms timer calls check until that time is up. A new
 * showFor restarts the wait.
 */
#include "ui/FeedbackLine.h"

namespace ui {

namespace {

std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

FeedbackLine::FeedbackLine(QWidget* parent) : QLabel(parent), clock_(steadyNow) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setMargin(3);
    hide();
    checkTimer_.setInterval(std::chrono::milliseconds(250));
    connect(&checkTimer_, &QTimer::timeout, this, &FeedbackLine::check);
}

void FeedbackLine::setClock(Clock clock) { clock_ = std::move(clock); }

void FeedbackLine::showFor(const QString& text, std::chrono::milliseconds duration) {
    setText(text);
    shownAt_ = clock_();
    duration_ = duration;
    show();
    checkTimer_.start();
}

void FeedbackLine::check() {
    // With a duration of 1000 ms, the label hides at the first tick where at least 1000 ms have
    // passed, so somewhere between 1000 and 1250 ms after showing.
    if (clock_() - shownAt_ < duration_) return;
    checkTimer_.stop();
    hide();
}

}  // namespace ui
