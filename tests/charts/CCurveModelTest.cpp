#include "charts/CCurveModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "FakeSource.h"

namespace {

// A chart over a 100-record file at 10 s, laid out with a plot 400 x 200 pixels.
struct Chart {
    explicit Chart(int records = 100, int interval = 10, int channels = 2)
        : file(channels, records, interval) {
        file.display.yGrids = 5;
        file.display.yLow = 0.0f;
        file.display.yHigh = 100.0f;
        file.display.yMode = 1;
        model.SetFile(&file);
        model.ApplyFileDisplay();
        model.Resize(451, 236);
    }
    // The value axis from low to high in this many grids, on a plot this high.
    void SetRange(float low, float high, int grids, int plotHeight = 200) {
        file.display.yLow = low;
        file.display.yHigh = high;
        file.display.yGrids = grids;
        model.ApplyFileDisplay();
        model.Resize(451, 36 + plotHeight);
    }
    FakeSource file;
    CCurveModel model;
};

TEST(CurveModelLayout, RectanglesFollowTheMarginsLessOnePixel) {
    Chart c;
    EXPECT_EQ(c.model.Layout().Plot(), (ChartRect{51, 11, 450, 211}));
    EXPECT_EQ(c.model.Layout().ValueStrip(), (ChartRect{1, 11, 49, 211}));
    EXPECT_EQ(c.model.Layout().TimeStrip(), (ChartRect{51, 212, 450, 235}));
    EXPECT_EQ(c.model.Layout().MarkerStrip(), (ChartRect{50, 1, 450, 10}));
    EXPECT_EQ(c.model.Layout().PlotWidth(), 399);
    EXPECT_EQ(c.model.Layout().PlotHeight(), 200);
}

struct WindowCase {
    const char* name;
    float position;
    float width;
    int64_t start;  // seconds after the file start
    int64_t end;
};

class CurveModelWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(CurveModelWindow, EndsLieOnWholeRecordIntervals) {
    Chart c;
    c.model.Scale().SetScrollPos(GetParam().position);
    c.model.Scale().SetScrollWidth(GetParam().width);
    c.model.ComputeTimeWindow();
    EXPECT_EQ(c.model.Scale().WindowStart() - c.file.start, GetParam().start);
    EXPECT_EQ(c.model.Scale().WindowEnd() - c.file.start, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveModelWindow,
    testing::Values(WindowCase{"quarter_to_three_quarters", 0.25f, 0.5f, 240, 740},
                    // 0.6 + 0.4 reaches the end: pinned; trunc(991 x 0.4) = 396 -> 390 s
                    WindowCase{"pinned_to_end", 0.6f, 0.4f, 990 - 390, 990},
                    WindowCase{"whole_file", 0.0f, 1.0f, 0, 990},
                    WindowCase{"beyond_the_end_is_clamped", 0.9f, 0.5f, 990 - 490, 990}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurveModelMapping, PixelToTimeShowsWindowEndOnTheLastColumnOnlyWhenPinned) {
    Chart c;  // whole file on 399 columns: 991 s
    EXPECT_EQ(c.model.Scale().PixelToTime(0, 399), c.file.start);
    EXPECT_EQ(c.model.Scale().PixelToTime(398, 399), c.file.GetEndTime());
    // 200 x 991 / 399 = 496.7 -> 496 -> 490
    EXPECT_EQ(c.model.Scale().PixelToTime(200, 399), c.file.start + 490);

    c.model.Scale().SetScrollPos(0.25f);
    c.model.Scale().SetScrollWidth(0.5f);
    c.model.ComputeTimeWindow();  // +240 .. +740, 501 s
    // 398 x 501 / 399 = 499.7 -> 499 -> 490: one column's worth before the end
    EXPECT_EQ(c.model.Scale().PixelToTime(398, 399), c.file.start + 240 + 490);
}

TEST(CurveModelMapping, TimeToPixelRoundsAndClamps) {
    Chart c;
    struct Row {
        int64_t offset;
        int pixel;
    } rows[] = {{-1000, 0}, {0, 0}, {990, 398}, {495, 200}, {10, 4}, {5000, 398}};
    for (const Row& r : rows)
        EXPECT_EQ(c.model.Scale().TimeToPixel(c.file.start + r.offset, 399), r.pixel) << r.offset;
    c.model.Scale().SetScrollPos(0.0f);
    c.model.Scale().SetScrollWidth(0.5f);
    c.model.ComputeTimeWindow();
    EXPECT_EQ(c.model.Scale().TimeToPixel(c.file.GetEndTime(), 399), 398);  // beyond the window end
}

TEST(CurveModelScale, GridFractionBeforeAndAfterTheFileDisplay) {
    FakeSource file(1, 10, 1);
    CCurveModel m;  // 0 .. 10 in 10 steps, grid fraction 0.2
    m.Resize(451, 236);
    EXPECT_EQ(m.Scale().GridSpacing(), 40);
    EXPECT_FLOAT_EQ(m.Scale().ValueAtTop(), 10.0f);
    EXPECT_FLOAT_EQ(m.Scale().ValueAtBottom(), 5.0f);  // half of the range

    file.display.yGrids = 5;
    file.display.yLow = 0.0f;
    file.display.yHigh = 10.0f;
    m.SetFile(&file);
    m.ApplyFileDisplay();
    m.Resize(451, 236);
    EXPECT_FLOAT_EQ(m.Scale().ValueAtTop(), 10.0f);
    EXPECT_FLOAT_EQ(m.Scale().ValueAtBottom(), 0.0f);
    EXPECT_EQ(m.Scale().ValueToRow(10.0f), 0);
    EXPECT_EQ(m.Scale().ValueToRow(5.0f), 100);
    EXPECT_EQ(m.HorizontalGridRows(), (std::vector<int>{-40, 0, 40, 80, 120, 160, 200, 240, 280}));
}

// Values far outside a narrow scale: their rows stay within reach of the plot, so the offsets
// of label texts and reference captions have room.
TEST(CurveModelScale, RowsOfValuesFarOutsideTheScaleAreClamped) {
    Chart c;
    c.file.display.yHigh = 0.001f;
    c.file.valueOf = [](int, int r) { return r % 2 ? 3e38f : -3e38f; };
    c.file.labels = {{c.file.start + 500, "up"}, {c.file.start + 510, "down"}};
    c.file.display.lines[0] = {true, -3e38f, "Lo"};
    c.model.ApplyFileDisplay();
    c.model.Resize(451, 236);
    const int top = -CChartScale::kRowReach;
    const int bottom = 200 + CChartScale::kRowReach;
    std::vector<ChartPoint> points = c.model.CurvePoints(0);
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points[0].y, bottom);
    EXPECT_EQ(points[1].y, top);
    std::vector<TimeLabelMark> marks = c.model.TimeLabels();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].values[0].at.y, bottom - 18);
    EXPECT_EQ(marks[1].values[0].at.y, top + 2);
    ASSERT_EQ(c.model.ReferenceLines().size(), 1u);
    EXPECT_EQ(c.model.ReferenceLines()[0].y, bottom);
    EXPECT_EQ(c.model.ReferenceLines()[0].textOrigin.y, bottom - 18);
}

