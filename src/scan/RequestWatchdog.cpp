/*
 * A watcher thread sleeps until the armed deadline passes, then marks the watchdog expired and
 * runs the cut once for that expiry. Arm, Disarm and the destructor change the shared deadline and
 * flags under Lock and wake the watcher when it must look again.
 */
#include "scan/RequestWatchdog.h"

namespace orlith {

TRequestWatchdog::TRequestWatchdog(std::function<void()> cut)
    : Cut(std::move(cut)), Thread([this] { Watch(); }) {}

TRequestWatchdog::~TRequestWatchdog() {
    {
        const std::lock_guard lock(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    Thread.join();
}

void TRequestWatchdog::Arm(int timeoutMs) {
    ArmUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
}

// A listing moves the deadline on with every entry; only a sooner one wakes the watcher,
// which otherwise wakes at the old deadline and waits on.
void TRequestWatchdog::ArmUntil(std::chrono::steady_clock::time_point deadline) {
    bool sooner = false;
    {
        const std::lock_guard lock(Lock);
        sooner = deadline < Deadline;
        Deadline = deadline;
    }
    if (sooner) Changed.notify_all();
}

void TRequestWatchdog::Disarm() {
    const std::lock_guard lock(Lock);
    // No notification is needed: a waiting watcher wakes at the old deadline, finds max and waits
    // again.
    Deadline = std::chrono::steady_clock::time_point::max();
}

void TRequestWatchdog::Fire() {
    Cut();
}

bool TRequestWatchdog::Expired() const {
    const std::lock_guard lock(Lock);
    return HasExpired;
}

void TRequestWatchdog::Watch() {
    std::unique_lock lock(Lock);
    while (!Stopping) {
        if (Deadline == std::chrono::steady_clock::time_point::max()) {
            Changed.wait(lock);
            continue;
        }
        if (std::chrono::steady_clock::now() < Deadline) {
            Changed.wait_until(lock, Deadline);
            continue;
        }
        HasExpired = true;
        // HasExpired is never cleared, so Expired stays true for the watchdog's whole life.
        Deadline = std::chrono::steady_clock::time_point::max();
        // Cut runs unlocked, so Arm, Disarm and Expired are not held up while it works.
        lock.unlock();
        Cut();
        lock.lock();
    }
}

}  // namespace orlith
