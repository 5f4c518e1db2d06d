#pragma once

#include "core/DateTime.h"

namespace orlith {

// The wall clock every part of the engine reads: a check's time stamp, the day its
// events go to, the time of a reset, "today". One object, so a test can set the whole
// engine to any instant, midnight included.
class TClock {
public:
    virtual ~TClock() = default;
    virtual TDateTime Now() const { return orlith::Now(); }
};

// A clock that stands at the instant it was last set to; tests and benchmarks use it.
class TFixedClock : public TClock {
public:
    explicit TFixedClock(TDateTime instant = 0) : Instant(instant) {}
    TDateTime Now() const override { return Instant; }
    void Set(TDateTime instant) { Instant = instant; }

private:
    TDateTime Instant;
};

}  // namespace orlith