// A display without value divisions still shows Y minimum to Y maximum over the plot, as one
// step on the axis and without grid lines.
TEST(CurveModelScale, NoValueDivisionsKeepTheScaleOfTheYLimits) {
    Chart c;  // channel 0 reads r at record r
    c.file.display.yGrids = 0;
    c.model.ApplyFileDisplay();
    c.model.Resize(451, 236);
    EXPECT_FLOAT_EQ(c.model.Scale().ValueAtTop(), 100.0f);
    EXPECT_FLOAT_EQ(c.model.Scale().ValueAtBottom(), 0.0f);
    std::vector<ChartPoint> points = c.model.CurvePoints(0);
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points[50].y, 100);
    EXPECT_EQ(points[0].y, 200);
    EXPECT_TRUE(c.model.HorizontalGridRows().empty());
    std::vector<std::string> labels;
    for (const ValueTick& t : c.model.ValueAxisTicks())
        if (t.labelled && t.y >= 0 && t.y <= 200)
            labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"100.00", "0.00"}));
}

// The value scale is taken in double precision: over a range near the float limits the step,
// the values at the plot's edges and the labels stay finite, also with the grid panned a step
// beyond them, and the curves keep their rows.
TEST(CurveModelScale, AValueRangeNearTheFloatLimitsStaysFinite) {
    struct Case {
        const char* name;
        float low;
        float high;
        std::vector<double> labels;  // the plot's, top down, in steps of the range
        std::vector<double> panned;  // with the grid panned down a step
    };
    const Case cases[] = {
        {"0 .. 100, as before", 0, 100, {100, 80, 60, 40, 20, 0}, {120, 100, 80, 60, 40, 20}},
        {"-3e38 .. 3e38",
         -3e38f,
         3e38f,
         {3e38, 1.8e38, 0.6e38, -0.6e38, -1.8e38, -3e38},
         {4.2e38, 3e38, 1.8e38, 0.6e38, -0.6e38, -1.8e38}},
    };
    // The labels as numbers, each the value of its row to a millionth of the range.
    const auto expectLabels = [](const CCurveModel& m, const Case& c,
                                 const std::vector<double>& want) {
        std::vector<std::string> texts;
        for (const ValueTick& t : m.ValueAxisTicks())
            if (t.labelled && t.y >= 0 && t.y <= 200)
                texts.push_back(t.text);
        ASSERT_EQ(texts.size(), want.size()) << c.name;
        const double tolerance = (static_cast<double>(c.high) - c.low) * 1e-6;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_NEAR(std::stod(texts[i]), want[i], tolerance) << c.name << ": " << texts[i];
    };
    for (const Case& c : cases) {
        Chart chart;  // five steps on a plot 200 high
        chart.file.display.yLow = c.low;
        chart.file.display.yHigh = c.high;
        chart.model.ApplyFileDisplay();
        chart.model.Resize(451, 236);
        const CChartScale& scale = chart.model.Scale();
        EXPECT_FLOAT_EQ(scale.ValueAtTop(), c.high) << c.name;
        EXPECT_FLOAT_EQ(scale.ValueAtBottom(), c.low) << c.name;
        EXPECT_EQ(scale.ValueToRow(c.high), 0) << c.name;
        EXPECT_EQ(scale.ValueToRow((c.low + c.high) / 2), 100) << c.name;
        EXPECT_EQ(scale.ValueToRow(c.low), 200) << c.name;
        expectLabels(chart.model, c, c.labels);
        chart.model.BeginPan(10, 100);
        chart.model.PanTo(10, 140);
        EXPECT_TRUE(std::isfinite(scale.ValueAtTop())) << c.name;
        EXPECT_EQ(scale.ValueToRow(c.high), 40) << c.name;
        expectLabels(chart.model, c, c.panned);
    }
}

