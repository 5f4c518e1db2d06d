#pragma once

#include <ctime>

namespace orlith {

// Days since 1899-12-30, local time; the fraction is the time of day.
using TDateTime = double;

struct TDateParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    bool operator==(const TDateParts&) const = default;
};

TDateTime EncodeDateTime(const TDateParts& parts);
TDateParts DecodeDateTime(TDateTime value);

// The local wall-clock time of a POSIX time stamp.
TDateTime DateTimeFromUnix(std::time_t seconds, int milliseconds = 0);
TDateTime Now();

}  // namespace orlith
