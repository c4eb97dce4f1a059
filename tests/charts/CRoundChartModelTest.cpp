#include "charts/CRoundChartModel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "FakeSource.h"
#include "ZoneScope.h"
#include "charts/CChannelGroups.h"

namespace {

// Local times of a zone with daylight saving: 2024-03-31 has 23 hours there.
class BerlinTime : public testing::Test {
    CZoneScope m_zone{zones::kBerlin};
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

TEST_F(BerlinTime, RevolutionsStartAtTheirStartHourOfTheLocalDay) {
    Round r(10, 60, kTenThirty - 540, 0, 4);
    EXPECT_EQ(r.model.HourBase(kTenThirty), 8);
    const CRoundChartModel::Turn turn = r.model.TurnHolding(kTenThirty);
    ASSERT_TRUE(turn.valid);
    EXPECT_EQ(turn.start, kDstDayUtc + 6 * 3600);  // 08:00 CEST
    EXPECT_EQ(turn.next - turn.start, 8 * 3600);
    // The first turn of the day holds the clock change: 01:59 is followed by 03:00.
    const CRoundChartModel::Turn first = r.model.TurnHolding(kDstMidnight + 3600);
    EXPECT_EQ(first.start, kDstMidnight);
    EXPECT_EQ(first.next - first.start, 7 * 3600);
}

TEST_F(BerlinTime, ThreeDayWindowDrawsThreeTwentyFourHourTurnsOnOneDisc) {
    // Three days at 10 minutes from the midnight before the daylight-saving day.
    Round r(3 * 144, 600, kDstMidnight - 86400, 2, 4);
    const int64_t start = r.file.GetStartTime();
    const int64_t end = r.file.GetEndTime();
    const std::vector<ChartPoint> curve = r.model.HistoryCurve(0, start, end);
    EXPECT_EQ(curve.size(), 3u * 144);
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

// The ring values step from the range's low end on the hub to its high end on the outer
// circle; the ring whose value is zero reads 0.00 whatever the steps in floats leave of it, a
// ring merely near zero keeps its sign.
TEST(RoundChartRings, ValuesStepFromTheLowEndAndTheZeroRingReadsZero) {
    struct Case {
        const char* name;
        float low;
        float high;
        int rings;
        std::vector<std::string> texts;  // hub first
    };
    const Case cases[] = {
        {"0 .. 100 in 4", 0, 100, 4, {"0.00", "25.00", "50.00", "75.00", "100.00"}},
        {"-20 .. 150 in 17: zero on the third ring",
         -20,
         150,
         17,
         {"-20.00", "-10.00", "0.00", "10.00", "20.00", "30.00", "40.00", "50.00", "60.00", "70.00",
          "80.00", "90.00", "100.00", "110.00", "120.00", "130.00", "140.00", "150.00"}},
        {"-3.3 .. 6.6 in 9: the zero ring reads 0.00",
         -3.3f,
         6.6f,
         9,
         {"-3.30", "-2.20", "-1.10", "0.00", "1.10", "2.20", "3.30", "4.40", "5.50", "6.60"}},
        {"-0.3 .. 0.7 in 5: no zero ring",
         -0.3f,
         0.7f,
         5,
         {"-0.30", "-0.10", "0.10", "0.30", "0.50", "0.70"}},
        {"-0.004 .. 0.996 in 4: the hub, -0.004, keeps its sign",
         -0.004f,
         0.996f,
         4,
         {"-0.00", "0.25", "0.50", "0.75", "1.00"}},
        {"1 .. 1e7 in 4: the hub, 1, is no zero ring",
         1,
         1e7f,
         4,
         {"1.00", "2500000.75", "5000000.50", "7500000.00", "10000000.00"}},
        // Rings a few float steps of the limits off zero: what was typed puts no zero on them.
        {"-9999995 .. 10000005 in 4: the ring of 5 is no zero ring",
         -9999995,
         10000005,
         4,
         {"-9999995.00", "-4999995.00", "5.00", "5000005.00", "10000005.00"}},
        {"-1000000.25 .. 999999.75 in 4: the ring of -0.25 is no zero ring",
         -1000000.25f,
         999999.75f,
         4,
         {"-1000000.25", "-500000.25", "-0.25", "499999.75", "999999.75"}},
        {"-100000.05 .. 899999.95 in 10: the ring of -0.05 is no zero ring",
         -100000.05f,
         899999.95f,
         10,
         {"-100000.05", "-0.05", "99999.95", "199999.95", "299999.94", "399999.94", "499999.94",
          "599999.94", "699999.94", "799999.94", "899999.94"}},
        {"-50000.01 .. 49999.99 in 4: the ring of -0.01 is no zero ring",
         -50000.01f,
         49999.99f,
         4,
         {"-50000.01", "-25000.01", "-0.01", "24999.99", "49999.99"}},
        {"-200000.1 .. 199999.9 in 4: the ring of -0.09 is no zero ring",
         -200000.1f,
         199999.9f,
         4,
         {"-200000.09", "-100000.09", "-0.09", "99999.91", "199999.91"}},
        {"-9999999 .. 10000001 in 4: the ring of 1 is no zero ring",
         -9999999,
         10000001,
         4,
         {"-9999999.00", "-4999999.00", "1.00", "5000001.00", "10000001.00"}},
        {"0 .. the largest float in 4: every ring reads its value",
         0,
         FLT_MAX,
         4,
         {"0.00", "85070586659632214952926045871129231360.00",
          "170141173319264429905852091742258462720.00",
          "255211754908294243945860531626574872576.00",
          "340282346638528859811704183484516925440.00"}},
        // The rings step in floats: past the float range they step to infinity, and the hub,
        // the low end plus zero infinite steps, is no number.
        {"-3e38 .. 3e38 in 10: rings beyond the float range read infinite",
         -3e38f,
         3e38f,
         10,
         {"-nan", "inf", "inf", "inf", "inf", "inf", "inf", "inf", "inf", "inf", "inf"}},
    };
    for (const Case& c : cases) {
        Round r(2, 60, kDstMidnight, 2, c.rings);
        std::vector<std::string> texts;
        for (const RoundText& t : r.model.RingLabels(c.low, c.high, 0.0))
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.name;
    }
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

    // A live file started at 09:00:30, newest record 10:30:30: the turn from 08:00 draws every
    // record, each at its own clock time.
    Round live(91, 60, kDstDayUtc + 7 * 3600 + 30, 0, 4);
    const std::vector<ChartPoint> first = live.model.RealtimeCurve(0);
    EXPECT_EQ(first.size(), 91u);
    // Started at 07:59:30: its first record belongs to the turn before 08:00.
    Round early(152, 60, kDstDayUtc + 6 * 3600 - 30, 0, 4);
    EXPECT_EQ(early.model.RealtimeCurve(0).size(), 151u);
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

// Where a sample of a constant 50 % (radius 120 on the test disc) stands when its angle is
// its local clock time within a revolution of `hours`.
ChartPoint AtClock(int64_t t, int hours) {
    const time_t tt = static_cast<time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    const int clock = (tm.tm_hour % hours) * 3600 + tm.tm_min * 60 + tm.tm_sec;
    const double a =
        CRoundChartModel::kQuarterTurn - clock * (CRoundChartModel::kTurn / (hours * 3600.0));
    return {static_cast<int>(300 + 120 * std::cos(a)), static_cast<int>(300 - 120 * std::sin(a))};
}

// Every record of the file, in order, at its own clock time.
void ExpectEveryRecordAtItsClockTime(const std::vector<ChartPoint>& curve, const FakeSource& file,
                                     int hours, const char* name) {
    ASSERT_EQ(curve.size(), static_cast<size_t>(file.records)) << name;
    int off = 0;
    for (int m = 0; m < file.records; ++m) {
        const ChartPoint want = AtClock(file.GetStartTime() + int64_t{m} * file.interval, hours);
        off += std::hypot(curve[m].x - want.x, curve[m].y - want.y) > 1.5 ? 1 : 0;
    }
    EXPECT_EQ(off, 0) << name << ": records away from their clock time";
}

// Both round charts on the clock-change days: every revolution starts at its start hour of
// its own calendar day and runs to the next one's, 23 or 25 hours of records on a day, and
// every record stands at its local clock time, so 12:00 lies under the "12" of the rim. The
// repeated hour of the autumn change is drawn over the first one.
TEST(RoundChartClockChanges, EveryRecordAtItsLocalClockTime) {
    struct Case {
        const char* name;
        const char* zone;
        int month;
        int day;
        int revolution;  // 0 eight hours, 2 twenty-four
        int dayHours;
        int interval = 60;
        int fromMidnight = 0;  // seconds to the first record
    } const cases[] = {
        {"Berlin autumn, hourly from 00:30, between the spokes", zones::kBerlin, 10, 27, 0, 25,
         3600, 1800},
        {"Berlin autumn, a day a turn", zones::kBerlin, 10, 27, 2, 25},
        {"Berlin autumn, eight-hour turns", zones::kBerlin, 10, 27, 0, 25},
        {"Berlin spring, a day a turn", zones::kBerlin, 3, 31, 2, 23},
        {"Berlin spring, eight-hour turns", zones::kBerlin, 3, 31, 0, 23},
        {"Adelaide falls back, a day a turn", zones::kAdelaide, 4, 7, 2, 25},
        {"Adelaide falls back, eight-hour turns", zones::kAdelaide, 4, 7, 0, 25},
        {"Adelaide jumps, a day a turn", zones::kAdelaide, 10, 6, 2, 23},
        {"Adelaide jumps, eight-hour turns", zones::kAdelaide, 10, 6, 0, 23},
    };
    for (const Case& c : cases) {
        CZoneScope zone(c.zone);
        const int hours = CRoundChartModel::Hours(c.revolution);
        const int64_t midnight = zones::LocalTime(2024, c.month, c.day);
        ASSERT_EQ(zones::LocalTime(2024, c.month, c.day + 1) - midnight, c.dayHours * 3600);
        const int64_t noon = zones::LocalTime(2024, c.month, c.day, 12);

        // History: the whole day.
        const int64_t first = midnight + c.fromMidnight;
        Round day(c.dayHours * 3600 / c.interval, c.interval, first, c.revolution, 4);
        day.file.valueOf = [](int, int) { return 50.0f; };
        const CRoundChartModel::Turn firstTurn = day.model.TurnHolding(midnight);
        EXPECT_EQ(firstTurn.start, midnight) << c.name;
        EXPECT_EQ(firstTurn.next - firstTurn.start, (hours + c.dayHours - 24) * 3600) << c.name;
        const std::vector<ChartPoint> curve =
            day.model.HistoryCurve(0, day.file.GetStartTime(), day.file.GetEndTime());
        ExpectEveryRecordAtItsClockTime(curve, day.file, hours, c.name);
        if (curve.size() == static_cast<size_t>(day.file.records) &&
            (noon - first) % c.interval == 0) {
            const ChartPoint atNoon = curve[static_cast<size_t>((noon - first) / c.interval)];
            EXPECT_LE(std::abs(atNoon.x - 300), 1) << c.name << ": 12:00 straight below";
            EXPECT_LE(std::abs(atNoon.y - 420), 1) << c.name;
        }

        // Real time: the newest record at 06:00, in the turn that holds the change.
        const int64_t six = zones::LocalTime(2024, c.month, c.day, 6);
        Round live(static_cast<int>((six - first) / c.interval) + 1, c.interval, first,
                   c.revolution, 4);
        live.file.valueOf = [](int, int) { return 50.0f; };
        ExpectEveryRecordAtItsClockTime(live.model.RealtimeCurve(0), live.file, hours, c.name);
    }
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
