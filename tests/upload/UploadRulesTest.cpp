// The upload's pure decisions: line rates, range checks and alignment, texts, identities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ZoneScope.h"
#include "lang/Resources.h"
#include "upload/UploadDescriptor.h"
#include "upload/UploadIdentity.h"
#include "upload/UploadRules.h"
#include "upload/UploadTexts.h"

namespace {

// 2014-01-01 00:00:05 UTC (the tests run in UTC).
constexpr int64_t kFirst = 1388534405;

TEST(UploadRates, TableAndDefault) {
    // The last two rows pin the fallback: 115200 and 0 both get 530, the same rate as 9600.
    const struct {
        int32_t baud;
        int rate;
    } rows[] = {{1200, 50},    {2400, 139},   {4800, 270},   {9600, 530}, {19200, 930},
                {38400, 1250}, {57600, 1370}, {115200, 530}, {0, 530}};
    for (const auto& row : rows)
        EXPECT_EQ(UploadByteRate(row.baud), row.rate) << row.baud;
}

TEST(UploadRates, IntervalCodesAboveEightCountAsZero) {
    const int seconds[] = {1, 2, 5, 10, 15, 30, 60, 120, 240};
    for (uint8_t code = 0; code < 9; ++code)
        EXPECT_EQ(UploadIntervalSeconds(code), seconds[code]);
    // The first code past the table and the largest a byte can hold both give the 1 second of code
    // 0.
    EXPECT_EQ(UploadIntervalSeconds(9), 1);
    EXPECT_EQ(UploadIntervalSeconds(255), 1);
}

// One range check with its expected result. The aligned ends are compared for Ok rows alone; the
// zeros in the other rows are fillers.
struct RangeRow {
    const char* why;
    int64_t start, end;  // offsets from kFirst
    UploadRangeCheck check;
    int64_t alignedStart, alignedEnd;
};

// Interval 10; the history runs from first to first + 1000 seconds (last).
TEST(UploadRanges, ChecksThenAlignment) {
    // 1000 is a multiple of the interval 10, so the oldest and the newest record share one grid.
    // Start 7 therefore moves up to 10 and end 999 down to 990. For 301 to 309 the ends would
    // become 310 and 300, which is why that row expects StartAfterEnd although its raw ends are in
    // order.
    const int64_t last = kFirst + 1000;
    const RangeRow rows[] = {
        {"start moves up to the next record", 7, 500, UploadRangeCheck::Ok, 10, 500},
        {"end moves down to the previous record", 0, 999, UploadRangeCheck::Ok, 0, 990},
        {"whole history", 0, 1000, UploadRangeCheck::Ok, 0, 1000},
        {"start equal to end on a record", 300, 300, UploadRangeCheck::Ok, 300, 300},
        {"start after end", 501, 500, UploadRangeCheck::StartAfterEnd, 0, 0},
        {"start before the oldest record", -1, 500, UploadRangeCheck::StartTooEarly, 0, 0},
        {"end after the newest record", 0, 1001, UploadRangeCheck::EndTooLate, 0, 0},
        {"start after end wins over both ends", 2000, -5, UploadRangeCheck::StartAfterEnd, 0, 0},
        {"no record between the ends", 301, 309, UploadRangeCheck::StartAfterEnd, 0, 0},
        {"equal ends between records", 305, 305, UploadRangeCheck::StartAfterEnd, 0, 0},
    };
    for (const RangeRow& row : rows) {
        // The -1 values are no valid answer for an Ok row, so a range left unfilled fails the
        // comparisons below.
        UploadRange range{-1, -1};
        EXPECT_EQ(CheckAndAlignUploadRange(kFirst + row.start, kFirst + row.end, kFirst, last, 10,
                                           &range),
                  row.check)
            << row.why;
        if (row.check == UploadRangeCheck::Ok) {
            EXPECT_EQ(range.start, kFirst + row.alignedStart) << row.why;
            EXPECT_EQ(range.end, kFirst + row.alignedEnd) << row.why;
        }
    }
}

TEST(UploadRanges, GridOfTheNewestRecordHoldsForAnOldestOffTheGrid) {
    // The K family's oldest record lies 300 s inside the ring; with 240 s records it is
    // off the grid of the newest.
    const int64_t last = kFirst + 240 * 1000;
    // One second inside either end costs a whole record there: the start moves up to kFirst + 240
    // and the end down to last - 240. Of the 1001 records from kFirst to last, 999 remain, both
    // ends counted.
    const UploadRange range = AlignUploadRange(kFirst + 1, last - 1, last, 240);
    EXPECT_EQ((last - range.start) % 240, 0);
    EXPECT_EQ(range.end, last - 240);
    EXPECT_EQ(UploadRecordCount(range.start, range.end, 240), 999);
}

// Loads the language library once for the suite, since the expected strings below are its Chinese
// texts. The zone member is made anew for each test.
class UploadTexts : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LoadLanguageLibraryFrom(TAVLO_DIST_DIR "Language/chinese.so"));
    }
    CZoneScope m_zone{"UTC"};  // the times below are written for UTC
};

