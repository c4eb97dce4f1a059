// The 6-byte local-time records of native files: the calendar rule and what each record
// stands for.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ZoneScope.h"
#include "datafile/TimeRecord.h"

namespace {

TEST(TimeRecordTest, LeapYearsFollowTheFourHundredYearRule) {
    struct Case {
        int year;
        bool leap;
    };
    // A year divisible by 4 is a leap year unless it is a century not divisible by 400: 2024 and
    // 2000 are, 1900 and 2200 are not.
    const Case cases[] = {{2000, true}, {1900, false}, {2100, false}, {2400, true},
                          {2024, true}, {2023, false}, {1600, true},  {2200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

class TimeFromRecordTest : public ::testing::Test {
  protected:
    CZoneScope m_zone{"UTC"};  // local time is UTC: the expected times are plain numbers
};

TEST_F(TimeFromRecordTest, RecordsAreReadAsLocalTimesAndImpossibleDatesAreRefused) {
    struct Case {
        const char* why;
        std::array<uint8_t, 6> record;
        bool valid;
        int64_t time;
    };
    // The bytes are year minus 2000, month, day, hour, minute and second. The last year's
    // 9025257599 needs more than 32 bits. Refused rows put a field just past its limit or name a
    // day the month lacks; the last row is wrong in several fields at once.
    const Case cases[] = {
        {"2000-02-29, a leap day by the 400-year rule", {0, 2, 29, 0, 0, 0}, true, 951782400},
        {"2024-02-29 12:30:15", {24, 2, 29, 12, 30, 15}, true, 1709209815},
        {"2014-01-01, the year byte counts from 2000", {14, 1, 1, 0, 0, 0}, true, 1388534400},
        {"2255-12-31 23:59:59, the last year", {255, 12, 31, 23, 59, 59}, true, 9025257599},
        {"2023-02-29, no leap year", {23, 2, 29, 0, 0, 0}, false, 0},
        {"2100-02-29, a century that is no leap year", {100, 2, 29, 0, 0, 0}, false, 0},
        {"2024-04-31, April has 30 days", {24, 4, 31, 0, 0, 0}, false, 0},
        {"month 0", {24, 0, 1, 0, 0, 0}, false, 0},
        {"month 13", {24, 13, 1, 0, 0, 0}, false, 0},
        {"day 0", {24, 1, 0, 0, 0, 0}, false, 0},
        {"hour 24", {24, 1, 1, 24, 0, 0}, false, 0},
        {"minute 60", {24, 1, 1, 0, 60, 0}, false, 0},
        {"second 60", {24, 1, 1, 0, 0, 60}, false, 0},
        {"the record of a failed conversion", {48, 0, 0, 255, 255, 255}, false, 0},
    };
    for (const Case& c : cases) {
        // No valid row expects -1, so a refused conversion that writes to t shows up.
        int64_t t = -1;
        EXPECT_EQ(TimeFromRecord(c.record.data(), t), c.valid) << c.why;
        EXPECT_EQ(t, c.valid ? c.time : -1) << c.why << ": a refused record leaves t alone";
        if (!c.valid)
            continue;
        std::array<uint8_t, 6> back{};
        // The record itself serves as the expectation, since in UTC a time has exactly one
        // reading.
        RecordFromTime(t, back.data());
        EXPECT_EQ(back, c.record) << c.why << ": written back";
    }
}

// On the clock-change days a record is the reading the clock showed: the hour the clock skips
// moves on by the jump, and a record of the repeated hour is its earlier time, whatever was
// converted before it. Writing a time back gives the clock's reading.
TEST(TimeRecordTest, RecordsOnTheClockChangeDays) {
    struct Case {
        const char* why;
        const char* zone;
        std::array<uint8_t, 6> record;
        int64_t time;
        // What RecordFromTime gives back; it differs from the record in the skipped-hour rows.
        std::array<uint8_t, 6> written;
    };
    // Berlin's clock jumps from 02:00 to 03:00 at 1711846800. The skipped 02:30 is expected at
    // 1711848600, 1800 seconds after the jump, when the clock reads 03:30. In autumn the earlier
    // 02:30 is 1729989000 and 03:00 is 1729994400, 5400 seconds later: 30 minutes to the end of
    // the first pass and 60 for the second.
    const Case cases[] = {
        {"last second of winter time",
         zones::kBerlin,
         {24, 3, 31, 1, 59, 59},
         1711846799,
         {24, 3, 31, 1, 59, 59}},
        {"first second of summer time",
         zones::kBerlin,
         {24, 3, 31, 3, 0, 0},
         1711846800,
         {24, 3, 31, 3, 0, 0}},
        {"skipped 02:30", zones::kBerlin, {24, 3, 31, 2, 30, 0}, 1711848600, {24, 3, 31, 3, 30, 0}},
        {"repeated 02:30",
         zones::kBerlin,
         {24, 10, 27, 2, 30, 0},
         1729989000,
         {24, 10, 27, 2, 30, 0}},
        {"03:00 after the repeated hour",
         zones::kBerlin,
         {24, 10, 27, 3, 0, 0},
         1729994400,
         {24, 10, 27, 3, 0, 0}},
        {"repeated 02:30",
         zones::kAdelaide,
         {24, 4, 7, 2, 30, 0},
         1712419200,
         {24, 4, 7, 2, 30, 0}},
        {"03:00 after the repeated hour",
         zones::kAdelaide,
         {24, 4, 7, 3, 0, 0},
         1712424600,
         {24, 4, 7, 3, 0, 0}},
        {"first second of summer time",
         zones::kAdelaide,
         {24, 10, 6, 3, 0, 0},
         1728145800,
         {24, 10, 6, 3, 0, 0}},
        {"skipped 02:30",
         zones::kAdelaide,
         {24, 10, 6, 2, 30, 0},
         1728147600,
         {24, 10, 6, 3, 30, 0}},
    };
    for (const Case& c : cases) {
        // Lives for the whole inner loop, so the preceding conversions run in the case's own zone
        // too.
        CZoneScope zone(c.zone);
        for (const int before : zones::kMonthsBefore) {
            SCOPED_TRACE(std::string(c.zone) + ": " + c.why + ", after a conversion in month " +
                         std::to_string(before));
            // The expected time is the same after each of these months, so a result that leaned on
            // the preceding conversion's offset would fail.
            zones::ConvertADayIn(before);
            int64_t t = -1;
            // Without a time the checks below would compare the placeholder, so a refusal ends the
            // test.
            ASSERT_TRUE(TimeFromRecord(c.record.data(), t));
            EXPECT_EQ(t, c.time);
            std::array<uint8_t, 6> back{};
            RecordFromTime(t, back.data());
            EXPECT_EQ(back, c.written);
        }
    }
    // Both times of the repeated hour write the same record.
    CZoneScope zone(zones::kBerlin);
    std::array<uint8_t, 6> later{};
    // 3600 seconds after the first 02:30 the clock reads 02:30 again, and the six bytes have no
    // place to tell the two apart.
    RecordFromTime(1729989000 + 3600, later.data());
    EXPECT_EQ(later, (std::array<uint8_t, 6>{24, 10, 27, 2, 30, 0}));
}

}  // namespace