// Once a plain value label drawn in the strip is wider than its rectangle (42 pixels) as the
// measure gives it, every label reads as an exponent; ranges whose plain labels fit keep them.
// The measure stands for the narrowest face: a width a character.
TEST(CurveModelAxes, ValueLabelsTooWideForTheStripReadAsExponents) {
    struct Case {
        const char* name;
        float low;
        float high;
        int grids;
        int perCharacter;                 // pixels; 0: no measure
        std::vector<std::string> labels;  // the strip's, top down
    };
    const Case cases[] = {
        {"-3e38 .. 3e38",
         -3e38f,
         3e38f,
         5,
         5,
         {"3.00E+38", "1.80E+38", "6.00E+37", "-6.00E+37", "-1.80E+38", "-3.00E+38"}},
        {"0 .. 1e9",
         0,
         1e9f,
         5,
         5,
         {"1.00E+09", "8.00E+08", "6.00E+08", "4.00E+08", "2.00E+08", "0.00E+00"}},
        {"-1e6 .. 1e6",
         -1e6f,
         1e6f,
         5,
         5,
         {"1.00E+06", "6.00E+05", "2.00E+05", "-2.00E+05", "-6.00E+05", "-1.00E+06"}},
        {"-1000 .. -10 in a wider face",
         -1000,
         -10,
         5,
         6,
         {"-1.00E+01", "-2.08E+02", "-4.06E+02", "-6.04E+02", "-8.02E+02", "-1.00E+03"}},
        {"-1000 .. -10, fits",
         -1000,
         -10,
         5,
         5,
         {"-10.00", "-208.00", "-406.00", "-604.00", "-802.00", "-1000.00"}},
        {"0 .. 100, 10 grids",
         0,
         100,
         10,
         5,
         {"100.00", "90.00", "80.00", "70.00", "60.00", "50.00", "40.00", "30.00", "20.00", "10.00",
          "0.00"}},
        {"0 .. 100, 25 grids",
         0,
         100,
         25,
         5,
         {"96.00", "88.00", "80.00", "72.00", "64.00", "56.00", "48.00", "40.00", "32.00", "24.00",
          "16.00", "8.00", "0.00"}},
        {"-50 .. 50, 10 grids",
         -50,
         50,
         10,
         5,
         {"50.00", "40.00", "30.00", "20.00", "10.00", "0.00", "-10.00", "-20.00", "-30.00",
          "-40.00", "-50.00"}},
        {"-50 .. 50, 25 grids",
         -50,
         50,
         25,
         5,
         {"46.00", "38.00", "30.00", "22.00", "14.00", "6.00", "-2.00", "-10.00", "-18.00",
          "-26.00", "-34.00", "-42.00", "-50.00"}},
        // The row above the top, 108.00, would be too wide; it is not drawn.
        {"9 .. 99: only the hidden row above the top too wide",
         9,
         99,
         10,
         8,
         {"99.00", "90.00", "81.00", "72.00", "63.00", "54.00", "45.00", "36.00", "27.00", "18.00",
          "9.00"}},
        // A range as wide as the floats steps its rows in doubles: they stay finite.
        {"-3e38 .. 3e38 in 10",
         -3e38f,
         3e38f,
         10,
         5,
         {"3.00E+38", "2.40E+38", "1.80E+38", "1.20E+38", "6.00E+37", "0.00E+00", "-6.00E+37",
          "-1.20E+38", "-1.80E+38", "-2.40E+38", "-3.00E+38"}},
        // The largest float has no float above it: its rounding is half the spacing below it.
        {"0 .. the largest float in 4",
         0,
         FLT_MAX,
         4,
         5,
         {"3.40E+38", "2.55E+38", "1.70E+38", "8.51E+37", "0.00E+00"}},
        {"0 .. 1e9 unmeasured",
         0,
         1e9f,
         5,
         0,
         {"1000000000.00", "800000000.00", "600000000.00", "400000000.00", "200000000.00", "0.00"}},
    };
    for (const Case& c : cases) {
        Chart chart;  // plot 200 high
        chart.SetRange(c.low, c.high, c.grids);
        const int perCharacter = c.perCharacter;
        const TextWidth measure = [perCharacter](const std::string& text) {
            return perCharacter * static_cast<int>(text.size());
        };
        std::vector<std::string> labels;
        for (const ValueTick& t : chart.model.ValueAxisTicks(perCharacter ? measure : nullptr))
            if (t.labelled && t.y >= 0 && t.y <= 200)
                labels.push_back(t.text);
        EXPECT_EQ(labels, c.labels) << c.name;
    }
}

TEST(CurveModelAxes, TimeLabelsNeedTheirWidthFromThePreviousOne) {
    FakeSource wide(1, 1000, 1);
    wide.display.xGrids = 10;
    CCurveModel m;
    m.SetFile(&wide);
    m.ApplyFileDisplay();
    m.Resize(452, 236);  // plot width 400: 40 pixels per division
    std::vector<int> labelled;
    for (const TimeTick& t : m.TimeAxisTicks())
        if (t.labelled)
            labelled.push_back(t.x / 40);
    EXPECT_EQ(labelled, (std::vector<int>{2, 4, 6, 8, 10}));
    TimeTick first = m.TimeAxisTicks()[1];
    EXPECT_EQ(first.textRect, (ChartRect{80 - 100, 4, 80 + 100, 23}));
    EXPECT_EQ(first.text.size(), 8u);  // hh:mm:ss
}

TEST(CurveModelAxes, ValueLabelsEveryThirdLineAtFivePixelSpacing) {
    Chart c;  // 0 .. 100 in 5 steps of 20; plot 200 high, spacing 40
    c.model.BeginZoom(10, 100);
    ASSERT_TRUE(c.model.ZoomTo(10, 135));  // a downward drag of 35: spacing 5
    ASSERT_EQ(c.model.Scale().GridSpacing(), 5);
    // line i carries 100 - 20 i; labelled where (v - 0) / 20 is a multiple of 3 (3 x 5 >= 12)
    std::vector<int> labelled;
    for (const ValueTick& t : c.model.ValueAxisTicks())
        if (t.labelled && t.y <= 45)
            labelled.push_back(t.y);
    EXPECT_EQ(labelled, (std::vector<int>{-5, 10, 25, 40}));
    ValueTick sixty = c.model.ValueAxisTicks()[3];
    EXPECT_EQ(sixty.text, "60.00");
    EXPECT_EQ(sixty.textRect, (ChartRect{0, 0, 42, 20}));
}

