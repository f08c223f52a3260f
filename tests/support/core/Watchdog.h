#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a message when the main thread has not
// dismissed it in time: a test of something that must never hang fails
// there, instead of hanging until the test runner's time-out.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::string what)
        : what_(std::move(what)), thread_([this, limit] { watch(limit); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            dismissed_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch(std::chrono::milliseconds limit);

    std::string what_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool dismissed_ = false;
    std::thread thread_;
};
