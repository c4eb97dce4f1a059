#include "charts/CRoundChartModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "FakeSource.h"
#include "charts/CChannelGroups.h"

namespace {

// Local times of a zone with daylight saving: 2024-03-31 has 23 hours there.
class BerlinTime : public testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_saved = tz ? tz : "";
        m_had = tz != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::string m_saved;
    bool m_had = false;
};

constexpr int64_t kDstDayUtc = 1711843200;           // 2024-03-31 00:00 UTC
constexpr int64_t kDstMidnight = kDstDayUtc - 3600;  // 2024-03-31 00:00 CET
constexpr int64_t kTenThirty = kDstDayUtc + 30600;   // 10:30 CEST

double Distance(const ChartPoint& p, const RoundDisc& d) {
    return std::hypot(p.x - d.cx, p.y - d.cy);
}

struct Round {
    Round(int records, int interval, int64_t start, int revolution, int rings)
        : file(1, records, interval, start) {
        file.revolution = revolution;
        file.rings = rings;
        model.SetFile(&file);
        model.SetDisc({300, 300, 200});
    }
    FakeSource file;
    CRoundChartModel model;
};

TEST_F(BerlinTime, MidnightAndRevolutionStartOnTheDaylightSavingDay) {
    EXPECT_EQ(CRoundChartModel::LocalMidnight(kTenThirty), kDstMidnight);
    Round r(10, 60, kTenThirty - 540, 0, 4);
    EXPECT_EQ(r.model.HourBase(kTenThirty), 8);
    EXPECT_EQ(r.model.RevolutionStart(kTenThirty), kDstDayUtc + 6 * 3600);  // 08:00 CEST
}

TEST_F(BerlinTime, ThreeDayWindowDrawsThreeTwentyFourHourTurnsOnOneDisc) {
    // Three days at 10 minutes from the midnight before the daylight-saving day.
    Round r(3 * 144, 600, kDstMidnight - 86400, 2, 4);
    const int64_t start = r.file.GetStartTime();
    const int64_t end = r.file.GetEndTime();
    const std::vector<ChartPoint> curve = r.model.HistoryCurve(0, start, end);
    // The day of 23 hours ends the turns an hour early: the samples of its last hour fall
    // into the third turn's first.
    EXPECT_GT(curve.size(), 3u * 144 - 12);
    EXPECT_LE(curve.size(), 3u * 144);
    for (const ChartPoint& p : curve)
        EXPECT_LE(Distance(p, r.model.Disc()), 200.5);
    const std::vector<RoundText> hours = r.model.HourNumbers(200 + r.model.RingWidth(), 0);
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours[0].text, "0");
    EXPECT_EQ(hours[23].text, "23");
    EXPECT_EQ(hours[0].at, (ChartPoint{300, 300 - 240}));  // at the top
    const std::vector<RoundSpoke> spokes = r.model.Spokes(96, 4);
    ASSERT_EQ(spokes.size(), 96u);
    EXPECT_TRUE(spokes[0].hour);
    EXPECT_FALSE(spokes[1].hour);
    EXPECT_TRUE(spokes[4].hour);
}

TEST_F(BerlinTime, EightHourTurnsTurnTheLowerNumbers) {
    Round r(10, 60, kTenThirty, 0, 4);
    const std::vector<RoundText> hours = r.model.HourNumbers(240, 0);
    ASSERT_EQ(hours.size(), 8u);
    EXPECT_EQ(hours[0].at, (ChartPoint{300, 60}));
    EXPECT_EQ(hours[4].text, "4");
    EXPECT_EQ(hours[4].at.x, 300);
    EXPECT_EQ(hours[4].at.y, 540);  // at the bottom
    const int escapements[] = {0, -450, -900, -1350, 1800, 1350, 900, 450};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(hours[i].escapement, escapements[i]) << i;
}

TEST_F(BerlinTime, ZeroPercentOnTheHubAndFullOnTheOuterCircle) {
    Round r(2, 60, kDstMidnight, 2, 4);
    r.file.valueOf = [](int, int rec) { return rec == 0 ? 0.0f : 100.0f; };
    const std::vector<ChartPoint> curve =
        r.model.HistoryCurve(0, r.file.GetStartTime(), r.file.GetEndTime());
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0], (ChartPoint{300, 300 - 40}));  // q = 200 / 5, at midnight: the top
    EXPECT_NEAR(Distance(curve[1], r.model.Disc()), 200.0, 1.0);
    const std::vector<RoundText> labels = r.model.RingLabels(0.0f, 100.0f, 0.0);
    ASSERT_EQ(labels.size(), 5u);
    const char* texts[] = {"0.00", "25.00", "50.00", "75.00", "100.00"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(labels[i].text, texts[i]);
        EXPECT_EQ(labels[i].at, (ChartPoint{300 + 40 * i, 300}));
        EXPECT_EQ(labels[i].escapement, 450);
    }
    EXPECT_EQ(r.model.RingRadii(1), (std::vector<int>{160, 120, 80, 40}));
}

