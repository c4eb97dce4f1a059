#include "charts/CTrendPrintLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "FakeSource.h"
#include "ZoneScope.h"
#include "charts/ValueText.h"

namespace {

// A4 landscape at 600 dpi: 7016 x 4961 printer pixels, 297 mm wide.
constexpr ChartRect kA4{0, 0, 7016, 4961};
constexpr double kMm = 7016.0 / 297.0;

// 7000 pixels wide: a plot of 6300 columns, ten time divisions of 630.
constexpr ChartRect kEven{0, 0, 7000, 4961};

// The screen chart of the model tests (plot 399 x 200, five value steps) over 12 channels.
struct Printed {
    explicit Printed(int channels = 12, int records = 100, int64_t start = 1700000000)
        : file(channels, records, 10, start) {
        file.display.yGrids = 5;
        file.display.yMode = 1;
        model.SetFile(&file);
        model.ApplyFileDisplay();
        model.Resize(451, 236);
    }
    FakeSource file;
    CCurveModel model;
};

TEST(TrendPrintLayout, A4LandscapeAt600DpiWithTwelveChannelsHasThreeLegendRows) {
    Printed p;
    CTrendPrintLayout page(p.model, kA4, kMm);
    EXPECT_EQ(page.Rows(), 3);
    EXPECT_EQ(page.U40(), 175);
    EXPECT_EQ(page.U30(), 233);
    EXPECT_EQ(page.U20(), 350);
    EXPECT_EQ(page.Chart(), (ChartRect{350, 0, 7016, 4961 - 3 * 118}));
    EXPECT_EQ(page.Legend(), (ChartRect{0, 4607 + 23, 7016, 4961 - 23}));
    EXPECT_EQ(page.PlotLeft(), 700);
    EXPECT_EQ(page.PlotHeight(), 4607 - 233);
    EXPECT_EQ(page.GridSpacing(), 40 * 4374 / 200);
    EXPECT_EQ(page.RowHeight(), 308 / 3);
    const std::vector<PrintLegendCell> cells = page.LegendCells();
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells[8].cell.top, page.Header().top + 2 * page.RowHeight());  // channel 9
    EXPECT_EQ(cells[8].cell.left, page.Header().left);
    EXPECT_GT(cells[0].swatch.Width(), 0);
    EXPECT_GT(cells[0].swatch.Height(), 0);
    EXPECT_EQ(page.CurvePoints(0).size(), static_cast<size_t>(page.PlotWidth()));
}

TEST(TrendPrintLayout, GridLinesRunFromOneSpacingAboveTheTopDownToOneAboveTheBottom) {
    struct Case {
        const char* name;
        int shown;
        int spacing;
        int last;
    };
    // The screen's 40-pixel spacing on a plot of 200 scaled to the page's plot height.
    const Case cases[] = {
        {"twelve channels: plot 4374, the bound 3500 falls between lines", 12, 874, 3496},
        {"no channel: plot 4610, a line exactly on the bound 4610 - 922", 0, 922, 3688},
    };
    for (const Case& c : cases) {
        Printed p;
        for (size_t ch = static_cast<size_t>(c.shown); ch < p.file.channels.size(); ++ch)
            p.file.channels[ch].state = 0;
        const CTrendPrintLayout page(p.model, kA4, kMm);
        ASSERT_EQ(page.GridSpacing(), c.spacing) << c.name;
        std::vector<int> rows;
        for (int y = -c.spacing; y <= c.last; y += c.spacing)
            rows.push_back(y);
        EXPECT_EQ(page.GridRows(), rows) << c.name;
    }
}

