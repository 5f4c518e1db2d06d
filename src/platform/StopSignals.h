#pragma once

#include <functional>
#include <memory>

namespace orlith {

// While it lives, a request from outside to end the program (Ctrl+C, a termination
// request, a hang-up) does not end it but runs onStop, with the signal's number, on the event loop
// of the thread that made it.
class TStopSignals {
public:
    explicit TStopSignals(std::function<void(int)> onStop);
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

// True once such a request arrived: long file work gives up instead of holding the end.
bool StopRequested();

}  // namespace orlith
