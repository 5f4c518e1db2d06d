#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orlith {

// Runs cut once when an armed request outlives its time or Fire is called: a library that
// blocks without a time-out of its own is ended by cutting its socket.
class TRequestWatchdog {
public:
    explicit TRequestWatchdog(std::function<void()> cut);
    ~TRequestWatchdog();
    TRequestWatchdog(const TRequestWatchdog&) = delete;
    TRequestWatchdog& operator=(const TRequestWatchdog&) = delete;

    void Arm(int timeoutMs);
    void ArmUntil(std::chrono::steady_clock::time_point deadline);
    void Disarm();
    void Fire();
    // Whether a request ran out of time since the watchdog was made.
    bool Expired() const;

private:
    void Watch();

    std::function<void()> Cut;
    mutable std::mutex Lock;
    std::condition_variable Changed;
    std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
    bool Stopping = false;
    bool HasExpired = false;
    std::thread Thread;
};

}  // namespace orlith
