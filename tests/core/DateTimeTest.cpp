#include <gtest/gtest.h>

#include <cmath>

#include "core/DateTime.h"

namespace orlith {
namespace {

TEST(DateTime, CountsDaysFromTheEndOf1899) {
    EXPECT_EQ(EncodeDateTime({1899, 12, 30}), 0.0);
    EXPECT_EQ(EncodeDateTime({1900, 3, 1}), 61.0);
    EXPECT_EQ(EncodeDateTime({2000, 1, 1}), 36526.0);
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
    EXPECT_EQ(DateTimeFromUnix(0), 25569.0);
    ::setenv("TZ", "CET-1", 1);
    ::tzset();
    EXPECT_DOUBLE_EQ(DateTimeFromUnix(0), 25569.0 + 1.0 / 24);
    ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
}  // namespace orlith