TEST_F(UploadTexts, RemainingTime) {
    // Two units are shown at most: 3725 s is 1 h 2 min and the odd 5 s are dropped. The larger
    // unit starts only above its limit, so exactly 3600 s reads as 60 minutes and exactly 60 s as
    // 60 seconds. Zero is shown as 1 second.
    EXPECT_EQ(RemainingTimeText(3725), "估计剩余时间:1小时2分");
    EXPECT_EQ(RemainingTimeText(75), "估计剩余时间:1分15秒");
    EXPECT_EQ(RemainingTimeText(0), "估计剩余时间:1秒");
    EXPECT_EQ(RemainingTimeText(3600), "估计剩余时间:60分0秒");
    EXPECT_EQ(RemainingTimeText(60), "估计剩余时间:60秒");
}

TEST_F(UploadTexts, RemainingSecondsFromBytes) {
    // Bytes left divided by bytes per second: 5300 / 530 is 10. Anything under a full second,
    // including a negative remainder, is raised to 1.
    EXPECT_EQ(UploadRemainingSeconds(5300, 530), 10u);
    EXPECT_EQ(UploadRemainingSeconds(529, 530), 1u);
    EXPECT_EQ(UploadRemainingSeconds(0, 530), 1u);
    EXPECT_EQ(UploadRemainingSeconds(-256, 530), 1u);
}

TEST_F(UploadTexts, DefaultFileName) {
    // 2014-03-02 08:05:09 UTC.
    EXPECT_EQ(DefaultUploadFileName(5, 1393747509), "005@2014-03-02 08_05_09.PLR");
    // A three-digit address fills the padded field exactly, where 5 above needed two zeros.
    EXPECT_EQ(DefaultUploadFileName(247, 1393747509), "247@2014-03-02 08_05_09.PLR");
}

// File names and range texts name the clock's reading on the clock-change days; the two times
// of the repeated hour give the same name.
TEST_F(UploadTexts, FileNamesAndRangesOnTheClockChangeDays) {
    // The Berlin spring rows are one second apart, yet the clock jumps from 01:59:59 to 03:00:00.
    // Each autumn pair is 3600 s apart and reads 02:30:00 twice.
    const struct {
        const char* zone;
        int64_t t;
        const char* name;
    } rows[] = {
        {zones::kBerlin, 1711846799, "005@2024-03-31 01_59_59.PLR"},
        {zones::kBerlin, 1711846800, "005@2024-03-31 03_00_00.PLR"},
        {zones::kBerlin, 1729989000, "005@2024-10-27 02_30_00.PLR"},
        {zones::kBerlin, 1729992600, "005@2024-10-27 02_30_00.PLR"},
        {zones::kAdelaide, 1712419200, "005@2024-04-07 02_30_00.PLR"},
        {zones::kAdelaide, 1712422800, "005@2024-04-07 02_30_00.PLR"},
        {zones::kAdelaide, 1728145800, "005@2024-10-06 03_00_00.PLR"},
    };
    for (const auto& r : rows) {
        // The row's zone replaces the fixture's UTC for this pass of the loop.
        CZoneScope zone(r.zone);
        EXPECT_EQ(DefaultUploadFileName(5, r.t), r.name) << r.zone << " " << r.t;
        // Skips the four characters "005@" and takes the 19 of the date and time. Offsets 13 and
        // 16 are the underscores between hours, minutes and seconds, which the range text writes
        // as colons.
        std::string text = std::string(r.name).substr(4, 19);
        text[13] = text[16] = ':';
        EXPECT_EQ(RecordRangeText(r.t, r.t), text + "\n" + text) << r.zone;
        EXPECT_NE(UploadDoneText(r.t, r.t + 1, 10).find(text), std::string::npos) << r.zone;
    }
}

