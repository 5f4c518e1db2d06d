#pragma once

#include "core/MessagePump.h"

namespace orlith {

// Flags that keep re-entrant calls on the main thread apart: an operation that pumps
// messages may be re-entered by another that must wait for it.
struct TBusyFlags {
    bool SelectingNext = false;
    bool PreparingCheck = false;
    bool SavingConnection = false;
    bool RemovingConnection = false;
    bool CommitInProgress = false;
    bool ExportRunning = false;
};

// Sets a flag for the lifetime of the guard, so it is cleared on every way out.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : Flag(flag) { Flag = true; }
    ~TFlagGuard() { Flag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& Flag;
};

inline constexpr int kBusyPollMilliseconds = 200;

template <typename Busy>
void WaitWhileBusy(TMessagePump& pump, Busy&& busy) {
    while (busy()) {
        pump.Sleep(kBusyPollMilliseconds);
        pump.ProcessMessages();
    }
}

}  // namespace orlith