// Rows are labelled every k steps counted from Y minimum, k the fewest steps that span 12
// pixels, so two labels never stand nearer; a row's count of steps is whole, also where the
// division that counts it comes out just under (0 .. 1000 in 60 steps: 950.00 was labelled 3
// pixels above 933.33, 16.67 above 0.00, and the top, 1000.00, not at all).
TEST(CurveModelAxes, RowsAreLabelledEveryKStepsFromYMinimum) {
    struct Case {
        const char* name;
        float low;
        float high;
        int grids;
        int plotHeight;
        int dragUp;       // pixels the value axis is dragged up
        int stepsDown;    // the top grid value's move
        const char* top;  // the top label in the strip, unmeasured
    };
    const Case cases[] = {
        {"0 .. 100 in 10: every row", 0, 100, 10, 200, 0, 0, "100.00"},
        {"0 .. 100 in 25: every second row", 0, 100, 25, 200, 0, 0, "96.00"},
        {"-50 .. 50 in 25", -50, 50, 25, 200, 0, 0, "46.00"},
        {"-1000 .. -10 in 5", -1000, -10, 5, 200, 0, 0, "-10.00"},
        {"-3e38 .. 3e38 in 5", -3e38f, 3e38f, 5, 200, 0, 0, nullptr},
        {"0 .. 1000 in 15", 0, 1000, 15, 200, 0, 0, "1000.00"},
        {"0 .. 1000 in 60: every fourth row", 0, 1000, 60, 200, 0, 0, "1000.00"},
        {"0 .. 1000 in 120, plot 360 high: every fourth row", 0, 1000, 120, 360, 0, 0, "1000.00"},
        {"0 .. 1000 in 120: every sixth row", 0, 1000, 120, 200, 0, 0, "1000.00"},
        {"0 .. 500 in 60", 0, 500, 60, 200, 0, 0, "500.00"},
        {"0 .. 500 in 120, plot 360 high", 0, 500, 120, 360, 0, 0, "500.00"},
        // Every count in the strip came out just under: the labels stood on the odd rows, and
        // the zero row just below the strip was labelled 7 pixels under 1.67.
        {"0 .. 100 in 60, plot 400 high, dragged up 16 pixels: every second row", 0, 100, 60, 400,
         16, 2, "93.33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        chart.SetRange(c.low, c.high, c.grids, c.plotHeight);
        const int spacing = chart.model.Scale().GridSpacing();
        chart.model.BeginPan(10, 1000);
        for (int y = 999; y >= 1000 - c.dragUp; --y)
            chart.model.PanTo(10, y);
        const double step = (static_cast<double>(c.high) - c.low) / c.grids;
        ASSERT_NEAR(chart.model.Scale().TopGridValue(), c.high - c.stepsDown * step, step / 1000);
        int k = 1;
        while (k * spacing < 12)
            ++k;
        std::vector<std::string> shown;
        const std::vector<ValueTick> ticks = chart.model.ValueAxisTicks();
        for (size_t i = 0; i < ticks.size(); ++i) {
            // the first tick is the row above the top grid line
            const int count = c.grids - c.stepsDown + 1 - static_cast<int>(i);
            EXPECT_EQ(ticks[i].labelled, count % k == 0)
                << "row " << ticks[i].y << ", " << count << " steps: " << ticks[i].value;
            if (ticks[i].labelled && ticks[i].y >= 0 && ticks[i].y <= c.plotHeight)
                shown.push_back(ticks[i].text);
        }
        ASSERT_FALSE(shown.empty());
        if (c.top) {
            EXPECT_EQ(shown.front(), c.top);
        }
    }
}

// The grid spacing is the plot height rounded to whole pixels, so the range can run a few
// pixels past the strip's bottom, and a drag can leave a row of the range just beyond either
// edge. Such a row keeps its label, moved in, while it lies less than half a label (7 pixels)
// out and the next label's row is a label and a half (21 pixels) from that edge, clear of it;
// rows farther out and rows off the range stay unlabelled, and rows on the plot keep theirs.
TEST(CurveModelAxes, ARowOfTheRangeJustBeyondAnEdgeKeepsItsLabel) {
    struct Case {
        const char* name;
        float high;  // from 0
        int grids;
        int plotHeight;
        int drag;  // pixels the value axis is dragged down; up when negative
        const char* top;
        const char* bottom;  // the first and the last label drawn
    };
    const Case cases[] = {
        {"in 5 on 858: spacing 172, the zero row 2 below", 100, 5, 858, 0, "100.00", "0.00"},
        {"in 5 on 859: 1 below", 100, 5, 859, 0, "100.00", "0.00"},
        {"in 5 on 860: on the edge", 100, 5, 860, 0, "100.00", "0.00"},
        {"in 5 on 857: spacing 171, on the plot", 100, 5, 857, 0, "100.00", "0.00"},
        {"in 9 on 446: 4 below", 90, 9, 446, 0, "90.00", "0.00"},
        {"in 2 on 201: 1 below", 100, 2, 201, 0, "100.00", "0.00"},
        {"in 1 on 201: on the edge", 100, 1, 201, 0, "100.00", "0.00"},
        {"in 20 on 594: 6 below", 100, 20, 594, 0, "100.00", "0.00"},
        {"in 20 on 593: 7 below, half a label out", 100, 20, 593, 0, "100.00", "5.00"},
        {"in 10 on 219: 1 below, the next label 21 above the edge", 100, 10, 219, 0, "100.00",
         "0.00"},
        {"in 10 on 218: 2 below, the next label 20 above the edge", 100, 10, 218, 0, "100.00",
         "10.00"},
        {"in 20 on 219: 1 below, every second row", 100, 20, 219, 0, "100.00", "0.00"},
        {"in 40 on 197: 3 below, every third row, the next label 12 above the edge", 100, 40, 197,
         0, "97.50", "7.50"},
        {"in 40 on 858: the zero row on the plot, the row below the range 3 below", 100, 40, 858, 0,
         "100.00", "0.00"},
        {"in 5 on 858, dragged down 1: the zero row 3 below", 100, 5, 858, 1, "100.00", "0.00"},
        {"in 5 on 200, dragged down 43: 20.00 3 below", 100, 5, 200, 43, "120.00", "20.00"},
        {"in 5 on 200, dragged up 3: the top row 3 above", 100, 5, 200, -3, "100.00", "0.00"},
        {"in 5 on 200, dragged up 7: the top row 7 above", 100, 5, 200, -7, "80.00", "0.00"},
        {"in 5 on 200, dragged down 37: 120.00, off the range, 3 above", 100, 5, 200, 37, "100.00",
         "20.00"},
        {"in 20 on 219, dragged down 11: the row 1 below is one the interval skips", 100, 20, 219,
         11, "100.00", "10.00"},
        // On a strip lower than two labels and a half the next label is itself moved in at the
        // other edge: the row beyond would be drawn over it.
        {"in 2 on 21: 1 below, the next label on the top edge", 100, 2, 21, 0, "100.00", "100.00"},
        {"in 2 on 21, dragged up 1: the top row 1 above, the next label on the bottom edge", 100, 2,
         21, -1, "0.00", "0.00"},
        {"in 2 on 43: 1 below, the next label 21 above the edge", 100, 2, 43, 0, "100.00", "0.00"},
        {"in 2 on 43, dragged up 1: the top row 1 above, the next label 21 below the edge", 100, 2,
         43, -1, "100.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        chart.SetRange(0, c.high, c.grids, c.plotHeight);
        chart.model.BeginPan(10, 1000);
        chart.model.PanTo(10, 1000 + c.drag);
        std::vector<std::string> drawn;
        for (const ValueTick& t : chart.model.ValueAxisTicks())
            if (t.drawn)
                drawn.push_back(t.text);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), c.top);
        EXPECT_EQ(drawn.back(), c.bottom);
    }
}

