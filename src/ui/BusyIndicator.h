#pragma once

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace ui {

class BusyWindow;

// Makes a long wait on the GUI thread visible without ending it: the
// operation calls step() from its loops; once it has run longer than the
// show delay, a BusyWindow comes up over `owner` and, every few dozen
// milliseconds of work, paint and window events are let through. Input,
// timers and socket notifiers wait until the operation is done, so the
// person still cannot act and nothing else starts meanwhile, as before
// (posted events do run: callers check their session afterwards).
// An operation that ends within the delay shows nothing.
class BusyIndicator {
public:
    // A monotonic clock; tests drive a fake one.
    using Clock = std::function<std::chrono::milliseconds()>;
    struct Timing {
        std::chrono::milliseconds showAfter{500};
        std::chrono::milliseconds paintEvery{40};
        Clock clock;  // empty: the steady clock
    };
    // The clock is read once per this many steps: a step of a loop over
    // 100,000 rows has to cost next to nothing.
    static constexpr unsigned stepsPerClockRead = 32;

    // For every indicator made afterwards.
    static void setTiming(Timing timing);
    static Timing defaultTiming() { return {}; }

    BusyIndicator(const QString& text, QWidget* owner);
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    void step();
    // step() as a row callback for the store's bulk operations.
    std::function<void()> stepper();
    // Takes the window away now (before a message box, say); later steps
    // show nothing.
    void stop();

    bool isShown() const;

private:
    std::chrono::milliseconds now() const;
    void show();
    void letPaintsThrough();

    const Timing timing_;
    const QString text_;
    QPointer<QWidget> owner_;
    std::chrono::milliseconds started_;
    std::chrono::milliseconds lastPaint_{0};
    unsigned steps_ = 0;
    bool stopped_ = false;
    std::unique_ptr<BusyWindow> window_;
};

}  // namespace ui