TEST(TrendPrintLayout, ValueTicksStayBesideThePlotFromItsTopDownToTheAxisLine) {
    struct Case {
        const char* name;
        int pan;  // screen rows the grid is moved down
    };
    const Case cases[] = {
        {"grid on the top edge: the row above and the two below the axis go", 0},
        {"grid moved down half a spacing: the row above it would label the top margin", 20},
    };
    for (const Case& c : cases) {
        Printed p;
        p.model.Scale().Pan(c.pan);
        const CTrendPrintLayout page(p.model, kA4, kMm);
        const std::vector<PrintValueTick> ticks = page.ValueTicks();
        ASSERT_FALSE(ticks.empty()) << c.name;
        const int half = page.U40() * 3 / 10;  // of a label's height
        for (const PrintValueTick& t : ticks) {
            EXPECT_GE(t.y, page.Plot().top - half) << c.name << ": " << t.text;
            EXPECT_LE(t.y, page.AxisLine() + half) << c.name << ": " << t.text;
        }
        EXPECT_LE(ticks.front().y - page.Plot().top, page.GridSpacing()) << c.name;
        EXPECT_LE(page.AxisLine() - ticks.back().y, page.GridSpacing()) << c.name;
    }
}

std::vector<int> Rows(int from, int to, int by = 1) {
    std::vector<int> rows;
    for (int i = from; i <= to; i += by)
        rows.push_back(i);
    return rows;
}