// A label moved in at an edge keeps clear of the next label by the height the labels are drawn
// at, as the caller measures it for the face the drawn labels choose, and never less than the
// face's 14 pixels. On a plot 238 high the ten steps of 0 .. 100 are 24 pixels apart: the zero
// row falls 2 below and 10.00 stands 22 above the edge, clear of a 14-pixel label but not of a
// 15-pixel one; on 239, 23 above, clear of both. Dragged up, the top row stands above the strip
// and the next label 21 or 22 below the edge.
TEST(CurveModelAxes, ALabelMovedInKeepsClearByTheHeightItIsDrawnAt) {
    const auto high = [](int h) { return [h](const std::vector<std::string>&) { return h; }; };
    const TextHeight none;
    struct Case {
        const char* name;
        int plotHeight;
        int drag;
        TextHeight textHeight;
        const char* top;
        const char* bottom;  // the first and the last label drawn
    };
    const Case cases[] = {
        {"on 238, no height given: 14, 10.00 22 above", 238, 0, none, "100.00", "0.00"},
        {"on 238, drawn 14 high", 238, 0, high(14), "100.00", "0.00"},
        {"on 238, drawn 15 high: the zero row's label left out", 238, 0, high(15), "100.00",
         "10.00"},
        {"on 238, drawn 10 high: counted 14", 238, 0, high(10), "100.00", "0.00"},
        {"on 239, drawn 15 high: 10.00 23 above", 239, 0, high(15), "100.00", "0.00"},
        {"on 239, drawn 16 high", 239, 0, high(16), "100.00", "10.00"},
        // The face the labels choose with the zero row's is lower: it keeps its label there.
        {"on 238, 14 high with 0.00, 15 without", 238, 0,
         [](const std::vector<std::string>& texts) {
             return std::find(texts.begin(), texts.end(), "0.00") != texts.end() ? 14 : 15;
         },
         "100.00", "0.00"},
        {"on 240 dragged up 3, drawn 14 high: 90.00 21 below the edge", 240, -3, high(14), "100.00",
         "0.00"},
        {"on 240 dragged up 3, drawn 15 high: the top row's label left out", 240, -3, high(15),
         "90.00", "0.00"},
        {"on 240 dragged up 2, drawn 15 high: 90.00 22 below the edge", 240, -2, high(15), "100.00",
         "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        chart.SetRange(0, 100, 10, c.plotHeight);
        chart.model.BeginPan(10, 1000);
        chart.model.PanTo(10, 1000 + c.drag);
        std::vector<std::string> drawn;
        for (const ValueTick& t : chart.model.ValueAxisTicks(nullptr, c.textHeight))
            if (t.drawn)
                drawn.push_back(t.text);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.front(), c.top);
        EXPECT_EQ(drawn.back(), c.bottom);
    }
}

TEST(CurveModelPan, RemainderStaysWithinOneGridStep) {
    struct Row {
        const char* why;
        std::vector<int> moves;
        int remainder;
        float top;
    } rows[] = {
        {"one pixel down moves one step up", {1}, -39, 120.0f},
        {"forty up stays", {-40}, -40, 100.0f},
        {"forty-one up moves one step down", {-40, -1}, -1, 80.0f},
    };
    for (const Row& r : rows) {
        Chart c;  // spacing 40, step 20
        c.model.BeginPan(10, 100);
        int y = 100;
        for (int dy : r.moves)
            c.model.PanTo(10, y += dy);
        EXPECT_EQ(c.model.Scale().PanRemainder(), r.remainder) << r.why;
        EXPECT_FLOAT_EQ(c.model.Scale().TopGridValue(), r.top) << r.why;
    }
}

// A pan by part of a grid step moves the grid and the curves by the same pixels: every grid
// row carries its value, and a curve through that value runs along it.
TEST(CurveModelPan, APanByPartOfAStepKeepsEveryGridValueOnItsRow) {
    Chart c;  // 0 .. 100, plot 200 high
    c.file.display.yGrids = 10;
    c.file.valueOf = [](int, int r) { return static_cast<float>(r % 11 * 10); };
    c.model.ApplyFileDisplay();
    c.model.Resize(451, 236);
    c.model.BeginPan(10, 100);
    c.model.PanTo(10, 107);
    const CChartScale& scale = c.model.Scale();
    ASSERT_EQ(scale.PanRemainder(), 7 - 20);
    const std::vector<int> rows = scale.GridRows();
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
        const double v = scale.GridValue(static_cast<int>(i) - 1);
        EXPECT_EQ(scale.ValueToRow(static_cast<float>(v)), rows[i]) << v;
    }
    // Value v on the row of 100 (7) plus two pixels for each unit below it.
    const std::vector<ChartPoint> points = c.model.CurvePoints(0);
    ASSERT_EQ(points.size(), 100u);
    for (size_t r = 0; r < points.size(); ++r)
        EXPECT_EQ(points[r].y, 7 + 2 * (100 - static_cast<int>(r % 11 * 10))) << r;
}

