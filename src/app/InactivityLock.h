#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace app {

// Notices when nobody has touched the program's windows for a while: no key,
// no click, no mouse movement over them. Says so once, then again only after
// new input or a restart.
class InactivityLock : public QObject {
    Q_OBJECT
public:
    // A monotonic clock; tests drive a fake one.
    using Clock = std::function<std::chrono::milliseconds()>;

    explicit InactivityLock(QObject* parent = nullptr);
    ~InactivityLock() override;

    void setClock(Clock clock);
    // Zero: never.
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const { return timeout_; }
    // How often the clock is read.
    void setCheckInterval(std::chrono::milliseconds interval);

    // Counts from now, as after input.
    void restart();
    // Says expired() once the timeout has passed since the last input.
    void check();

signals:
    void expired();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Clock clock_;
    QTimer checkTimer_;
    std::chrono::milliseconds timeout_{0};
    std::chrono::milliseconds lastInput_{0};
    bool armed_ = true;
};

}  // namespace app