// The printed value axis on A4 landscape at 600 dpi: every label whole, apart from the next,
// within the value range, and beside the plot between the frame's top line and the axis line.
// Plain labels wider than the axis read as exponents, all of them; the value scale stays
// finite over the whole float range, so the curves keep their rows.
TEST(TrendPrintLayout, ValueLabelsStayWholeApartAndWithinTheRange) {
    // About the axis face's advance and line: 48 and 101 printer pixels at 600 dpi.
    const auto lineHeight = [](const CTrendPrintLayout& page) {
        return page.AxisFontHeight() * 101 / 87;
    };
    const auto textWidth = [](const CTrendPrintLayout& page) {
        return [&page](const std::string& text) {
            return static_cast<int>(text.size()) * page.AxisFontHeight() * 48 / 87;
        };
    };
    constexpr ChartRect kPortrait300{0, 0, 2480, 3508};
    constexpr ChartRect kLandscape150{0, 0, 1754, 1240};
    struct Case {
        const char* name;
        float low;
        float high;
        int grids;
        std::vector<int> rows;           // the labelled grid rows, counted from the top grid value
        std::vector<std::string> texts;  // when not "%.2f" of those rows
        ChartRect area = kA4;
        double mm = kMm;
        const char* format = "%.2f";  // of the rows' values, when no texts are given
    };
    // 737 printer pixels high under three legend rows: a plot of 150, lower than two labels.
    constexpr ChartRect kLow{0, 0, 7016, 737};
    // 60 steps on A4 landscape at 600 dpi: the top row, then every second one from row 4.
    std::vector<int> topThenEverySecond = Rows(4, 60, 2);
    topThenEverySecond.insert(topThenEverySecond.begin(), 0);
    const std::vector<Case> cases = {
        {"0 .. 100 in 10 steps: every row, as before", 0, 100, 10, Rows(0, 10), {}},
        {"0 .. 100 in 25 steps: every row, as before", 0, 100, 25, Rows(0, 25), {}},
        {"-50 .. 50 in 10 steps: every row, as before", -50, 50, 10, Rows(0, 10), {}},
        {"-50 .. 50 in 25 steps: every row, as before", -50, 50, 25, Rows(0, 25), {}},
        // Rows 65 apart for labels 104 high: every second one; the top label moved in below
        // the frame leaves no room for row 2, and the rows past 0.00 carry none.
        {"0 .. 100 in 60 steps: the top, then every second row down to 0.00",
         0,
         100,
         60,
         topThenEverySecond,
         {}},
        // Rows 43 apart for labels 24 high: every second one by its value, 50 printer pixels
        // apart as before; the range's top row carries none.
        {"0 .. 100 in 25 steps, A4 landscape at 150 dpi: every second row, as before",
         0,
         100,
         25,
         Rows(1, 25, 2),
         {},
         kLandscape150,
         150 / 25.4},
        {"0 .. 100 in 10 steps, A4 portrait at 300 dpi: every row, as before",
         0,
         100,
         10,
         Rows(0, 10),
         {},
         kPortrait300,
         300 / 25.4},
        // Rows 48 apart for labels 36 high: every second one, 50 printer pixels apart as before;
        // none past 0.00.
        {"0 .. 100 in 60 steps, A4 portrait at 300 dpi: every second row, as before",
         0,
         100,
         60,
         Rows(0, 60, 2),
         {},
         kPortrait300,
         300 / 25.4},
        {"-1000 .. -10: exponents",
         -1000,
         -10,
         10,
         Rows(0, 10),
         {"-1.00E+01", "-1.09E+02", "-2.08E+02", "-3.07E+02", "-4.06E+02", "-5.05E+02", "-6.04E+02",
          "-7.03E+02", "-8.02E+02", "-9.01E+02", "-1.00E+03"}},
        {"-1e6 .. 1e6: exponents",
         -1e6f,
         1e6f,
         10,
         Rows(0, 10),
         {"1.00E+06", "8.00E+05", "6.00E+05", "4.00E+05", "2.00E+05", "0.00E+00", "-2.00E+05",
          "-4.00E+05", "-6.00E+05", "-8.00E+05", "-1.00E+06"}},
        {"0 .. 1e9: exponents",
         0,
         1e9f,
         10,
         Rows(0, 10),
         {"1.00E+09", "9.00E+08", "8.00E+08", "7.00E+08", "6.00E+08", "5.00E+08", "4.00E+08",
          "3.00E+08", "2.00E+08", "1.00E+08", "0.00E+00"}},
        {"-3e38 .. 3e38: finite exponents",
         -3e38f,
         3e38f,
         10,
         Rows(0, 10),
         {"3.00E+38", "2.40E+38", "1.80E+38", "1.20E+38", "6.00E+37", "0.00E+00", "-6.00E+37",
          "-1.20E+38", "-1.80E+38", "-2.40E+38", "-3.00E+38"}},
        // The zero row reads 0 whatever stepping down from the top leaves of it.
        {"0 .. 100 in 11 steps: the bottom row reads 0.00", 0, 100, 11, Rows(0, 11), {}},
        {"0 .. 200 in 11 steps: the bottom row reads 0.00", 0, 200, 11, Rows(0, 11), {}},
        {"0 .. 1000 in 15 steps: exponents, the bottom row reads 0.00E+00",
         0,
         1000,
         15,
         Rows(0, 15),
         {},
         kA4,
         kMm,
         "%.2E"},
        {"0 .. 1000 in 60 steps: exponents, the bottom row reads 0.00E+00",
         0,
         1000,
         60,
         topThenEverySecond,
         {},
         kA4,
         kMm,
         "%.2E"},
        {"-1e6 .. 1e6 in 60 steps: exponents, the middle row reads 0.00E+00",
         -1e6f,
         1e6f,
         60,
         topThenEverySecond,
         {},
         kA4,
         kMm,
         "%.2E"},
        {"-0.004 .. 0.996 in 10 steps: the bottom row, -0.004, keeps its sign",
         -0.004f,
         0.996f,
         10,
         Rows(0, 10),
         {}},
        {"1 .. 1e7 in 10 steps: exponents, the bottom row, 1, is no zero row",
         1,
         1e7f,
         10,
         Rows(0, 10),
         {},
         kA4,
         kMm,
         "%.2E"},
        // Rows a few float steps of the limits off zero: what was typed puts no zero on them.
        {"-9999995 .. 10000005 in 20 steps: exponents, the row of 5 is no zero row",
         -9999995,
         10000005,
         20,
         Rows(0, 20),
         {},
         kA4,
         kMm,
         "%.2E"},
        {"-1000000.25 .. 999999.75 in 20 steps: exponents, the row of -0.25 is no zero row",
         -1000000.25f,
         999999.75f,
         20,
         Rows(0, 20),
         {},
         kA4,
         kMm,
         "%.2E"},
        {"-100000.05 .. 899999.95 in 10 steps: exponents, the row of -0.05 is no zero row",
         -100000.05f,
         899999.95f,
         10,
         Rows(0, 10),
         {},
         kA4,
         kMm,
         "%.2E"},
        {"-50000.01 .. 49999.99 in 10 steps: exponents, the row of -0.01 is no zero row",
         -50000.01f,
         49999.99f,
         10,
         Rows(0, 10),
         {},
         kA4,
         kMm,
         "%.2E"},
        {"-200000.1 .. 199999.9 in 4 steps: exponents, the row of -0.09 is no zero row",
         -200000.1f,
         199999.9f,
         4,
         Rows(0, 4),
         {},
         kA4,
         kMm,
         "%.2E"},
        // Two float steps off zero, twice the limits' rounding: a wider slack would zero it.
        {"-9999999 .. 10000001 in 20 steps: exponents, the row of 1 is no zero row",
         -9999999,
         10000001,
         20,
         Rows(0, 20),
         {},
         kA4,
         kMm,
         "%.2E"},
        // The largest float has no float above it: its rounding is half the spacing below it.
        {"0 .. the largest float in 4 steps: every row reads its value",
         0,
         FLT_MAX,
         4,
         Rows(0, 4),
         {"3.40E+38", "2.55E+38", "1.70E+38", "8.51E+37", "0.00E+00"}},
        // Rows 15 apart, labelled every seventh by value: 70.00 and 0.00, which would overlap.
        {"a plot lower than two labels: only the top one", 0, 100, 10, {3}, {}, kLow},
    };
    for (const Case& c : cases) {
        Printed p;
        p.file.display.yLow = c.low;
        p.file.display.yHigh = c.high;
        p.file.display.yGrids = c.grids;
        p.model.ApplyFileDisplay();
        p.model.Resize(451, 236);
        const CTrendPrintLayout page(p.model, c.area, c.mm);
        const std::vector<PrintValueTick> ticks =
            page.ValueTicks(lineHeight(page), textWidth(page));
        std::vector<const PrintValueTick*> labels;
        std::vector<int> rows;
        for (const PrintValueTick& t : ticks)
            if (t.labelled) {
                labels.push_back(&t);
                rows.push_back((t.y - page.Chart().top - page.PanRemainder()) / page.GridSpacing());
            }
        EXPECT_EQ(rows, c.rows) << c.name;
        std::vector<std::string> texts;
        for (const PrintValueTick* t : labels)
            texts.push_back(t->text);
        std::vector<std::string> want = c.texts;
        // Each row's value taken without the leftovers of stepping down from the top.
        if (want.empty())
            for (int i : c.rows)
                want.push_back(
                    FormatChartValue(c.format, (static_cast<double>(c.high) * c.grids -
                                                i * (static_cast<double>(c.high) - c.low)) /
                                                   c.grids));
        EXPECT_EQ(texts, want) << c.name;
        const int pen = CTrendPrintLayout::kFramePen;
        const PrintValueTick* above = nullptr;
        for (const PrintValueTick* t : labels) {
            const std::string at = std::string(c.name) + ": " + t->text;
            EXPECT_GE(t->textRect.top, page.Chart().top + pen) << at;
            EXPECT_LE(t->textRect.bottom, page.AxisLine() - pen) << at;
            EXPECT_EQ(t->textRect.left, page.Chart().left) << at;
            EXPECT_LE(t->textRect.right, page.PlotLeft()) << at;
            if (above) {
                EXPECT_GE(t->textRect.top, above->textRect.bottom) << at << ": overlaps";
            }
            above = t;
        }
        // A curve at the middle of the range runs halfway down the grid (each spacing rounded
        // down to the paper by less than a pixel).
        const float middle = static_cast<float>((static_cast<double>(c.low) + c.high) / 2);
        EXPECT_NEAR(page.ValueRow(middle), c.grids / 2.0 * page.GridSpacing(), c.grids) << c.name;
    }
}