// The zero row reads 0 wherever a pan puts it, the top value moved a step at a time, and where
// the limits themselves are rounded to floats. A row a few float steps of the limits off zero,
// which no typed limits kept as these floats put on zero, keeps its value wherever it lies.
TEST(CurveModelAxes, TheZeroRowReadsZeroAfterPansAndBetweenRoundedLimits) {
    struct Case {
        const char* name;
        float low;
        float high;
        int grids;
        int steps;                  // the grid dragged up by whole steps
        const char* text = "0.00";  // of the row nearest zero
    };
    const Case cases[] = {
        {"0 .. 100 in 11, unpanned", 0, 100, 11, 0},
        {"0 .. 100 in 11, up 4 steps", 0, 100, 11, 4},
        {"0 .. 100 in 11, up 9 steps", 0, 100, 11, 9},
        {"0 .. 1000 in 15, up 7 steps", 0, 1000, 15, 7},
        {"-0.3 .. 0.7 in 10", -0.3f, 0.7f, 10, 0},
        {"-0.3 .. 0.7 in 120", -0.3f, 0.7f, 120, 0},
        {"-0.2 .. 0.8 in 60, up 20 steps", -0.2f, 0.8f, 60, 20},
        {"-1e6 .. 1e6 in 48, up 11 steps", -1e6f, 1e6f, 48, 11},
        {"0.3 .. 1.3 in 10, up 5 steps: zero three steps below the low limit", 0.3f, 1.3f, 10, 5},
        {"-9999995 .. 10000005 in 20: 5", -9999995, 10000005, 20, 0, "5.00"},
        {"-9999995 .. 10000005 in 20, up 7 steps: 5", -9999995, 10000005, 20, 7, "5.00"},
        {"-1000000.25 .. 999999.75 in 20: -0.25", -1000000.25f, 999999.75f, 20, 0, "-0.25"},
        {"-1000000.25 .. 999999.75 in 20, up 9 steps: -0.25", -1000000.25f, 999999.75f, 20, 9,
         "-0.25"},
        {"-100000.05 .. 899999.95 in 10: -0.05", -100000.05f, 899999.95f, 10, 0, "-0.05"},
        {"-50000.01 .. 49999.99 in 10, up 3 steps: -0.01", -50000.01f, 49999.99f, 10, 3, "-0.01"},
        {"-200000.1 .. 199999.9 in 4: -0.09", -200000.1f, 199999.9f, 4, 0, "-0.09"},
        {"-200000.1 .. 199999.9 in 4, up 1 step: -0.09", -200000.1f, 199999.9f, 4, 1, "-0.09"},
        // Two float steps off zero, twice the limits' rounding: a wider slack would zero it.
        {"-9999999 .. 10000001 in 20: 1", -9999999, 10000001, 20, 0, "1.00"},
        {"-9999999 .. 10000001 in 20, up 3 steps: 1", -9999999, 10000001, 20, 3, "1.00"},
    };
    for (const Case& c : cases) {
        Chart chart;  // plot 200 high
        chart.SetRange(c.low, c.high, c.grids);
        const int spacing = chart.model.Scale().GridSpacing();
        chart.model.BeginPan(10, 1000);
        int y = 1000;
        for (int i = 0; i < c.steps * spacing; ++i)
            chart.model.PanTo(10, --y);
        const std::vector<ValueTick> ticks = chart.model.ValueAxisTicks();
        // The rows lie whole steps apart: the one nearest zero is the zero row, if any.
        const auto zero = std::min_element(ticks.begin(), ticks.end(),
                                           [](const ValueTick& a, const ValueTick& b) {
                                               return std::abs(a.value) < std::abs(b.value);
                                           });
        ASSERT_NE(zero, ticks.end()) << c.name;
        EXPECT_EQ(zero->value == 0.0, std::string(c.text) == "0.00")
            << c.name << ": " << zero->value;
        EXPECT_EQ(zero->text, c.text) << c.name;
    }
}

TEST(CurveModelZoom, SpacingStaysWithinFourTo600) {
    Chart c;
    c.model.Resize(451, 236 + 200);  // plot height 400: spacing 80
    ASSERT_EQ(c.model.Scale().GridSpacing(), 80);
    c.model.BeginZoom(10, 200);
    EXPECT_TRUE(c.model.ZoomTo(10, 190));
    EXPECT_EQ(c.model.Scale().GridSpacing(), 90);
    EXPECT_FALSE(c.model.ZoomTo(10, 190 - 511));  // 601
    EXPECT_EQ(c.model.Scale().GridSpacing(), 90);
    EXPECT_FALSE(c.model.ZoomTo(10, -321 + 87));  // 3
    EXPECT_EQ(c.model.Scale().GridSpacing(), 90);
    EXPECT_TRUE(c.model.ZoomTo(10, -234 + 86));  // the drag point moved along: 4
    EXPECT_EQ(c.model.Scale().GridSpacing(), 4);
}

TEST(CurveModelZoom, BothLimitsOfTheSpacingAreAccepted) {
    struct Row {
        const char* why;
        int dy;  // from spacing 80
        bool accepted;
        int spacing;
    } rows[] = {{"exactly 600", -520, true, 600},
                {"601", -521, false, 80},
                {"exactly 4", 76, true, 4},
                {"3", 77, false, 80}};
    for (const Row& r : rows) {
        Chart c;
        c.model.Resize(451, 236 + 200);  // plot height 400: spacing 80
        c.model.BeginZoom(10, 700);
        EXPECT_EQ(c.model.ZoomTo(10, 700 + r.dy), r.accepted) << r.why;
        EXPECT_EQ(c.model.Scale().GridSpacing(), r.spacing) << r.why;
    }
}

TEST(CurveModelCurves, OneVertexPerRecordWhenZoomedIn) {
    Chart c(50, 10, 1);  // 50 records over 399 columns
    auto points = c.model.CurvePoints(0);
    EXPECT_EQ(points.size(), 50u);
    EXPECT_EQ(c.file.reads, 50);
    c.file.missing = {10, 11};
    EXPECT_EQ(c.model.CurvePoints(0).size(), 48u);  // the gap is bridged by the next segment
}

