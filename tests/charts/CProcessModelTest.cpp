// The process chart's arithmetic: geometry, columns and times, curves, cursor and read-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "FakeSource.h"
#include "charts/CProcessModel.h"

namespace {

constexpr int64_t kStart = 1700000000;

// 101 records at 60 s: 100 'C for ten records, then 121 'C.
struct ProcessFixture : ::testing::Test {
    ProcessFixture() : file(1, 101, 60, kStart) {
        file.channels[0].low = 0;
        file.channels[0].high = 200;
        file.valueOf = [](int, int r) { return r < 10 ? 100.0f : 121.0f; };
        model.SetTimeRange(kStart, file.GetEndTime());
        model.SetParams(121, 10, 100);
        model.SetChannel(0);
        model.SetFRange(0, 100);
        model.SetFile(&file);
    }
    FakeSource file;
    CProcessModel model;
};

TEST(CProcessModelGeometry, ScreenMarginsAndPrintProportions) {
    const ProcessGeometry s = CProcessModel::ScreenGeometry({1, 1, 811, 611});
    EXPECT_EQ(s.x0, 101);
    EXPECT_EQ(s.y0, 563);
    EXPECT_EQ(s.wp, 700);
    EXPECT_EQ(s.hp, 563 - 21);
    EXPECT_EQ(s.xT, 51);
    const ProcessGeometry p = CProcessModel::PrintGeometry({0, 0, 6000, 4000});
    EXPECT_EQ(p.x0, 600);
    EXPECT_EQ(p.y0, 3800);
    EXPECT_EQ(p.plotTop, 150);
    EXPECT_EQ(p.wp, 5390);
    EXPECT_EQ(p.xT, 300);
    EXPECT_EQ(p.tick, 40);
    EXPECT_EQ(p.fontHeight, 60);
    EXPECT_FALSE(CProcessModel::ScreenGeometry({0, 0, 100, 60}).Drawable());
}

TEST_F(ProcessFixture, ColumnsAndTimesMapBothWays) {
    // 6001 s over 600 columns: ten seconds a column, times on the record grid.
    struct {
        int x;
        int64_t t;
    } const columns[] = {{0, kStart},          {5, kStart + 0},          {6, kStart + 60},
                         {300, kStart + 3000}, {599, file.GetEndTime()}, {600, file.GetEndTime()}};
    for (const auto& c : columns)
        EXPECT_EQ(model.PixelToTime(c.x, 600), c.t) << "column " << c.x;
    EXPECT_EQ(model.PixelToTime(7, 0), kStart);
    EXPECT_EQ(model.TimeToPixel(kStart - 100, 600), 0);
    EXPECT_EQ(model.TimeToPixel(kStart + 3000, 600), 300);
    EXPECT_EQ(model.TimeToPixel(file.GetEndTime() + 100, 600), 599);
}

TEST_F(ProcessFixture, CurvesSitAtTheirValuesAndFAgreesWithTheRecords) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});  // Wp 600
    ASSERT_EQ(g.wp, 600);
    const std::vector<ChartPoint> t = model.TemperatureCurve(g);
    ASSERT_EQ(t.size(), 601u);
    EXPECT_EQ(t[0], (ChartPoint{g.x0, g.y0 - g.hp / 2}));  // 100 of 0..200
    const std::vector<ChartPoint> f = model.FCurve(g);
    ASSERT_EQ(f.size(), 601u);
    EXPECT_EQ(f[0].y, g.y0);  // 100 'C is the threshold
    // Column 120 is record 20: eleven records at Td, F 11.
    EXPECT_EQ(model.PixelToTime(120, 600), kStart + 1200);
    EXPECT_EQ(f[120].y, g.y0 - static_cast<int>(11.0f * g.hp / 100.0f));
    // Curve, read-out and list agree at every record time.
    for (long k : {0L, 9L, 10L, 55L, 100L}) {
        const CSterRun::Record& r = model.Run().Records()[static_cast<size_t>(k)];
        EXPECT_FLOAT_EQ(model.Run().FAt(r.time), r.f);
        ASSERT_TRUE(model.PressAt(g.x0 + model.TimeToPixel(r.time, g.wp), g.y0 - 1, g));
        EXPECT_EQ(model.CursorTime(), r.time);
        EXPECT_FLOAT_EQ(model.Readout(*model.CursorColumn(g), g).f, r.f) << k;
    }
    // F above its range runs along the top; an empty range along the time axis.
    model.SetFRange(0, 10);
    EXPECT_EQ(model.FCurve(g).back().y, g.y0 - g.hp);
    model.SetFRange(5, 5);
    EXPECT_EQ(model.FCurve(g).back().y, g.y0);
}