TEST(TrendPrintLayout, LegendSwatchesSitInTheirOwnCellsBeforeTheirNames) {
    struct Case {
        const char* name;
        int shown;
        ChartRect area;
        double mm;
    };
    const Case cases[] = {
        {"twelve channels, A4 landscape at 600 dpi", 12, kA4, kMm},
        {"sixty-four channels in eight rows under the header", 64, kA4, kMm},
        {"one channel, A4 portrait at 300 dpi", 1, {0, 0, 2480, 3508}, 300.0 / 25.4},
        {"sixty-four channels, a narrow page at 100 dpi", 64, {0, 0, 600, 1100}, 100.0 / 25.4},
    };
    for (const Case& c : cases) {
        Printed p(c.shown);
        const CTrendPrintLayout page(p.model, c.area, c.mm);
        const std::vector<PrintLegendCell> cells = page.LegendCells();
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.shown)) << c.name;
        const ChartRect& header = page.Header();
        EXPECT_GE(header.top, c.area.top) << c.name;
        EXPECT_LE(header.bottom, c.area.bottom) << c.name;
        for (size_t k = 0; k < cells.size(); ++k) {
            const PrintLegendCell& e = cells[k];
            const std::string at = std::string(c.name) + ", channel " + std::to_string(k + 1);
            EXPECT_EQ(e.channel, static_cast<int>(k)) << at;
            EXPECT_GE(e.cell.top, header.top + page.RowHeight()) << at << ": below the header";
            EXPECT_LE(e.cell.bottom, header.bottom) << at;
            EXPECT_GT(e.swatch.Width(), 0) << at;
            EXPECT_LE(e.swatch.Width(), e.cell.Width() / 4) << at << ": a quarter of the cell";
            EXPECT_GT(e.swatch.Height(), 0) << at;
            EXPECT_GT(e.swatch.left, e.cell.left) << at;
            EXPECT_GT(e.swatch.top, e.cell.top) << at;
            EXPECT_LT(e.swatch.bottom, e.cell.bottom) << at;
            EXPECT_LT(e.swatch.right, e.text.left) << at << ": before its own name";
            EXPECT_EQ(e.text.right, e.cell.right) << at;
            EXPECT_EQ(e.text.top, e.cell.top) << at;
            EXPECT_EQ(e.text.bottom, e.cell.bottom) << at;
            EXPECT_GE(e.text.Width(), e.cell.Width() / 2) << at;
            if (k + 8 < cells.size()) {
                EXPECT_EQ(cells[k + 8].cell.top, e.cell.bottom) << at;
            }
            if (k % 8 != 7 && k + 1 < cells.size()) {
                EXPECT_EQ(cells[k + 1].cell.left, e.cell.right) << at;
            }
        }
    }
}

