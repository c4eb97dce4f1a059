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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.local));
        CZoneScope zone(c.zone);
        int64_t t = c.local;
        LocalToUtc(&t);
        EXPECT_EQ(t, c.utc);
    }
}

}  // namespace