TEST_F(ProcessFixture, NothingIsDrawnWithoutAWindowOrAPlot) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    model.SetTimeRange(kStart, kStart);
    EXPECT_TRUE(model.TemperatureCurve(g).empty());
    EXPECT_TRUE(model.FCurve(g).empty());
    model.SetTimeRange(kStart, file.GetEndTime());
    const ProcessGeometry flat = CProcessModel::ScreenGeometry({0, 0, 700, 68});  // Hp 0
    EXPECT_TRUE(model.FCurve(flat).empty());
    EXPECT_TRUE(model.Axes(flat).arrows.empty());
    EXPECT_FALSE(model.PressAt(flat.x0 + 5, flat.y0 - 1, flat));
}

TEST_F(ProcessFixture, PressesInsideThePlotMoveTheCursorAndTheBoxStaysInside) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    EXPECT_FALSE(model.CursorColumn(g));
    EXPECT_FALSE(model.PressAt(g.x0 - 1, g.y0 - 10, g));  // left of the plot
    EXPECT_FALSE(model.PressAt(g.x0 + 10, g.y0, g));      // on the time axis
    EXPECT_EQ(model.CursorTime(), 0);
    ASSERT_TRUE(model.PressAt(g.x0, g.y0 - 10, g));  // first column
    EXPECT_EQ(model.CursorTime(), kStart);
    EXPECT_EQ(*model.CursorColumn(g), g.x0);
    ProcessReadout r = model.Readout(g.x0, g);
    EXPECT_EQ(r.box, (ChartRect{g.x0 + 10, g.y0 - g.hp, g.x0 + 170, g.y0 - g.hp + 54}));
    EXPECT_EQ(r.time, "2023-11-14 22:13:20");
    ASSERT_TRUE(r.value);
    EXPECT_FLOAT_EQ(*r.value, 100.0f);
    EXPECT_FLOAT_EQ(r.f, 0.0f);
    ASSERT_TRUE(model.PressAt(g.x0 + g.wp - 1, g.y0 - 10, g));
    r = model.Readout(*model.CursorColumn(g), g);
    EXPECT_EQ(r.box.right, g.x0 + g.wp);
    EXPECT_FLOAT_EQ(r.f, 91.0f);
}

// A press puts the cursor line on the pressed column, whether records are more than two to a
// column (whatever fraction of a column their times leave) or eleven columns to a record; the
// read-out is the record that column shows.
TEST(CProcessModelCursor, APressPutsTheCursorOnThePressedColumn) {
    struct Case {
        const char* name;
        int records;
        int interval;
        int wp;
    } const cases[] = {
        {"a record a second, more than two to a column", 2501, 1, 600},
        {"100 records at 10 s, about eleven columns to a record", 100, 10, 1086},
    };
    for (const Case& c : cases) {
        FakeSource file(1, c.records, c.interval, kStart);
        CProcessModel model;
        model.SetTimeRange(kStart, file.GetEndTime());
        model.SetFile(&file);
        const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, c.wp + 111, 621});
        ASSERT_EQ(g.wp, c.wp) << c.name;
        int elsewhere = 0;
        for (int x = 0; x < g.wp; ++x) {
            ASSERT_TRUE(model.PressAt(g.x0 + x, g.y0 - 10, g));
            elsewhere += model.CursorColumn(g) == g.x0 + x ? 0 : 1;
        }
        EXPECT_EQ(elsewhere, 0) << c.name << ": columns whose cursor stands elsewhere";
    }
}

// After the plot changes its width, the cursor stands on the first column that shows its
// record, never on one that shows the record before. With the width unchanged and a new time
// range it moves with its record: it stays on the pressed column only while that shows it.
TEST(CProcessModelCursor, TheCursorStandsWhereItsRecordBegins) {
    FakeSource file(1, 100, 10, kStart);
    const ProcessGeometry wide = CProcessModel::ScreenGeometry({1, 1, 1197, 621});
    const ProcessGeometry narrow = CProcessModel::ScreenGeometry({1, 1, 811, 621});
    struct Case {
        const char* name;
        const ProcessGeometry& after;
        int64_t start;  // of the time range after the press
        int64_t end;
    } const cases[] = {
        {"a narrower plot", narrow, kStart, file.GetEndTime()},
        {"the same width over a later time range", wide, kStart + 200, file.GetEndTime()},
        {"the same width over a longer time range", wide, kStart - 300, file.GetEndTime()},
    };
    for (const Case& c : cases) {
        CProcessModel model;
        model.SetTimeRange(kStart, file.GetEndTime());
        model.SetFile(&file);
        int elsewhere = 0;
        int shown = 0;
        for (int x = 0; x < wide.wp; ++x) {
            model.SetTimeRange(kStart, file.GetEndTime());
            ASSERT_TRUE(model.PressAt(wide.x0 + x, wide.y0 - 10, wide)) << c.name;
            model.SetTimeRange(c.start, c.end);
            const std::optional<int> at = model.CursorColumn(c.after);
            if (!at) {
                EXPECT_LT(model.CursorTime(), c.start) << c.name << ": a cursor in the range";
                continue;
            }
            ++shown;
            const int column = *at - c.after.x0;
            const bool first =
                column == 0 || model.PixelToTime(column - 1, c.after.wp) < model.CursorTime();
            const bool pressed = c.after.wp == wide.wp && column == x;
            elsewhere +=
                model.PixelToTime(column, c.after.wp) == model.CursorTime() && (first || pressed)
                    ? 0
                    : 1;
        }
        EXPECT_GT(shown, wide.wp / 2) << c.name;
        EXPECT_EQ(elsewhere, 0) << c.name << ": cursors away from where their record begins";
    }
}