double SegmentDistance(const ChartPoint& p, const ChartPoint& a, const ChartPoint& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        std::clamp(length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// The farthest any point lies from the line drawn through the kept ones (both left to right):
// each point against the segment over its column and the segments beside it.
double FarthestFrom(const std::vector<ChartPoint>& points, const std::vector<ChartPoint>& line) {
    double worst = 0.0;
    size_t k = 0;
    for (const ChartPoint& p : points) {
        while (k + 2 < line.size() && line[k + 1].x < p.x)
            ++k;
        double best = 1e18;
        for (size_t s = k > 0 ? k - 1 : 0; s + 1 < line.size() && s <= k + 1; ++s)
            best = std::min(best, SegmentDistance(p, line[s], line[s + 1]));
        worst = std::max(worst, best);
    }
    return worst;
}

TEST(TrendPrintLayout, ADrawnCurveKeepsOnlyThePointsItsShapeNeeds) {
    struct Case {
        const char* name;
        std::function<int(int)> row;  // of column j
        size_t most;                  // points kept at most
        size_t least;
    };
    const Case cases[] = {
        {"a level line: its two ends", [](int) { return 500; }, 2, 2},
        {"a ramp rising a row every third column: its ends", [](int j) { return 3000 - j / 3; }, 2,
         2},
        {"a step: the corners", [](int j) { return j < 3000 ? 1000 : 2000; }, 4, 4},
        {"a slow wave: a few hundred",
         [](int j) { return 2000 + static_cast<int>(1500 * std::sin(j / 1000.0)); }, 300, 10},
        {"a zigzag of ten rows: every point", [](int j) { return 2000 + j % 2 * 10; }, 6300, 6300},
        {"a steep zigzag of a column each way", [](int j) { return j % 2 == 0 ? 100 : 4000; }, 6300,
         6300},
    };
    for (const Case& c : cases) {
        std::vector<ChartPoint> points;
        for (int j = 0; j < 6300; ++j)
            points.push_back({702 + j, c.row(j)});
        const std::vector<ChartPoint> line =
            CTrendPrintLayout::Thinned(points, CTrendPrintLayout::kLineTolerance);
        EXPECT_LE(line.size(), c.most) << c.name;
        EXPECT_GE(line.size(), c.least) << c.name;
        ASSERT_GE(line.size(), 2u) << c.name;
        EXPECT_EQ(line.front(), points.front()) << c.name;
        EXPECT_EQ(line.back(), points.back()) << c.name;
        EXPECT_LE(FarthestFrom(points, line), CTrendPrintLayout::kLineTolerance) << c.name;
    }
    EXPECT_EQ(CTrendPrintLayout::Thinned({{1, 1}, {2, 9}}, 2).size(), 2u);
    EXPECT_TRUE(CTrendPrintLayout::Thinned({}, 2).empty());
}

TEST(TrendPrintLayout, LegendRows) {
    EXPECT_EQ(CTrendPrintLayout::LegendRows(12), 3);
    EXPECT_EQ(CTrendPrintLayout::LegendRows(8), 2);
    EXPECT_EQ(CTrendPrintLayout::LegendRows(0), 1);
    Printed none;
    for (auto& c : none.file.channels)
        c.state = 0;
    EXPECT_EQ(CTrendPrintLayout(none.model, kA4, kMm).Rows(), 1);
}

TEST(TrendPrintLayout, ContinuousPageThreeAtTenSecondsAndSpansBeyond32Bits) {
    const int64_t start = 1700000000;
    EXPECT_EQ(CTrendPrintLayout::ContinuousWindow(start, 10, 3),
              (std::pair<int64_t, int64_t>{start + 40000, start + 60000}));
    // 2000 intervals of 86400 s run past 2^31 seconds after a dozen pages.
    EXPECT_EQ(CTrendPrintLayout::ContinuousWindow(0, 86400, 20).second, 20LL * 2000 * 86400);
}

std::vector<std::string> LabelledTicks(const CTrendPrintLayout& page) {
    std::vector<std::string> texts;
    for (const PrintTimeTick& t : page.TimeTicks())
        if (t.labelled)
            texts.push_back(t.text);
    return texts;
}

TEST(TrendPrintLayout, LastContinuousPageEndsTheCurvesAtTheFileEndAndTicksKeepTheirTimes) {
    // 990 s of data on a page of 20000 s; 2023-11-14 22:13:20 UTC.
    Printed p(2, 100);
    const auto window = CTrendPrintLayout::ContinuousWindow(p.file.start, 10, 1);
    p.model.Scale().SetWindow(window.first, window.second);
    CTrendPrintLayout page(p.model, kEven, kMm);
    ASSERT_EQ(page.PlotWidth(), 6300);
    const std::vector<ChartPoint> curve = page.CurvePoints(1);
    // Column j reads the record at trunc(20001 j / 6300) s: the last within 990 s is 314.
    ASSERT_EQ(curve.size(), 315u);
    EXPECT_EQ(curve.back().x, page.PlotLeft() + 314 + 2);
    EXPECT_EQ(curve.back().y, page.Chart().top + page.ValueRow(99.0f));
    EXPECT_EQ(LabelledTicks(page),
              (std::vector<std::string>{"22:46:40", "23:20:00", "23:53:20", "00:26:40", "01:00:00",
                                        "01:33:20", "02:06:40", "02:40:00", "03:13:20"}));
}

TEST(TrendPrintLayout, ContinuousPageTicksReadTheLocalClockOnItsChangeDays) {
    struct Case {
        const char* name;
        const char* zone;
        int day[3];
        int hour, minute;
        std::vector<std::string> ticks;
        const char* dated;  // the first tick with the date: the second of ten
    };
    // A page of 20000 s from the local start; a tick every 2000 s.
    const Case cases[] = {
        {"Berlin 23 hours: 02:00 is 03:00",
         zones::kBerlin,
         {2024, 3, 31},
         1,
         0,
         {"01:33:20", "03:06:40", "03:40:00", "04:13:20", "04:46:40", "05:20:00", "05:53:20",
          "06:26:40", "07:00:00"},
         "2024-03-31 03:06:40"},
        {"Berlin 25 hours: 02:00 to 03:00 twice",
         zones::kBerlin,
         {2024, 10, 27},
         1,
         0,
         {"01:33:20", "02:06:40", "02:40:00", "02:13:20", "02:46:40", "03:20:00", "03:53:20",
          "04:26:40", "05:00:00"},
         "2024-10-27 02:06:40"},
        {"Adelaide falls back at 03:00 to 02:00, half an hour off UTC",
         zones::kAdelaide,
         {2024, 4, 7},
         1,
         15,
         {"01:48:20", "02:21:40", "02:55:00", "02:28:20", "03:01:40", "03:35:00", "04:08:20",
          "04:41:40", "05:15:00"},
         "2024-04-07 02:21:40"},
    };
    for (const Case& c : cases) {
        CZoneScope zone(c.zone);
        const int64_t start = zones::LocalTime(c.day[0], c.day[1], c.day[2], c.hour, c.minute);
        Printed p(1, 2001, start);
        const auto window = CTrendPrintLayout::ContinuousWindow(start, 10, 1);
        p.model.Scale().SetWindow(window.first, window.second);
        const CTrendPrintLayout page(p.model, kEven, kMm);
        EXPECT_EQ(LabelledTicks(page), c.ticks) << c.name;
        EXPECT_EQ(page.CurvePoints(0).size(), 6300u) << c.name;
        p.model.SetDateLabels(1);
        const std::vector<std::string> dated = LabelledTicks(page);
        ASSERT_FALSE(dated.empty()) << c.name;
        EXPECT_EQ(dated.front(), c.dated) << c.name;
    }
}

TEST(TrendPrintLayout, NoScreenHeightNoTimeDivisionsNoSpacingDrawNoGridAndEndEveryLoop) {
    Printed p;
    p.model.Resize(451, 30);  // a plot of no height
    p.model.SetTimeDivisions(0);
    CTrendPrintLayout page(p.model, kA4, kMm);
    EXPECT_EQ(page.GridSpacing(), 0);
    EXPECT_TRUE(page.GridRows().empty());
    EXPECT_TRUE(page.ValueTicks().empty());
    EXPECT_EQ(page.ValueLabelInterval(), 1);
    EXPECT_TRUE(page.GridColumns().empty());
    EXPECT_TRUE(page.TimeTicks().empty());
}

TEST(TrendPrintLayout, LabelsOutsideTheWindowOrOfSegmentedFilesAreNotPrinted) {
    Printed p;
    p.file.labels = {{p.file.GetStartTime() + 100, "Inside-the-window-text"},
                     {p.file.GetEndTime() + 100, "after"}};
    CTrendPrintLayout page(p.model, kA4, kMm);
    const std::vector<TimeLabelMark> marks = page.TimeLabels();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].text, "Inside-the-wind");  // 15 bytes
    EXPECT_EQ(marks[0].values.size(), 12u);
    p.file.segmented = true;
    EXPECT_TRUE(CTrendPrintLayout(p.model, kA4, kMm).TimeLabels().empty());
}

TEST(TrendPrintLayout, TimeLabelsNeedMoreThan1000UnitsWithTheDate) {
    Printed p;
    p.model.SetDateLabels(1);
    CTrendPrintLayout page(p.model, kA4, kMm);
    const float step = static_cast<float>(page.PlotWidth()) / 10.0f;  // 631.6
    const std::vector<PrintTimeTick> ticks = page.TimeTicks();
    int last = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const PrintTimeTick& t = ticks[i];
        if (!t.labelled)
            continue;
        const int h = static_cast<int>(i) + 1;
        EXPECT_GT((h - last) * step, 1000.0f);
        EXPECT_GT((10 - h) * step, 1000.0f);
        last = h;
    }
    EXPECT_GT(last, 0);
}

}  // namespace