TEST(CurveModelLabels, PlacedAtTheirTimeWithTheValuesOfTheShownChannels) {
    Chart c;  // channel i reads r at record r; 0 .. 100 over 200 rows: row 200 - 2 r
    c.file.channels[1].state = 0;
    c.file.missing = {30};
    c.file.labels = {{c.file.start + 500, "mid"},
                     {c.file.start + 50, "low"},
                     {c.file.start + 300, "gap"},
                     {c.file.start + 5000, "beyond"}};
    auto marks = c.model.TimeLabels();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].x, c.model.Scale().TimeToPixel(c.file.start + 500, 399));
    ASSERT_EQ(marks[0].values.size(), 1u);  // the hidden channel has none
    EXPECT_EQ(marks[0].values[0].at, (ChartPoint{marks[0].x + 2, 100 + 2}));
    EXPECT_EQ(marks[0].values[0].value, "50.0");
    EXPECT_EQ(marks[0].values[0].unit, "C");
    EXPECT_EQ(marks[0].text, "mid");
    EXPECT_EQ(marks[0].timeText.size(), 19u);  // X mode 0: with the date
    ASSERT_EQ(marks[1].values.size(), 1u);
    EXPECT_EQ(marks[1].values[0].at.y, 190 - 18);  // near the bottom: above the point
    EXPECT_TRUE(marks[2].values.empty());          // no value there: the line only
    EXPECT_EQ(marks[2].text, "");
    EXPECT_EQ(marks[2].timeText, "");
}

TEST(CurveModelReferenceLines, ValueOrPercentOfTheFirstChannelsRange) {
    Chart c;  // value mode 1, 0 .. 100 over 200 rows
    c.file.channels[0].high = 200.0f;
    c.file.display.lines[0] = {true, 50.0f, "Hi"};
    c.file.display.lines[1] = {false, 10.0f, "Off"};
    auto marks = c.model.ReferenceLines();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].y, 100);
    EXPECT_EQ(marks[0].text, "Hi50.00");
    EXPECT_EQ(marks[0].textOrigin, (ChartPoint{2, 102}));
    c.model.SetValueMode(0);  // 50 is 25 % of 0 .. 200
    marks = c.model.ReferenceLines();
    EXPECT_EQ(marks[0].y, 150);
    EXPECT_EQ(marks[0].textOrigin, (ChartPoint{2, 152}));
    c.file.display.lines[0].value = 10.0f;  // 5 %: near the bottom, the caption above
    marks = c.model.ReferenceLines();
    EXPECT_EQ(marks[0].y, 190);
    EXPECT_EQ(marks[0].textOrigin, (ChartPoint{2, 190 - 18}));
    c.file.channels[0].high = 0.0f;  // no range: 0 %
    EXPECT_EQ(c.model.ReferenceLines()[0].y, 200);
}

TEST(CurveModelCursor, LastColumnIsTheWindowEnd) {
    Chart c;
    c.model.PlaceCursor(c.model.Layout().Plot().right - 1, 50);
    EXPECT_EQ(c.model.GetCursorTime(), c.file.GetEndTime());
    c.model.PlaceCursor(10000, 50);  // clamped to the last column
    EXPECT_EQ(c.model.Interaction().CursorX(), c.model.Layout().Plot().right - 1);
    c.model.StepCursor(-1);
    EXPECT_LT(c.model.GetCursorTime(), c.file.GetEndTime());
    ASSERT_TRUE(c.model.CursorLine());
}

TEST(CurveModelCursor, RightKeyLeavesARecordWiderThanOneColumn) {
    Chart c;  // about 2.5 seconds a column: a 10-second record spans four columns
    c.model.PlaceCursor(c.model.Layout().Plot().left + 100, 50);
    for (int step = 0; step < 3; ++step) {
        c.model.SnapCursor();  // the line snaps to the record's column
        ASSERT_TRUE(c.model.CursorLine());
        int64_t before = c.model.GetCursorTime();
        c.model.StepCursor(1);
        EXPECT_EQ(c.model.GetCursorTime() - before, 10) << step;
    }
    c.model.StepCursor(-1);
    c.model.SnapCursor();
    ASSERT_TRUE(c.model.CursorLine());
    c.model.StepCursor(-1);
    EXPECT_EQ(c.model.GetCursorTime() % 10, c.file.start % 10);
}

TEST(CurveModelReadout, BoxOnTheFarSideAndLinesLimitedByHeight) {
    Chart c(100, 10, 8);
    c.model.Resize(451, 136);  // plot 100 high: 5 lines
    c.model.PlaceCursor(c.model.Layout().Plot().left + 10, 0);
    ReadoutLayout left = c.model.Readout(c.model.Layout().Plot().left + 10);
    EXPECT_EQ(left.lines, 5);
    EXPECT_EQ(left.rows.size(), 3u);
    EXPECT_EQ(left.box.right, c.model.Layout().Plot().right);
    EXPECT_EQ(left.box.Width(), 11 * (8 + 6) + 40);  // "Recorder" is the widest text
    EXPECT_EQ(left.rows[0].rect,
              (ChartRect{left.box.left + 10, 11 + 36, left.box.right - 10, 11 + 54}));
    ReadoutLayout right = c.model.Readout(c.model.Layout().Plot().right - 10);
    EXPECT_EQ(right.box.left, c.model.Layout().Plot().left);
}

TEST(CurveModelReadout, AlarmOnlyStrictlyOutsideOrderedLimits) {
    struct Row {
        float low, high, value;
        bool alarm;
    } rows[] = {{10, 20, 10, false},
                {10, 20, 9.5f, true},
                {10, 20, 21, true},
                {20, 10, 50, false},
                {10, 20, 20, false}};
    for (const Row& r : rows) {
        Chart c(10, 1, 1);
        c.file.channels[0].alarmLow = r.low;
        c.file.channels[0].alarmHigh = r.high;
        c.file.valueOf = [&](int, int) { return r.value; };
        c.model.PlaceCursor(60, 0);
        ReadoutLayout l = c.model.Readout(60);
        ASSERT_EQ(l.rows.size(), 1u);
        EXPECT_EQ(l.rows[0].alarm, r.alarm) << r.value;
    }
}

