/*
 * Converts between TDateTime values (day counts with a fractional time of day) and calendar parts.
 * Whole days are counted from 1970-01-01 by the civil conversions and shifted by kUnixEpochDay.
 * The time of day is carried as milliseconds. POSIX time stamps and the current time go through
 * the local calendar first.
 */
#include "core/DateTime.h"

#include <chrono>
#include <cmath>

namespace orlith {
namespace {

constexpr long long kMillisecondsPerDay = 86'400'000;
// Days from 1899-12-30 to 1970-01-01.
constexpr long long kUnixEpochDay = 25'569;

// Howard Hinnant's civil-calendar conversions, proleptic Gregorian.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts the year from March, so the leap day falls at its end: January 2000 is month 11 of
    // year 1999 here.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March gives 0 and February 11, with month lengths following the 153-day five-month pattern.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

}  // namespace

TDateTime EncodeDateTime(const TDateParts& p) {
    const long long days =
        DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) +
        kUnixEpochDay;
    // Milliseconds into the day, divided by a day's length to form the fraction.
    const long long ms = ((p.Hour * 60LL + p.Minute) * 60LL + p.Second) * 1000LL + p.Millisecond;
    return static_cast<double>(days) + static_cast<double>(ms) / kMillisecondsPerDay;
}

TDateParts DecodeDateTime(TDateTime value) {
    // Round to the millisecond first so 0.99999999 of a day does not show as 23:59:59.999.
    const long long total = std::llround(value * kMillisecondsPerDay);
    long long days = total / kMillisecondsPerDay;
    long long ms = total % kMillisecondsPerDay;
    // Division truncates toward zero, so negative values are floored by hand: -1 ms gives days -1
    // and ms 86,399,999, which is 1899-12-29 23:59:59.999.
    if (ms < 0) {
        ms += kMillisecondsPerDay;
        --days;
    }
    TDateParts p;
    CivilFromDays(days - kUnixEpochDay, p.Year, p.Month, p.Day);
    p.Millisecond = static_cast<int>(ms % 1000);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.Minute = static_cast<int>(ms / 60'000 % 60);
    // Ms is below one day here, so the hour is at most 23.
    p.Hour = static_cast<int>(ms / 3'600'000);
    return p;
}

TDateTime DateTimeFromUnix(std::time_t seconds, int milliseconds) {
    std::tm local{};
    // Local time, to match TDateTime's local-time reading; the wall clock follows the system's
    // time zone and its daylight saving.
    localtime_r(&seconds, &local);
    return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec, milliseconds});
}

TDateTime Now() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    const auto ms = duration_cast<milliseconds>(since).count();
    // Whole seconds and the millisecond remainder, passed separately to DateTimeFromUnix.
    return DateTimeFromUnix(static_cast<std::time_t>(ms / 1000), static_cast<int>(ms % 1000));
}

}  // namespace orlith