// F ranges near the float limits: the scaling overflows no single-precision product, and
// every row stays within the trend curves' reach beyond the plot.
TEST_F(ProcessFixture, FRangesNearTheFloatLimitsKeepTheirRows) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    struct {
        const char* name;
        float low;
        float high;
        int top;  // the highest and lowest row of the curve
        int bottom;
    } const cases[] = {
        {"low near the float minimum: F at the top", -2.55e38f, 100.0f, g.y0 - g.hp,
         g.y0 - g.hp + 1},
        {"a range over all floats: F in the middle", -3.4e38f, 3.4e38f, g.y0 - g.hp / 2 - 1,
         g.y0 - g.hp / 2 + 1},
        {"low far above F: half a plot below it", 1e38f, 3e38f, g.y0 + g.hp / 2 - 1,
         g.y0 + g.hp / 2 + 1},
    };
    for (const auto& c : cases) {
        model.SetFRange(c.low, c.high);
        const std::vector<ChartPoint> f = model.FCurve(g);
        ASSERT_EQ(f.size(), 601u) << c.name;
        const auto [lowest, highest] = std::minmax_element(
            f.begin(), f.end(), [](ChartPoint a, ChartPoint b) { return a.y < b.y; });
        EXPECT_GE(lowest->y, c.top) << c.name;
        EXPECT_LE(highest->y, c.bottom) << c.name;
    }
}

// The axis numbers are computed in double: a range near the float limits labels its axis
// with finite numbers in order, short enough for the room beside the axis, all in one form;
// ordinary ranges keep "%.2f". The row whose value is zero reads 0 whatever the limits' rounding
// to floats leaves of it; a row merely near zero keeps its sign.
TEST_F(ProcessFixture, AxisNumbersNearTheFloatLimitsStayFiniteAndShort) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    struct {
        const char* name;
        float low;
        float high;
        const char* first;  // labels 0, 1 and 5
        const char* second;
        const char* middle;
        int zero = -1;  // the label of the zero row
    } const cases[] = {
        {"across all floats", -3e38f, 3e38f, "-3.00E+38", "-2.40E+38", "0.00E+00"},
        {"up to the float maximum", 0.0f, 3.4e38f, "0.00E+00", "3.40E+37", "1.70E+38"},
        {"up to the largest float itself", 0.0f, FLT_MAX, "0.00E+00", "3.40E+37", "1.70E+38"},
        {"an ordinary range", -50.0f, 950.0f, "-50.00", "50.00", "450.00"},
        {"the longest plain number", -9999999.0f, 0.0f, "-9999999.00", "-8999999.10",
         "-4999999.50"},
        {"one digit more takes the exponent", -99999999.0f, 0.0f, "-1.00E+08", "-9.00E+07",
         "-5.00E+07"},
        {"-0.3 .. 0.7: the zero row reads 0.00", -0.3f, 0.7f, "-0.30", "-0.20", "0.20", 3},
        {"-3e10 .. 7e10: the zero row reads 0.00E+00", -3e10f, 7e10f, "-3.00E+10", "-2.00E+10",
         "2.00E+10", 3},
        {"-0.004 .. 0.996: the bottom row, -0.004, keeps its sign", -0.004f, 0.996f, "-0.00",
         "0.10", "0.50"},
        {"1 .. 1e7: the lowest row, 1, is no zero row", 1.0f, 1e7f, "1.00", "1000000.90",
         "5000000.50"},
        {"-100000.1 .. 899999.9: the second row, -0.10, is no zero row", -100000.1f, 899999.9f,
         "-100000.10", "-0.10", "399999.89"},
        // Rows a few float steps of the limits off zero: what was typed puts no zero on them.
        {"-9999995 .. 10000005: the middle row, 5, is no zero row", -9999995, 10000005,
         "-9999995.00", "-7999995.00", "5.00"},
        {"-1000000.25 .. 999999.75: the middle row, -0.25, is no zero row", -1000000.25f,
         999999.75f, "-1000000.25", "-800000.25", "-0.25"},
        {"-100000.05 .. 899999.95: the second row, -0.05, is no zero row", -100000.05f, 899999.95f,
         "-100000.05", "-0.05", "399999.95"},
        {"-50000.01 .. 49999.99: the middle row, -0.01, is no zero row", -50000.01f, 49999.99f,
         "-50000.01", "-40000.01", "-0.01"},
        {"-200000.1 .. 199999.9: the middle row, -0.09, is no zero row", -200000.1f, 199999.9f,
         "-200000.09", "-160000.09", "-0.09"},
        {"-9999999 .. 10000001: the middle row, 1, is no zero row", -9999999, 10000001,
         "-9999999.00", "-7999999.00", "1.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetFRange(c.low, c.high);
        file.channels[0].low = c.low;
        file.channels[0].high = c.high;
        const ProcessAxes a = model.Axes(g);
        ASSERT_EQ(a.texts.size(), 31u);
        double previous[2] = {-INFINITY, -INFINITY};
        for (int i = 0; i < 10; ++i) {
            for (int axis = 0; axis < 2; ++axis) {
                const ProcessText& t = a.texts[10 + 2 * i + axis];
                EXPECT_TRUE(t.number);
                EXPECT_LE(t.text.size(), 11u) << t.text;
                const double v = std::strtod(t.text.c_str(), nullptr);
                EXPECT_TRUE(std::isfinite(v)) << t.text;
                EXPECT_GT(v, previous[axis]) << t.text;
                previous[axis] = v;
            }
        }
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_EQ(a.texts[10 + axis].text, c.first);
            EXPECT_EQ(a.texts[12 + axis].text, c.second);
            EXPECT_EQ(a.texts[20 + axis].text, c.middle);
            if (c.zero >= 0) {
                const bool exponents = std::string(c.first).find('E') != std::string::npos;
                EXPECT_EQ(a.texts[10 + 2 * c.zero + axis].text, exponents ? "0.00E+00" : "0.00");
            }
        }
    }
}

