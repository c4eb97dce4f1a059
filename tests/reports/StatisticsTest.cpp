// Peak, valley and mean over a range, and the copied text.
#include "reports/Statistics.h"

#include <gtest/gtest.h>

#include <map>

#include "ReportFixtures.h"
#include "TempFolder.h"

namespace {

constexpr int kInterval = 10;

// Each test gets its own file of two channels and 20 records, written and reopened through the
// file class, so the statistics run on stored values.
struct StatisticsFile : testing::Test {
    StatisticsFile() {
        // Channel 0 holds raw 1000 x (r + 1) in record r: 5.00, 10.00, ... (two decimals).
        std::vector<RawValue> raws;
        // Channel 1 gets no raw values and reads as zeros. The largest raw value, 1000 x 20 =
        // 20000, fits the 16 bits; from 66 records on the cast would wrap.
        for (uint32_t r = 0; r < 20; ++r)
            raws.push_back({0, r, static_cast<uint16_t>(1000 * (r + 1))});
        EXPECT_TRUE(WriteExactFile(folder.File("s.plr"), ExactSpec(2, 20, kInterval), raws));
        file = OpenNative(folder.File("s.plr"));
        EXPECT_NE(file, nullptr);
    }
    // Expected values are read through the file as well, so they carry the same scaling and float
    // rounding as the statistics and can be compared exactly.
    float Value(int ch, uint32_t r) const {
        float v = 0.0f;
        EXPECT_TRUE(file->GetValue(ch, file->GetStartTime() + r * kInterval, &v, nullptr));
        return v;
    }
    // Members are destroyed in reverse order, so the file object goes before the folder that holds
    // its file.
    TempFolder folder;
    std::unique_ptr<CQFile> file;
};

// Both ends of a range are included, so equal times on a record take that one record, here number
// 4 with 25.00, as peak, valley and mean.
TEST_F(StatisticsFile, StartEqualToEndTakesOneRecord) {
    const int64_t t = file->GetStartTime() + 4 * kInterval;
    const auto s = ComputeStatistics(*file, t, t);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].count, 1);
    EXPECT_EQ(s[0].peak, Value(0, 4));
    EXPECT_EQ(s[0].valley, Value(0, 4));
    EXPECT_EQ(s[0].Mean(), Value(0, 4));
}

TEST_F(StatisticsFile, TenRecordsAndTheirTexts) {
    const int64_t start = file->GetStartTime() + 5 * kInterval;
    std::vector<int> percents;
    // Nine intervals from record 5 reach record 14, which makes ten records: 30.00 up to 75.00,
    // with a mean of 52.50.
    const auto s = ComputeStatistics(*file, start, start + 9 * kInterval,
                                     [&](int p) { percents.push_back(p); });
    double sum = 0.0;
    for (uint32_t r = 5; r < 15; ++r)
        sum += Value(0, r);
    EXPECT_EQ(s[0].count, 10);
    EXPECT_DOUBLE_EQ(s[0].Mean(), sum / 10);
    EXPECT_EQ(s[0].peak, Value(0, 14));
    EXPECT_EQ(s[0].valley, Value(0, 5));
    EXPECT_EQ(s[1].peak, 0.0) << "a channel of zeros";
    // Progress must begin at 0 and finish at 100; the steps between are left open.
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);

    const auto rows = StatisticsTexts(*file, s);
    EXPECT_EQ(rows[0].peak, "75.00");
    EXPECT_EQ(rows[0].valley, "30.00");
    EXPECT_EQ(rows[0].mean, "52.50");
    // Rows are numbered from 1. Every cell, the last of a line included, is followed by a tab, and
    // lines end in CR LF.
    EXPECT_EQ(StatisticsCopyText({"No", "Channel", "Peak", "Valley", "Mean"}, {"a", "b"}, rows),
              "No\tChannel\tPeak\tValley\tMean\t\r\n"
              "1\ta\t75.00\t30.00\t52.50\t\r\n"
              "2\tb\t0.00\t0.00\t0.00\t\r\n");
}

// The records of a range are those from the first at or after its start to the last at or
// before its end; a time between two records never stands for the record before it.
TEST_F(StatisticsFile, RangeEdgesBetweenRecords) {
    // With 10 s a record, a start at 15 s rounds up to record 2 and an end at 75 s rounds down to
    // record 7. From 21 to 29 s the first is 3 and the last 2, so the count is 2 - 3 + 1 = 0.
    struct Case {
        const char* name;
        int64_t from, to;  // seconds after the file start
        int first, last;   // records taken; last < first: none
    } cases[] = {
        {"start between records takes the next", 15, 75, 2, 7},
        {"end between records takes the one before", 20, 78, 2, 7},
        {"both on records", 20, 70, 2, 7},
        {"one second after a record", 1, 10, 1, 1},
        {"both between the same two records: none", 21, 29, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t t0 = file->GetStartTime();
        const auto s = ComputeStatistics(*file, t0 + c.from, t0 + c.to);
        const int count = c.last - c.first + 1;
        EXPECT_EQ(s[0].count, count);
        // An empty range has no peak, valley or mean to compare.
        if (count <= 0)
            continue;
        double sum = 0.0;
        for (int r = c.first; r <= c.last; ++r)
            sum += Value(0, static_cast<uint32_t>(r));
        // Channel 0 rises with each record, so the first record taken is the valley and the last
        // the peak.
        EXPECT_EQ(s[0].valley, Value(0, static_cast<uint32_t>(c.first)));
        EXPECT_EQ(s[0].peak, Value(0, static_cast<uint32_t>(c.last)));
        EXPECT_DOUBLE_EQ(s[0].Mean(), sum / count);
    }
}

// Values beyond the old starting points of +-200000 and records that cannot be read.
TEST(Statistics, ExtremeAndUnreadableValues) {
    // A valley started at 200000 would never rise to channel 0's 250000, and a peak started at
    // -200000 would hide channel 1's -250000. Each of the two channels also lacks one of the times
    // 0 to 3.
    const std::map<int64_t, float> channel0 = {{0, 350000.0f}, {1, 250000.0f}, {3, 300000.0f}};
    const std::map<int64_t, float> channel1 = {{0, -250000.0f}, {2, -900000.0f}, {3, -300000.0f}};
    const auto s = AccumulateStatistics(3, 0, 3, 1,
                                        [&](int ch, int64_t t, float* v) {
                                            const auto& values = ch == 0 ? channel0 : channel1;
                                            const auto it = values.find(t);
                                            if (ch == 2 || it == values.end())
                                                return false;
                                            *v = it->second;
                                            return true;
                                        },
                                        {});
    EXPECT_EQ(s[0].count, 3);
    EXPECT_EQ(s[0].valley, 250000.0);
    EXPECT_EQ(s[0].peak, 350000.0);
    // The sum of 900000 is divided by the 3 values read; dividing by the 4 times would give
    // 225000.
    EXPECT_DOUBLE_EQ(s[0].Mean(), 300000.0) << "averaged over the records read";
    EXPECT_EQ(s[1].peak, -250000.0);
    EXPECT_EQ(s[1].valley, -900000.0);
    EXPECT_EQ(s[2].count, 0);
    // Channel 2 has no reading at all, so its count of 0 turns the texts into dashes rather than a
    // number.
    const StatisticsRow none = FormatStatistics("%.1f", s[2]);
    EXPECT_EQ(none.peak, "----");
    EXPECT_EQ(none.mean, "----");
    EXPECT_EQ(FormatStatistics("%.1f", s[1]).valley, "-900000.0");
}

}  // namespace