TEST_F(UploadTexts, CompletionReportsTheSpeed) {
    // Equal start and end count as one second, so the speed is the full 5120 and nothing is
    // divided by zero. Ten seconds for the same bytes give 512.
    const std::string within = UploadDoneText(1393747509, 1393747509, 5120);
    EXPECT_NE(within.find("2014-03-02 08:05:09"), std::string::npos);
    EXPECT_NE(within.find(":5120B/s"), std::string::npos);
    EXPECT_NE(UploadDoneText(1393747509, 1393747519, 5120).find(":512B/s"), std::string::npos);
}

TEST(UploadTextFormat, FillsInOrderAndNeverReadsBeyondTheArguments) {
    EXPECT_EQ(FillTextFormat("%03d@%s.", {int64_t{5}, std::string("x")}), "005@x.");
    // The doubled percent sign uses up no argument, so 50 goes to the first %d and the second,
    // with none left, becomes empty.
    EXPECT_EQ(FillTextFormat("%d%% of %d", {int64_t{50}}), "50% of ");
    // Unknown conversions stay in the text and take no argument, which leaves "a" for %s.
    EXPECT_EQ(FillTextFormat("%x %s %n", {std::string("a")}), "%x a %n");
    // The width counts the minus sign, so -12 gets two spaces. The left-aligned field gets no
    // padding after the 7.
    EXPECT_EQ(FillTextFormat("%5d|%-3d", {int64_t{-12}, int64_t{7}}), "  -12|7");
}

TEST(UploadIdentities, AsciiFamilies) {
    // Family 1 accepts any tail after its name, while "RZP8R" must match whole: one more character
    // gives -1. An empty answer belongs to no family.
    const struct {
        const char* answer;
        int family;
    } rows[] = {
        {"RZP8R", 0},      {"RZP8RX", -1},     {"RZP6SN7", 1}, {"RZP6SN7-anything", 1},
        {"RZP4HN7555", 0}, {"RZP1BJ3", 0},     {"RZP6HN", -1}, {"", -1},
        {"RZP9R", 0},      {"RZK4HN7555", -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(AsciiFamilyIndex(row.answer), row.family) << row.answer;
}

TEST(UploadIdentities, TextStopsAtZeroAnd31Bytes) {
    // The length 10 takes in the zero and "tail", so it is the zero that ends the text here. The
    // second buffer holds no zero, and there the limit of 31 cuts the 40 bytes.
    const unsigned char answer[40] = "RZP8R\0tail";
    EXPECT_EQ(IdentityText(answer, 10), "RZP8R");
    unsigned char longer[40];
    std::memset(longer, 'A', sizeof longer);
    EXPECT_EQ(IdentityText(longer, 40).size(), 31u);
}

TEST(UploadIdentities, RtuAndShortAnswers) {
    EXPECT_TRUE(IsK6Identity("RZK6HN7555"));
    EXPECT_FALSE(IsK6Identity("RZK4HN7555"));
    // The short K answer gets "RZ" put in front; one starting with another letter is returned
    // unchanged.
    EXPECT_EQ(ShortIdentityModel("K77U3abc"), "RZK77U3abc");
    EXPECT_EQ(ShortIdentityModel("X1234567"), "X1234567");
}

}  // namespace