// The window's ends need not fall on samples: the curve takes those within them, ends
// included, and leaves out one that cannot be read.
TEST_F(BerlinTime, WindowsTakeTheSamplesWithinTheirEnds) {
    Round r(100, 60, kDstMidnight, 2, 4);  // q = 40: percent p lies 40 + 1.6 p from the centre
    r.file.valueOf = [](int, int rec) { return static_cast<float>(rec); };
    const int64_t start = r.file.GetStartTime();
    std::vector<ChartPoint> curve = r.model.HistoryCurve(0, start + 125, start + 600);
    ASSERT_EQ(curve.size(), 8u) << "records 3 to 10";
    EXPECT_NEAR(Distance(curve.front(), r.model.Disc()), 44.0, 1.0);
    EXPECT_NEAR(Distance(curve.back(), r.model.Disc()), 56.0, 1.0);
    r.file.missing.insert(5);
    EXPECT_EQ(r.model.HistoryCurve(0, start + 125, start + 600).size(), 7u);
    EXPECT_TRUE(r.model.HistoryCurve(0, start + 61, start + 119).empty()) << "between samples";

    // A live file started at 09:00:30, newest record 10:30:30: the turn from 08:00 reads the
    // samples from 09:01 on.
    Round live(91, 60, kDstDayUtc + 7 * 3600 + 30, 0, 4);
    EXPECT_EQ(live.model.RealtimeCurve(0).size(), 90u);
}

TEST_F(BerlinTime, RealtimeTurnFromTheHourBaseToTheNewestRecord) {
    // Records every minute from 08:00 to 10:30 local time.
    Round r(151, 60, kDstDayUtc + 6 * 3600, 0, 3);
    ASSERT_EQ(r.file.GetEndTime(), kTenThirty);
    const std::vector<RoundText> hours = r.model.HourNumbers(230, r.model.HourBase(kTenThirty));
    EXPECT_EQ(hours.front().text, "8");
    EXPECT_EQ(hours.back().text, "15");
    const std::vector<ChartPoint> curve = r.model.RealtimeCurve(0);
    EXPECT_EQ(curve.size(), 151u);  // the newest record included
    const std::vector<RoundText> percents = r.model.PercentLabels();
    ASSERT_EQ(percents.size(), 4u);
    EXPECT_EQ(percents[1].text, "33.33");
    EXPECT_EQ(percents[2].text, "66.67");
    EXPECT_EQ(percents[3].text, "100.00");
}

TEST(RoundChartGuards, NoRingsNoIntervalNoRadiusDivideByNothing) {
    Round noRings(10, 60, 1700000000, 2, 0);
    EXPECT_EQ(noRings.model.RingLabels(0.0f, 100.0f, 0.0).size(), 1u);
    EXPECT_EQ(noRings.model.PercentLabels().at(0).text, "0.00");
    EXPECT_TRUE(noRings.model.RingRadii(1).empty());
    Round noInterval(10, 0, 1700000000, 2, 4);
    EXPECT_TRUE(noInterval.model.HistoryCurve(0, 1700000000, 1700000600).empty());
    EXPECT_TRUE(noInterval.model.RealtimeCurve(0).empty());
    Round overTurn(10, 9 * 3600, 1700000000, 0, 4);  // longer than an 8-hour turn
    EXPECT_TRUE(overTurn.model.HistoryCurve(0, 1700000000, 1700100000).empty());
    Round flat(10, 60, 1700000000, 2, 4);
    flat.model.SetDisc({0, 0, 0});
    EXPECT_TRUE(flat.model.RealtimeCurve(0).empty());
    EXPECT_TRUE(flat.model.HistoryCurve(0, 1700000000, 1700000600).empty());
}

TEST(RoundChartPages, PagesOfFourVisibleChannels) {
    FakeSource nine(9, 1, 1);
    CChannelGroups pages(&nine, 4);
    EXPECT_EQ(pages.Count(), 3);
    EXPECT_EQ(pages.Channels(2), (std::vector<int>{8}));
    FakeSource eight(8, 1, 1);
    EXPECT_EQ(CChannelGroups(&eight, 4).Channels(1).size(), 4u);
    FakeSource five(5, 1, 1);
    five.channels[2].state = 2;
    EXPECT_EQ(CChannelGroups(&five, 4).Channels(0), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(CRoundChartModel::Hours(0), 8);
    EXPECT_EQ(CRoundChartModel::Hours(1), 12);
    EXPECT_EQ(CRoundChartModel::Hours(7), 24);
}

TEST(RoundChartFit, DiscsOfScreenAndPage) {
    const RoundDisc h = CRoundChartModel::FitHistory(800, 600, 4, 4);
    EXPECT_EQ(h.cx, (800 - 100 - 4) / 2);
    EXPECT_EQ(h.cy, 298);
    EXPECT_EQ(h.radius, (596 - 59) / 2);
    const RoundDisc p = CRoundChartModel::FitPage(7016, 4961);
    EXPECT_EQ(p.radius, (12 * 4961 / 13) / 2);
}

}  // namespace
