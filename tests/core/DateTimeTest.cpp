/*
 * Checks TDateTime, a count of days since 30 December 1899 whose fraction is the time of day.
 * EncodeDateTime and DecodeDateTime convert to and from TDateParts, and DateTimeFromUnix reads a
 * Unix time in the local time zone. TDateTimeFormatter must give the same text as FormatDateTime
 * while it reuses its previous result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/DateTime.h"
#include "core/FormatSettings.h"

namespace orlith {
namespace {

TEST(DateTime, CountsDaysFromTheEndOf1899) {
    EXPECT_EQ(EncodeDateTime({1899, 12, 30}), 0.0);
    // From day 0 on 30 December, 1 March 1900 is 2 + 31 + 28 = 61, so February 1900 is counted
    // with 28 days.
    EXPECT_EQ(EncodeDateTime({1900, 3, 1}), 61.0);
    EXPECT_EQ(EncodeDateTime({2000, 1, 1}), 36526.0);
    // 18:00 is three quarters of a day, hence the .75.
    EXPECT_DOUBLE_EQ(EncodeDateTime({2026, 12, 16, 18, 0, 0}), 46372.75);
}

TEST(DateTime, DecodeRoundTripsToTheMillisecond) {
    const TDateParts cases[] = {
        {1970, 1, 1, 0, 0, 0, 0}, {2024, 2, 29, 23, 59, 59, 999}, {1899, 12, 29, 12, 0, 0, 0}};
    for (const auto& parts : cases) {
        const TDateParts back = DecodeDateTime(EncodeDateTime(parts));
        EXPECT_EQ(back.Year, parts.Year);
        EXPECT_EQ(back.Month, parts.Month);
        EXPECT_EQ(back.Day, parts.Day);
        EXPECT_EQ(back.Hour, parts.Hour);
        EXPECT_EQ(back.Minute, parts.Minute);
        EXPECT_EQ(back.Second, parts.Second);
        EXPECT_EQ(back.Millisecond, parts.Millisecond);
    }
}

TEST(DateTime, UnixTimeIsReadAsLocalWallClock) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // 25569 is the day number of 1 January 1970 under this count.
    EXPECT_EQ(DateTimeFromUnix(0), 25569.0);
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    // The POSIX zone "CET-1" is one hour ahead of UTC, which adds 1/24 of a day; TZ is unset
    // afterwards so later tests see the usual zone.
    EXPECT_DOUBLE_EQ(DateTimeFromUnix(0), 25569.0 + 1.0 / 24);
    ::unsetenv("TZ");
    ::tzset();
}

// The formatter reuses its last text; any change of pattern or shown field must not.
TEST(DateTime, FormatterGivesWhatFormatDateTimeGives) {
    const TDateTime noon = EncodeDateTime({2024, 2, 29, 12, 30, 15, 0});
    const struct {
        const char* Pattern;
        TDateTime Value;
    } steps[] = {
        {"%Y-%m-%d", noon},
        {"%Y-%m-%d", noon + 0.1 / 86'400},  // another millisecond: same text
        {"%H:%M:%S", noon},                 // another pattern
        {"%H:%M:%S", noon + 1.0 / 86'400},  // another second
        {"%H:%M", noon + 1.0 / 86'400},
        {"%H:%M", noon + 1.0},  // the next day, same minute: still the minute's text
        {"%Y-%m-%d", noon + 1.0},
    };
    // One formatter serves all steps in order, so each step meets the text the previous step left
    // behind.
    TDateTimeFormatter formatter;
    for (const auto& step : steps)
        EXPECT_EQ(formatter.Format(step.Pattern, step.Value),
                  FormatDateTime(step.Pattern, step.Value))
            << step.Pattern << " " << step.Value;
}

}  // namespace
}  // namespace orlith
