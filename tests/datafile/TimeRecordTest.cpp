// The 6-byte local-time records of native files: the calendar rule and what each record
// stands for.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <string>

#include "datafile/TimeRecord.h"

namespace {

TEST(TimeRecordTest, LeapYearsFollowTheFourHundredYearRule) {
    struct Case {
        int year;
        bool leap;
    };
    const Case cases[] = {{2000, true}, {1900, false}, {2100, false}, {2400, true},
                          {2024, true}, {2023, false}, {1600, true},  {2200, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

class TimeFromRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (m_hadZone)
            m_zone = old;
        setenv("TZ", "UTC", 1);  // local time is UTC: the expected times are plain numbers
        tzset();
    }
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool m_hadZone = false;
    std::string m_zone;
};

TEST_F(TimeFromRecordTest, RecordsAreReadAsLocalTimesAndImpossibleDatesAreRefused) {
    struct Case {
        const char* why;
        std::array<uint8_t, 6> record;
        bool valid;
        int64_t time;
    };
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
        int64_t t = -1;
        EXPECT_EQ(TimeFromRecord(c.record.data(), t), c.valid) << c.why;
        EXPECT_EQ(t, c.valid ? c.time : -1) << c.why << ": a refused record leaves t alone";
        if (!c.valid)
            continue;
        std::array<uint8_t, 6> back{};
        RecordFromTime(t, back.data());
        EXPECT_EQ(back, c.record) << c.why << ": written back";
    }
}

}  // namespace