TEST(CurveModelSelection, DraggedRightToLeftIsPutInOrder) {
    Chart c;
    c.model.SetMode(1);
    c.model.BeginSelection(300);
    c.model.DragSelection(100);
    c.model.EndSelection(100, 50);
    c.model.OrderSelection();
    int64_t a = c.model.Interaction().SelectionStart();
    int64_t b = c.model.Interaction().SelectionEnd();
    EXPECT_LT(a, b);
    SelectionBand band = c.model.Selection();
    ASSERT_TRUE(band.band);
    // the XOR interior covers exactly the selected columns
    EXPECT_EQ(band.band->left + 1,
              c.model.Layout().Plot().left + c.model.Scale().TimeToPixel(a, 399));
    EXPECT_EQ(band.band->right - 2,
              c.model.Layout().Plot().left + c.model.Scale().TimeToPixel(b, 399));
    EXPECT_EQ(band.band->top, c.model.Layout().Plot().top - 1);
}

TEST(CurveModelWindowEnds, SetStartAndEndKeepTheOtherEnd) {
    Chart c;
    c.model.SetWindowStart(c.file.start + 500);
    EXPECT_EQ(c.model.Scale().WindowEnd(), c.file.GetEndTime());
    EXPECT_EQ(c.model.Scale().WindowStart(), c.file.start + 500);
    c.model.SetWindowEnd(c.file.start + 700);
    EXPECT_EQ(c.model.Scale().WindowStart(), c.file.start + 500);
    EXPECT_EQ(c.model.Scale().WindowEnd(), c.file.start + 700);
}

// The cursor may lie outside a window that was scrolled away from it.
TEST(CurveModelWindowEnds, AnEndMovedPastTheOtherNeverTurnsTheWindowOver) {
    struct Row {
        const char* why;
        bool setStart;
        int64_t at;  // seconds after the file start
    } rows[] = {{"start after the end", true, 900}, {"end before the start", false, 100}};
    for (const Row& r : rows) {
        Chart c;
        c.model.SetWindowStart(c.file.start + 300);
        c.model.SetWindowEnd(c.file.start + 600);
        if (r.setStart)
            c.model.SetWindowStart(c.file.start + r.at);
        else
            c.model.SetWindowEnd(c.file.start + r.at);
        EXPECT_GE(c.model.Scale().GetScrollWidth(), 0.0f) << r.why;
        EXPECT_EQ(c.model.Scale().WindowStart(), c.file.start + r.at) << r.why;
        EXPECT_EQ(c.model.Scale().WindowEnd(), c.file.start + r.at) << r.why;
        EXPECT_EQ(c.model.Scale().PixelToTime(200, 399), c.file.start + r.at) << r.why;
    }
}

TEST(CurveModelWindowEnds, GoToNearTheEndKeepsTheLength) {
    Chart c;
    c.model.SetWindowStart(c.file.start + 100);
    c.model.SetWindowEnd(c.file.start + 300);
    c.model.GoToTime(c.file.start + 950);
    EXPECT_EQ(c.model.Scale().WindowEnd(), c.file.GetEndTime());
    EXPECT_EQ(c.model.Scale().WindowEnd() - c.model.Scale().WindowStart(), 200);
    EXPECT_EQ(c.model.GetCursorTime(), c.file.start + 950);
}

TEST(CurveModelWindowEnds, ZoomToEmptySelectionGivesAZeroLengthWindowAtTheCursor) {
    Chart c;
    c.model.PlaceCursor(200, 0);
    int64_t cursor = c.model.GetCursorTime();
    c.model.ZoomToSelection(0, 0);
    EXPECT_EQ(c.model.Scale().WindowStart(), cursor);
    EXPECT_EQ(c.model.Scale().WindowEnd(), cursor);
    EXPECT_EQ(c.model.CurvePoints(0).size(), 1u);  // one column
}

TEST(CurveModelFullRange, EndBeforeStartIsIgnored) {
    CCurveModel m;
    m.SetFullRange(2000, 3000);
    m.SetFullRange(5000, 4000);
    EXPECT_EQ(m.Scale().FullStart(), 2000);
    EXPECT_EQ(m.Scale().FullEnd(), 3000);
}

struct DegenerateCase {
    const char* name;
    int records;
    int interval;
    int yGrids;
    float yLow, yHigh;
    int clientHeight;
};

class CurveModelDegenerate : public testing::TestWithParam<DegenerateCase> {};

TEST_P(CurveModelDegenerate, ShowsWhatItCanWithoutDividingByZero) {
    const DegenerateCase& d = GetParam();
    FakeSource file(2, d.records, d.interval);
    file.display.yGrids = d.yGrids;
    file.display.yLow = d.yLow;
    file.display.yHigh = d.yHigh;
    file.display.xGrids = 0;
    CCurveModel m;
    m.SetFile(&file);
    m.ApplyFileDisplay();
    m.Resize(300, d.clientHeight);
    m.SetWindowStart(file.start);
    m.SetWindowEnd(file.GetEndTime());
    m.PlaceCursor(100, 5);
    auto points = m.CurvePoints(0);
    if (d.records > 0) {
        EXPECT_FALSE(points.empty());
    }
    for (const ChartPoint& p : points)
        EXPECT_LE(p.y, std::max(m.Layout().PlotHeight(), 0));
    const bool scale = d.yHigh != d.yLow;
    for (const ValueTick& t : m.ValueAxisTicks())
        EXPECT_TRUE(scale || !t.labelled) << "no scale, no labels";
    m.TimeAxisTicks();
    m.Readout(100);
    m.BeginPan(0, 0);
    m.PanTo(0, 30);
    m.Selection();
    m.Interaction().CopyColumns();
}

INSTANTIATE_TEST_SUITE_P(Table, CurveModelDegenerate,
                         testing::Values(DegenerateCase{"zero_records", 0, 10, 5, 0, 100, 236},
                                         DegenerateCase{"single_record", 1, 10, 5, 0, 100, 236},
                                         DegenerateCase{"interval_zero", 20, 0, 5, 0, 100, 236},
                                         DegenerateCase{"grid_count_zero", 20, 10, 0, 0, 100, 236},
                                         DegenerateCase{"equal_y_limits", 20, 10, 5, 50, 50, 236},
                                         DegenerateCase{"no_plot_height", 20, 10, 5, 0, 100, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
