#include "charts/CTrendPrintLayout.h"

#include <gtest/gtest.h>

#include "FakeSource.h"

namespace {

// A4 landscape at 600 dpi: 7016 x 4961 printer pixels, 297 mm wide.
constexpr ChartRect kA4{0, 0, 7016, 4961};
constexpr double kMm = 7016.0 / 297.0;

// The screen chart of the model tests (plot 399 x 200, five value steps) over 12 channels.
struct Printed {
    explicit Printed(int channels = 12) : file(channels, 100, 10) {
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
    const std::vector<PrintLegendCell> cells = page.LegendCells(std::vector<size_t>(12, 6));
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(cells[8].cell.top, page.Header().top + 2 * page.RowHeight());  // channel 9
    EXPECT_EQ(cells[8].cell.left, page.Header().left);
    EXPECT_GT(cells[0].swatch.Width(), 0);
    EXPECT_GT(cells[0].swatch.Height(), 0);
    EXPECT_EQ(page.CurvePoints(0).size(), static_cast<size_t>(page.PlotWidth()));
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
