#pragma once

#include <QLabel>
#include <QTimer>
#include <chrono>
#include <functional>

namespace ui {

// A line of text in a window that says what just happened and goes away by
// itself once its time is up; a new text starts the time again.
class FeedbackLine : public QLabel {
    Q_OBJECT
public:
    // A monotonic clock; tests drive a fake one.
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit FeedbackLine(QWidget* parent = nullptr);

    void setClock(Clock clock);
    void showFor(const QString& text, std::chrono::milliseconds duration);
    // Hides the line once its time is up; the line looks a few times a second.
    void check();

private:
    Clock clock_;
    QTimer checkTimer_;
    std::chrono::milliseconds shownAt_{0};
    std::chrono::milliseconds duration_{0};
};

}  // namespace ui