TEST_F(ProcessFixture, UnreadableRecordsLeaveGapsAndTheSumGoesOn) {
    file.missing = {20, 21, 22};
    model.SetFile(&file);
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    EXPECT_LT(model.TemperatureCurve(g).size(), 601u);
    model.PressAt(g.x0 + model.TimeToPixel(kStart + 22 * 60, g.wp), g.y0 - 1, g);
    const ProcessReadout r = model.Readout(*model.CursorColumn(g), g);
    EXPECT_FALSE(r.value);
    EXPECT_FLOAT_EQ(r.f, 10.0f);
}

TEST_F(ProcessFixture, CursorMovesAndRepaintsReadNoRecordAgain) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    model.TemperatureCurve(g);
    const long reads = file.reads;
    EXPECT_EQ(reads, 101);
    model.FCurve(g);
    for (int x = 0; x < 50; ++x) {
        model.PressAt(g.x0 + x * 7, g.y0 - 1, g);
        model.Readout(*model.CursorColumn(g), g);
    }
    EXPECT_EQ(file.reads, reads);
    model.SetParams(121, 12, 100);
    model.FCurve(g);
    EXPECT_EQ(file.reads, 2 * reads);
}

TEST_F(ProcessFixture, AxesCarryTenLabelsOnEachAxisAndTheUnit) {
    const ProcessGeometry g = CProcessModel::ScreenGeometry({1, 1, 711, 621});
    const ProcessAxes a = model.Axes(g);
    ASSERT_EQ(a.texts.size(), 31u);
    EXPECT_EQ(a.texts[0].text, "2023-11-14\n22:13:20");
    EXPECT_EQ(a.texts[10].text, "0.00");   // F low
    EXPECT_EQ(a.texts[11].text, "0.00");   // range low
    EXPECT_EQ(a.texts[28].text, "90.00");  // F label 9
    EXPECT_EQ(a.texts[29].text, "180.00");
    EXPECT_EQ(a.texts[30].text, "'C");
    EXPECT_EQ(a.grid.size(), 18u);
    EXPECT_EQ(a.arrows[0].tip[0], (ChartPoint{g.area.right - 10, g.y0}));
    // sin(pi) is not quite 0, and the corner's offset is truncated towards 0.
    EXPECT_EQ(a.arrows[0].tip[1], (ChartPoint{g.area.right - 20, g.y0 - 4}));
}

}  // namespace
