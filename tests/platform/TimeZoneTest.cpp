#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "ZoneScope.h"
#include "platform/TimeZone.h"

namespace {

constexpr int64_t kJan2024 = 1704067200;  // 2024-01-01 00:00:00 UTC
constexpr int64_t kJul2024 = 1719792000;  // 2024-07-01 00:00:00 UTC

TEST(TimeZone, OffsetsFollowTheZoneDatabase) {
    const struct {
        const char* zone;
        int64_t when;
        double hours;
    } cases[] = {
        {"Asia/Shanghai", kJan2024, 8},
        {"Asia/Shanghai", kJul2024, 8},
        {"Europe/Berlin", kJan2024, 1},
        {"Europe/Berlin", kJul2024, 2},
        {"Europe/Berlin", 1711846799, 1},  // 2024-03-31 00:59:59 UTC, just before the change
        {"Europe/Berlin", 1711846800, 2},  // 01:00:00 UTC, summer time begins
        {"Asia/Kolkata", kJan2024, 5.5},   // a half-hour zone keeps its half hour
        {"UTC", kJul2024, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.when));
        CZoneScope zone(c.zone);
        EXPECT_DOUBLE_EQ(GetUtcOffsetHours(c.when), c.hours);
    }
}

TEST(TimeZone, LocalSecondsBecomeUtc) {
    CZoneScope zone("Asia/Kolkata");
    int64_t t = kJan2024 + 19800;  // 05:30 local on 2024-01-01
    LocalToUtc(&t);
    EXPECT_EQ(t, kJan2024);
    LocalToUtc(nullptr);
}

// The offset is the one in force when the clock showed the reading; it differs from the
// offset at the instant the reading names in UTC for an hour or two around each change.
TEST(TimeZone, LocalSecondsNearAChangeOfOffset) {
    const struct {
        const char* zone;
        int64_t local;
        int64_t utc;
    } cases[] = {
        {"Europe/Berlin", 1711848600, 1711845000},     // 2024-03-31 01:30, still winter time
        {"Europe/Berlin", 1711854000, 1711846800},     // 03:00, summer time
        {"Europe/Berlin", 1729992600, 1729985400},     // 2024-10-27 01:30, still summer time
        {"Europe/Berlin", 1730003400, 1729999800},     // 04:30, winter time
        {"America/New_York", 1710041400, 1710055800},  // 2024-03-10 03:30, summer time
        {"America/New_York", 1710034200, 1710052200},  // 01:30, still winter time
        {zones::kBerlin, 1711852200, 1711848600},      // 2024-03-31 02:30, skipped: 03:30
        {zones::kBerlin, 1729996200, 1729989000},      // 2024-10-27 02:30, the summer one
        {zones::kAdelaide, 1712457000, 1712419200},    // 2024-04-07 02:30, the summer one
        {zones::kAdelaide, 1728181800, 1728147600},    // 2024-10-06 02:30, skipped: 03:30
        {zones::kAdelaide, 1728176400, 1728142200},    // 2024-10-06 01:00, 9:30 ahead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local));
        CZoneScope zone(c.zone);
        int64_t t = c.local;
        LocalToUtc(&t);
        EXPECT_EQ(t, c.utc);
    }
}

// Local calendar fields on the clock-change days: the skipped reading lies the jump's length
// later, a repeated reading is the earlier one whatever mktime converted before (both of its
// times when asked for both), and a day carried over by its field lands on the next local
// midnight.
TEST(TimeZone, LocalFieldsOnTheClockChangeDays) {
    const struct {
        const char* why;
        const char* zone;
        int year, month, day, hour, minute, second;
        int64_t t;
        int64_t later;  // the later time of a repeated reading, else t
    } cases[] = {
        {"last second of winter time", zones::kBerlin, 2024, 3, 31, 1, 59, 59, 1711846799,
         1711846799},
        {"first second of summer time", zones::kBerlin, 2024, 3, 31, 3, 0, 0, 1711846800,
         1711846800},
        {"skipped 02:30 is 03:30", zones::kBerlin, 2024, 3, 31, 2, 30, 0, 1711848600, 1711848600},
        {"repeated 02:30, the summer-time one", zones::kBerlin, 2024, 10, 27, 2, 30, 0, 1729989000,
         1729992600},
        {"03:00 after the repeated hour", zones::kBerlin, 2024, 10, 27, 3, 0, 0, 1729994400,
         1729994400},
        {"day 58 of September, a day of 25 hours on", zones::kBerlin, 2024, 9, 58, 0, 0, 0,
         1730070000, 1730070000},
        {"repeated 02:30, the summer-time one", zones::kAdelaide, 2024, 4, 7, 2, 30, 0, 1712419200,
         1712422800},
        {"03:00 after the repeated hour", zones::kAdelaide, 2024, 4, 7, 3, 0, 0, 1712424600,
         1712424600},
        {"last second of standard time", zones::kAdelaide, 2024, 10, 6, 1, 59, 59, 1728145799,
         1728145799},
        {"first second of summer time", zones::kAdelaide, 2024, 10, 6, 3, 0, 0, 1728145800,
         1728145800},
        {"skipped 02:30 is 03:30", zones::kAdelaide, 2024, 10, 6, 2, 30, 0, 1728147600, 1728147600},
    };
    for (const auto& c : cases) {
        CZoneScope zone(c.zone);
        for (const int before : zones::kMonthsBefore) {
            SCOPED_TRACE(std::string(c.zone) + ": " + c.why + ", after a conversion in month " +
                         std::to_string(before));
            zones::ConvertADayIn(before);
            int64_t t = -1;
            ASSERT_TRUE(LocalFieldsToTime(c.year, c.month, c.day, c.hour, c.minute, c.second, &t));
            EXPECT_EQ(t, c.t);
            zones::ConvertADayIn(before);
            int64_t earlier = -1;
            int64_t later = -1;
            ASSERT_TRUE(LocalFieldsToTimes(c.year, c.month, c.day, c.hour, c.minute, c.second,
                                           &earlier, &later));
            EXPECT_EQ(earlier, c.t);
            EXPECT_EQ(later, c.later);
        }
    }
}

// A picker still showing the time it was given gives that time back, the later time of the
// repeated hour too; a reading picked anew follows LocalFieldsToTime.
TEST(TimeZone, PickedReadingsKeepTheTimeTheyWereGiven) {
    const struct {
        const char* why;
        const char* zone;
        int64_t shown;
        int month, day, hour, minute;
        int64_t t;
    } cases[] = {
        {"later 02:30 still shown", zones::kBerlin, 1729992600, 10, 27, 2, 30, 1729992600},
        {"earlier 02:30 still shown", zones::kBerlin, 1729989000, 10, 27, 2, 30, 1729989000},
        {"02:30 picked anew", zones::kBerlin, 1729980000, 10, 27, 2, 30, 1729989000},
        {"03:30 still shown", zones::kBerlin, 1711848600, 3, 31, 3, 30, 1711848600},
        {"later 02:30 still shown", zones::kAdelaide, 1712422800, 4, 7, 2, 30, 1712422800},
        {"02:30 picked anew", zones::kAdelaide, 0, 4, 7, 2, 30, 1712419200},
        {"skipped 02:30 picked", zones::kAdelaide, 1728145800, 10, 6, 2, 30, 1728147600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.why);
        CZoneScope zone(c.zone);
        int64_t t = -1;
        ASSERT_TRUE(PickedLocalTime(2024, c.month, c.day, c.hour, c.minute, 0, c.shown, &t));
        EXPECT_EQ(t, c.t);
    }
}

}  // namespace
