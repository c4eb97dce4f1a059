#include "charts/CCurveCtrl.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cfloat>
#include <memory>
#include <tuple>

#include "FakeSource.h"
#include "MouseEvents.h"
#include "charts/CGdiPainter.h"
#include "charts/CQFileSource.h"
#include "charts/ValueText.h"
#include "mkfixture/Fixture.h"

namespace {

constexpr uint32_t kBack = 0x00202020;
constexpr uint32_t kGreen = 0x0000C000;  // 0x00BBGGRR

QRgb Rgb(uint32_t colorref) {
    return CGdiPainter::Colour(colorref).rgb() & 0x00FFFFFF;
}

// The chart shows the file's values from low to high in `grids` steps, `width` wide on a plot
// `plotHeight` high.
void ShowRange(CCurveCtrl& chart, FakeSource& file, float low, float high, int grids, int width,
               int plotHeight) {
    file.display.yLow = low;
    file.display.yHigh = high;
    file.display.yGrids = grids;
    chart.resize(width, 36 + plotHeight);
    chart.ApplyFileDisplay();
    chart.Refresh();
}

// A 451 x 236 chart (plot 399 x 200) over 100 records at 10 s of two channels, grid off.
struct ChartFixture : testing::Test {
    ChartFixture() : file(2, 100, 10) {
        file.display.backColour = kBack;
        file.display.gridShown = 0;
        file.display.yMode = 1;
        file.display.yGrids = 5;
        file.channels[0].colour = kGreen;
        file.channels[1].state = 0;
        file.valueOf = [](int, int r) { return 5.0f + 0.9f * static_cast<float>(r); };
        chart.resize(451, 236);
        chart.SetFile(&file);
        chart.ApplyFileDisplay();
        chart.Refresh();
        chart.show();
    }
    QImage Shot() { return chart.grab().toImage(); }
    QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0x00FFFFFF; }
    QPoint PlotPoint(int x, int y) {
        const ChartRect& p = chart.Model().Layout().Plot();
        return {p.left + x, p.top + y};
    }

    FakeSource file;
    CCurveCtrl chart;
};

TEST_F(ChartFixture, CurvePixelsHoldTheChannelColour) {
    QImage shot = Shot();
    const ChartRect& plot = chart.Model().Layout().Plot();
    auto points = chart.Model().CurvePoints(0);
    ASSERT_GT(points.size(), 50u);
    for (size_t i = 0; i + 1 < points.size(); i += 7)
        EXPECT_EQ(At(shot, plot.left + points[i].x, plot.top + points[i].y), Rgb(kGreen)) << i;
    EXPECT_EQ(At(shot, plot.left + 200, plot.top + 2), Rgb(kBack));
}

// White, the settings library's seventh channel colour, is meant for the dark screen and stays
// white there; only paper draws it darker.
TEST_F(ChartFixture, AWhiteChannelStaysWhiteOnTheScreen) {
    file.channels[0].colour = 0x00FFFFFF;
    chart.Refresh();
    QImage shot = Shot();
    const ChartRect& plot = chart.Model().Layout().Plot();
    auto points = chart.Model().CurvePoints(0);
    ASSERT_GT(points.size(), 50u);
    for (size_t i = 0; i + 1 < points.size(); i += 7)
        EXPECT_EQ(At(shot, plot.left + points[i].x, plot.top + points[i].y), Rgb(0x00FFFFFF)) << i;
}

// Every axis label is whole inside its strip: the last time label (the window's end, on the
// plot's right edge) and the top value label (on the plot's top edge) move in, in any width.
TEST_F(ChartFixture, AxisLabelsFitInsideTheirStrips) {
    for (int width : {451, 600, 1013}) {
        SCOPED_TRACE(width);
        chart.resize(width, 236);
        chart.Refresh();
        const ChartRect& strip = chart.Model().Layout().TimeStrip();
        const auto times = chart.TimeAxisLabels();
        ASSERT_FALSE(times.empty());
        EXPECT_GE(times.back().rect.right, strip.Width() - 1) << "the end of the window";
        for (const auto& label : times) {
            SCOPED_TRACE(label.text.toStdString());
            EXPECT_LE(QFontMetrics(label.font).horizontalAdvance(label.text), label.rect.Width());
            EXPECT_GE(label.rect.left, 0);
            EXPECT_LE(label.rect.right, strip.Width());
        }
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_LT(times[i - 1].rect.right, times[i].rect.left) << "labels keep apart";

        const ChartRect& values = chart.Model().Layout().ValueStrip();
        const auto labels = chart.ValueAxisLabels();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front().text, "100.00");
        for (const auto& label : labels) {
            SCOPED_TRACE(label.text.toStdString());
            const QFontMetrics metrics(label.font);
            EXPECT_LE(metrics.horizontalAdvance(label.text), label.rect.Width());
            EXPECT_LE(metrics.height(), label.rect.Height());
            EXPECT_GE(label.rect.top, 0);
            EXPECT_LE(label.rect.bottom, values.Height());
            EXPECT_LE(label.rect.right, values.Width());
        }
    }
}

// The value of grid row k of Y minimum .. Y maximum in `grids` steps, unpanned, taken without
// the leftovers of stepping down from the top.
double RowValue(float low, float high, int grids, int k) {
    return (static_cast<double>(high) * grids - k * (static_cast<double>(high) - low)) / grids;
}

// A value label is never cut: when a plain label is wider than the strip even in the smallest
// face, every label of the axis reads as an exponent. Ranges whose plain labels fit keep them,
// in the face that fits the strip's labels, each the text of its row's value: the zero row
// reads "0.00" whatever the arithmetic leaves, a row merely near zero keeps its sign.
TEST_F(ChartFixture, ValueLabelsReadWholeNumbers) {
    struct Case {
        const char* name;
        float low;
        float high;
        int grids;
        bool exponents;
        const char* top;     // the top label's text
        const char* bottom;  // the bottom label's text
        int plotHeight = 200;
    };
    const Case cases[] = {
        {"0 .. 100, 10 grids", 0, 100, 10, false, "100.00", "0.00"},
        {"0 .. 100, 25 grids", 0, 100, 25, false, "96.00", "0.00"},
        {"-50 .. 50, 10 grids", -50, 50, 10, false, "50.00", "-50.00"},
        {"-50 .. 50, 25 grids", -50, 50, 25, false, "46.00", "-50.00"},
        {"-1000 .. -10, fits in a smaller face", -1000, -10, 5, false, "-10.00", "-1000.00"},
        {"0 .. 1e5, fits in a smaller face", 0, 1e5f, 5, false, "100000.00", "0.00"},
        {"-3e38 .. 3e38", -3e38f, 3e38f, 5, true, "3.00E+38", "-3.00E+38"},
        {"0 .. 1e9", 0, 1e9f, 5, true, "1.00E+09", "0.00E+00"},
        {"0 .. the largest float, 4 grids", 0, FLT_MAX, 4, true, "3.40E+38", "0.00E+00"},
        // Zero rows that stepping down from the top leaves a little below zero. With 60 and 120
        // grids every fourth row is labelled, counted from the bottom: the top one too. With 60
        // the spacing rounds short and rows past the range's bottom stand in the strip.
        {"0 .. 100, 11 grids", 0, 100, 11, false, "100.00", "0.00"},
        {"0 .. 200, 11 grids", 0, 200, 11, false, "200.00", "0.00"},
        {"0 .. 50, 11 grids", 0, 50, 11, false, "50.00", "0.00"},
        {"0 .. 1000, 15 grids", 0, 1000, 15, false, "1000.00", "0.00"},
        {"0 .. 1000, 60 grids", 0, 1000, 60, false, "1000.00", "-66.67"},
        {"0 .. 1000, 120 grids on a plot 360 high", 0, 1000, 120, false, "1000.00", "0.00", 360},
        {"0 .. 500, 15 grids", 0, 500, 15, false, "500.00", "0.00"},
        {"0 .. 500, 60 grids", 0, 500, 60, false, "500.00", "-33.33"},
        {"0 .. 500, 120 grids on a plot 360 high", 0, 500, 120, false, "500.00", "0.00", 360},
        {"-0.004 .. 0.996: the bottom row, -0.004, keeps its sign", -0.004f, 0.996f, 10, false,
         "1.00", "-0.00"},
        // A limit a ten-millionth of the other is no leftover of the arithmetic.
        {"1 .. 1e7: the bottom row, 1, is no zero row", 1, 1e7f, 10, false, "10000000.00", "1.00"},
        // Rows a few float steps of the limits off zero: what was typed puts no zero on them.
        {"-9999995 .. 10000005, 20 grids: the row of 5 is no zero row", -9999995, 10000005, 20,
         false, "10000005.00", "-9999995.00"},
        {"-1000000.25 .. 999999.75, 20 grids: the row of -0.25 is no zero row", -1000000.25f,
         999999.75f, 20, false, "999999.75", "-1000000.25"},
        {"-100000.05 .. 899999.95, 10 grids: the row of -0.05 is no zero row", -100000.05f,
         899999.95f, 10, false, "899999.94", "-100000.05"},
        {"-50000.01 .. 49999.99, 10 grids: the row of -0.01 is no zero row", -50000.01f, 49999.99f,
         10, false, "49999.99", "-50000.01"},
        {"-200000.1 .. 199999.9, 4 grids: the row of -0.09 is no zero row", -200000.1f, 199999.9f,
         4, false, "199999.91", "-200000.09"},
        {"-9999999 .. 10000001, 20 grids: the row of 1 is no zero row", -9999999, 10000001, 20,
         false, "10000001.00", "-9999999.00"},
        // The row above the top, 1089.00, is not drawn and would need a smaller face.
        {"0 .. 990, 10 grids: the face of the strip's labels", 0, 990, 10, false, "990.00", "0.00"},
        // The spacing rounds to 172 and the bottom row falls 2 pixels below the plot: its label
        // is drawn, moved in, and chooses the face with the others.
        {"0 .. 100, 5 grids on a plot 858 high", 0, 100, 5, false, "100.00", "0.00", 858},
        {"-1000 .. -10, 5 grids on a plot 858 high", -1000, -10, 5, false, "-10.00", "-1000.00",
         858},
    };
    const QFont axisFace = CGdiPainter::Font(QStringLiteral("Times New Roman"), 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRange(chart, file, c.low, c.high, c.grids, 451, c.plotHeight);
        ASSERT_EQ(chart.Model().Layout().PlotHeight(), c.plotHeight);
        const auto labels = chart.ValueAxisLabels();
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.front().text, c.top);
        EXPECT_EQ(labels.back().text, c.bottom);
        QStringList plain;  // the strip's labels
        const std::vector<ValueTick> ticks = chart.Model().ValueAxisTicks();
        for (size_t i = 0; i < ticks.size(); ++i) {
            const ValueTick& t = ticks[i];
            const double v = RowValue(c.low, c.high, c.grids, static_cast<int>(i) - 1);
            if (t.drawn)
                plain << QString::fromStdString(FormatChartValue("%.2f", v));
        }
        ASSERT_EQ(static_cast<size_t>(plain.size()), labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& label = labels[i];
            SCOPED_TRACE(label.text.toStdString());
            EXPECT_EQ(label.text.contains('E'), c.exponents);
            if (!c.exponents) {
                // as before: the plain text of its row's value in the face that fits the
                // strip's plain labels
                EXPECT_EQ(label.text, plain[static_cast<qsizetype>(i)]);
                EXPECT_EQ(label.font, CGdiPainter::FontToFit(axisFace, plain, label.rect.Width()));
            }
            EXPECT_LE(QFontMetrics(label.font).horizontalAdvance(label.text), label.rect.Width());
        }
    }
}

TEST_F(ChartFixture, LabelTextAndTimeLookTheSameWhateverTheNumberOfChannels) {
    file.labels = {{file.start + 500, "Label"}};
    chart.Refresh();
    const ChartRect& plot = chart.Model().Layout().Plot();
    const int x = plot.left + chart.Model().Scale().TimeToPixel(file.start + 500, plot.Width());
    // the label's text and time stand above the channels' values (which lie below row 60)
    const QRect top(x + 1, plot.top, 150, 32);
    QImage one = Shot().copy(top);
    file.channels[1].state = 1;
    chart.Refresh();
    QImage two = Shot().copy(top);
    int written = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int i = 0; i < one.width(); ++i)
            written += At(one, i, y) != Rgb(kBack) ? 1 : 0;
    EXPECT_GT(written, 20);
    EXPECT_EQ(one, two);
}

TEST_F(ChartFixture, CursorInMergeColourWithReadoutOnTheFarSide) {
    Press(&chart, PlotPoint(60, 100));
    Release(&chart, PlotPoint(60, 100));
    const int x = chart.Model().Interaction().CursorX();
    QImage shot = Shot();
    // a row of the plot below the read-out box and away from the curve
    int row = chart.ReadoutBox().bottom + 5;
    ASSERT_LT(row, chart.Model().Layout().Plot().bottom);
    int curveRow = chart.Model().Layout().Plot().top + chart.Model().Scale().ValueToRow(10.4f);
    if (std::abs(curveRow - row) < 3)
        row += 10;
    EXPECT_EQ(At(shot, x, row), (Rgb(CGdiPainter::Complement(kBack)) | ~Rgb(kBack)) & 0xFFFFFF);
    EXPECT_EQ(chart.ReadoutBox().right, chart.Model().Layout().Plot().right);
    EXPECT_EQ(QColor(shot.pixel(chart.ReadoutBox().left + 5, chart.ReadoutBox().bottom - 4)),
              CGdiPainter::Face());

    Press(&chart, PlotPoint(350, 100));
    EXPECT_EQ(chart.ReadoutBox().left, chart.Model().Layout().Plot().left);
}

TEST_F(ChartFixture, ArrowKeysMoveTheCursorWithoutDrawingTheCurves) {
    Press(&chart, PlotPoint(100, 100));
    int64_t before = chart.GetCursorTime();
    int draws = chart.CurveDrawCount();
    long reads = file.reads;
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_GT(chart.GetCursorTime(), before);
    EXPECT_EQ(chart.CurveDrawCount(), draws);
    EXPECT_LE(file.reads - reads, 5 * 2);  // the read-out only
    chart.SetMode(1);
    int64_t inSelectMode = chart.GetCursorTime();
    QTest::keyClick(&chart, Qt::Key_Left);
    EXPECT_EQ(chart.GetCursorTime(), inSelectMode);
}

TEST_F(ChartFixture, SelectionBandIsXoredAndPutInOrderOnRelease) {
    chart.SetMode(1);
    Press(&chart, PlotPoint(300, 100));
    Drag(&chart, PlotPoint(100, 100));
    Release(&chart, PlotPoint(100, 100));
    int64_t a = 0, b = 0;
    chart.GetCursorRange(&a, &b);
    EXPECT_LT(a, b);
    QImage shot = Shot();
    EXPECT_EQ(At(shot, PlotPoint(200, 2).x(), PlotPoint(200, 2).y()), Rgb(kBack) ^ 0x005050u);
    EXPECT_EQ(At(shot, PlotPoint(350, 2).x(), PlotPoint(350, 2).y()), Rgb(kBack));
}

TEST_F(ChartFixture, ANewSelectionErasesTheOldBandWithoutDrawingTheCurves) {
    chart.SetMode(1);
    Press(&chart, PlotPoint(100, 100));
    Drag(&chart, PlotPoint(200, 100));
    Release(&chart, PlotPoint(200, 100));
    const int draws = chart.CurveDrawCount();
    const long reads = file.reads;
    Press(&chart, PlotPoint(300, 100));
    QImage pressed = Shot();
    EXPECT_EQ(At(pressed, PlotPoint(150, 2).x(), PlotPoint(150, 2).y()), Rgb(kBack));
    EXPECT_EQ(QColor(pressed.pixel(PlotPoint(100, 0).x(),
                                   chart.Model().Layout().MarkerStrip().bottom - 3)),
              CGdiPainter::Face());  // the old marker is gone
    Drag(&chart, PlotPoint(350, 100));
    Release(&chart, PlotPoint(350, 100));
    EXPECT_EQ(At(Shot(), PlotPoint(320, 2).x(), PlotPoint(320, 2).y()), Rgb(kBack) ^ 0x005050u);
    EXPECT_EQ(chart.CurveDrawCount(), draws);
    EXPECT_EQ(file.reads, reads);
}

TEST_F(ChartFixture, DoubleClickSwitchesMode) {
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, PlotPoint(120, 50));
    EXPECT_EQ(chart.GetMode(), 1);
    int64_t a = 1, b = 1;
    chart.GetCursorRange(&a, &b);
    EXPECT_EQ(a, 0);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, PlotPoint(120, 50));
    EXPECT_EQ(chart.GetMode(), 0);
    EXPECT_EQ(chart.GetCursorTime(), chart.Model().Scale().PixelToTime(120, 399));
}

TEST_F(ChartFixture, CopyPutsTheSelectedPlotColumnsOnTheClipboard) {
    EXPECT_FALSE(chart.CopySelection());  // no selection
    chart.SetMode(1);
    Press(&chart, PlotPoint(100, 100));
    Drag(&chart, PlotPoint(199, 100));
    Release(&chart, PlotPoint(199, 100));
    ASSERT_TRUE(chart.CopySelection());
    QImage copy = QGuiApplication::clipboard()->image();
    int64_t a = 0, b = 0;
    chart.GetCursorRange(&a, &b);
    const int x1 = chart.Model().Scale().TimeToPixel(a, chart.Model().Layout().PlotWidth());
    const int x2 = chart.Model().Scale().TimeToPixel(b, chart.Model().Layout().PlotWidth());
    EXPECT_EQ(copy.width(), std::abs(x2 - x1) + 1);
    EXPECT_EQ(copy.height(), chart.Model().Layout().PlotHeight());
}

TEST_F(ChartFixture, PanAndZoomOnTheValueAxis) {
    QPoint axis(20, 100);
    Press(&chart, axis);
    Drag(&chart, axis + QPoint(0, 1));
    Release(&chart, axis + QPoint(0, 1));
    EXPECT_FLOAT_EQ(chart.Model().Scale().TopGridValue(), 120.0f);
    EXPECT_EQ(chart.Model().Scale().PanRemainder(), -39);

    QSignalSpy menu(&chart, &CCurveCtrl::RightButtonReleased);
    Press(&chart, axis, Qt::RightButton);
    Drag(&chart, axis - QPoint(0, 10), Qt::RightButton);
    EXPECT_EQ(chart.Model().Scale().GridSpacing(), 50);
    // released over the plot: the end of a zoom opens no menu
    Release(&chart, PlotPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(menu.count(), 0);
}

// Every move of a value-axis drag, pan (left button) or zoom (right button), changes the
// scale at once; the axis and the curves are drawn once, at the next paint, as a full redraw
// would draw them.
TEST_F(ChartFixture, ABurstOfValueAxisMovesDrawsTheCurvesOncePerPaint) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.repaint();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        const auto scale = [this] {
            const CChartScale& m = chart.Model().Scale();
            return std::tuple(m.TopGridValue(), m.GridSpacing(), m.PanRemainder());
        };
        const auto before = scale();
        const int draws = chart.CurveDrawCount();
        const QPoint axis(20, 100);
        Press(&chart, axis, button);
        for (int i = 1; i <= 12; ++i)
            Drag(&chart, axis - QPoint(0, i), button);
        Release(&chart, axis - QPoint(0, 12), button);
        EXPECT_NE(scale(), before) << button;
        EXPECT_EQ(chart.CurveDrawCount(), draws) << button;
        chart.repaint();
        EXPECT_EQ(chart.CurveDrawCount(), draws + 1) << button;
        chart.repaint();
        EXPECT_EQ(chart.CurveDrawCount(), draws + 1) << button;
        const QImage painted = Shot();
        chart.RedrawAll();
        EXPECT_EQ(Shot(), painted) << button;
    }
}

TEST_F(ChartFixture, ContextMenuOnRightReleaseInThePlotOnly) {
    QSignalSpy menu(&chart, &CCurveCtrl::RightButtonReleased);
    Press(&chart, PlotPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(menu.count(), 0);
    Release(&chart, PlotPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(menu.count(), 1);
    Press(&chart, {20, 100}, Qt::RightButton);
    Release(&chart, {20, 100}, Qt::RightButton);
    EXPECT_EQ(menu.count(), 1);
}

struct OddFile {
    const char* name;
    int records;
    int interval;
    int yGrids;
    float yLow, yHigh;
};

class ChartOddFiles : public testing::TestWithParam<OddFile> {};

// Drawn and driven like any other file: one column, no scale, never a crash.
TEST_P(ChartOddFiles, DrawAndInteractWithoutFailing) {
    const OddFile& f = GetParam();
    FakeSource file(2, f.records, f.interval);
    file.display.yGrids = f.yGrids;
    file.display.yLow = f.yLow;
    file.display.yHigh = f.yHigh;
    file.display.xGrids = 0;
    CCurveCtrl chart;
    chart.resize(300, 200);
    chart.SetFile(&file);
    chart.ApplyFileDisplay();
    chart.Refresh();
    const ChartRect& plot = chart.Model().Layout().Plot();
    Press(&chart, {plot.left + 20, plot.top + 20});
    QTest::keyClick(&chart, Qt::Key_Right);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, QPoint(plot.left + 20, plot.top + 20));
    Press(&chart, {plot.left + 10, plot.top + 20});
    Drag(&chart, {plot.left + 100, plot.top + 20});
    Release(&chart, {plot.left + 100, plot.top + 20});
    chart.CopySelection();
    Press(&chart, {20, 50});
    Drag(&chart, {20, 80});
    Release(&chart, {20, 80});
    EXPECT_FALSE(chart.grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(Table, ChartOddFiles,
                         testing::Values(OddFile{"no_records", 0, 10, 5, 0, 100},
                                         OddFile{"one_record", 1, 10, 5, 0, 100},
                                         OddFile{"interval_zero", 50, 0, 5, 0, 100},
                                         OddFile{"no_value_divisions", 50, 10, 0, 0, 100},
                                         OddFile{"equal_y_limits", 50, 10, 5, 20, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartInAView, RefreshAfterTheViewWasResizedDrawsTheCurvesOnce) {
    FakeSource file(2, 100, 10);
    QWidget view;
    view.resize(600, 400);
    CCurveCtrl chart(&view);
    chart.setGeometry(2, 24, 100, 100);
    chart.SetFile(&file);
    chart.ApplyFileDisplay();
    view.show();
    chart.Refresh();
    view.resize(700, 500);
    const int draws = chart.CurveDrawCount();
    chart.Refresh();
    EXPECT_EQ(chart.CurveDrawCount(), draws + 1);
    EXPECT_EQ(chart.width(), 700 - 2 - 2);
    EXPECT_EQ(chart.Model().Layout().Client().Width(), chart.width());
    chart.resize(500, 300);  // a resize from elsewhere draws the chart anew
    EXPECT_EQ(chart.CurveDrawCount(), draws + 2);
    EXPECT_EQ(chart.Model().Layout().Client().Width(), 500);
}

TEST(ChartWithoutFile, ShowsItsEmptyFrame) {
    CCurveCtrl chart;
    chart.resize(300, 200);
    chart.Refresh();
    QImage shot = chart.grab().toImage();
    const ChartRect& plot = chart.Model().Layout().Plot();
    EXPECT_EQ(shot.pixel(plot.left + plot.Width() / 2, plot.top + plot.Height() / 2) & 0xFFFFFF,
              0u);
    EXPECT_EQ(QColor(shot.pixel(20, 60)), CGdiPainter::Face());
    EXPECT_FALSE(chart.CopySelection());
}

// The sample file as the program writes it (0 .. 100 in 5 steps), read from disk by a chart
// whose plot is `plotHeight` pixels high.
struct SampleChart {
    explicit SampleChart(int plotHeight) {
        const std::string path = dir.filePath(QStringLiteral("sample.plr")).toStdString();
        auto file = std::make_unique<CQFile>();
        opened = mkfixture::WriteBytes(path, mkfixture::BuildNativeFile(mkfixture::SampleSpec())) &&
                 file->Open(path);
        source = std::make_unique<CQFileSource>(std::move(file));
        chart.resize(800, 36 + plotHeight);
        if (opened)
            chart.SetFile(source.get());
        chart.ApplyFileDisplay();
        chart.Refresh();
        chart.show();
    }
    QTemporaryDir dir;
    bool opened = false;
    std::unique_ptr<CQFileSource> source;
    CCurveCtrl chart;
};

// On a plot 858 high the sample's steps round to 172 pixels and its zero row falls 2 pixels
// below the plot: "0.00" is drawn all the same, moved in to the strip's bottom, as on the
// heights where the zero row falls on the plot or on its edge.
TEST(ChartOverTheSampleFile, TheZeroRowIsLabelledWhereTheSpacingRoundsItBelowThePlot) {
    struct Row {
        const char* why;
        int plotHeight;
    };
    const Row rows[] = {
        {"spacing 172, the zero row 2 pixels below", 858},
        {"spacing 172, the zero row 1 pixel below", 859},
        {"spacing 172, the zero row on the edge", 860},
        {"spacing 171, the zero row 2 pixels above the edge", 857},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        SampleChart c(r.plotHeight);
        ASSERT_TRUE(c.opened);
        ASSERT_EQ(c.chart.Model().Layout().PlotHeight(), r.plotHeight);
        const ChartRect& strip = c.chart.Model().Layout().ValueStrip();
        QStringList drawn;
        const auto labels = c.chart.ValueAxisLabels();
        ASSERT_FALSE(labels.empty());
        for (const auto& label : labels)
            drawn << label.text;
        EXPECT_EQ(drawn.join(' ').toStdString(), "100.00 80.00 60.00 40.00 20.00 0.00");
        EXPECT_EQ(labels.back().rect.bottom, strip.Height());
        // Text is on the screen in the strip's bottom, a label high, left of the ticks.
        const QImage shot = c.chart.grab().toImage();
        int ink = 0;
        for (int y = strip.Height() - QFontMetrics(labels.back().font).height(); y < strip.Height();
             ++y)
            for (int x = 0; x < strip.Width() - 6; ++x)
                ink += qGray(shot.pixel(strip.left + x, strip.top + y)) < 80;
        EXPECT_GT(ink, 20);
    }
}

// A chart of one channel, grid off, whose value strip shows low .. high in `grids` steps on a
// plot `plotHeight` high, dragged `drag` pixels down (up when negative).
struct AxisState {
    float low;
    float high;
    int grids;
    int plotHeight;
    int drag;
};

std::string Describe(const AxisState& s) {
    return std::to_string(s.low) + " .. " + std::to_string(s.high) + " in " +
           std::to_string(s.grids) + " on " + std::to_string(s.plotHeight) + ", dragged " +
           std::to_string(s.drag);
}

struct AxisChart {
    AxisChart() : file(1, 100, 10) {
        file.display.gridShown = 0;
        file.display.yMode = 1;
        chart.SetFile(&file);
        chart.show();
    }
    void Show(const AxisState& s) {
        ShowRange(chart, file, s.low, s.high, s.grids, 700, s.plotHeight);
        chart.Model().BeginPan(10, 1000);
        chart.Model().PanTo(10, 1000 + s.drag);
        chart.Model().EndPan();
    }
    // Whether each label drawn is that of a row beyond the strip, moved in (a row's text is
    // its own on the axis).
    std::vector<bool> MovedIn(const std::vector<CCurveCtrl::PlacedText>& labels) const {
        std::vector<bool> moved;
        const int h = chart.Model().Layout().ValueStrip().Height();
        const std::vector<ValueTick> ticks = chart.Model().ValueAxisTicks();
        for (const auto& label : labels)
            moved.push_back(std::any_of(ticks.begin(), ticks.end(), [&](const ValueTick& t) {
                return t.labelled && (t.y < 0 || t.y > h) && label.text.toStdString() == t.text;
            }));
        return moved;
    }
    FakeSource file;
    CCurveCtrl chart;
};

// A row of the range just beyond an edge keeps its label, moved in, only where the label next
// to it, drawn in its face, stays clear of it: the labels are 15 pixels high, not the 14 of
// their face. On a plot 238 high, as in the 700 x 300 view where it was seen, the ten steps of
// 0 .. 100 are 24 pixels apart and the zero row falls 2 below: "0.00" would stand in 223 .. 237
// over "10.00" in 209 .. 223; on 239, 1 below, 10.00 is 23 above the edge, clear of it. Across
// ranges, faces (0 .. 1e5 and 0 .. 990 take smaller ones), steps, heights and drags, no label
// moved in touches its neighbour.
TEST(ChartValueAxis, ALabelMovedInAtAnEdgeKeepsClearOfItsNeighbourAsDrawn) {
    AxisChart c;
    struct Named {
        const char* why;
        AxisState state;
        const char* last;  // the bottom label drawn
    };
    const Named named[] = {
        {"0 .. 100 in 10 on 238: the zero row 2 below, 10.00 22 above the edge",
         {0, 100, 10, 238, 0},
         "10.00"},
        {"0 .. 100 in 10 on 240: the zero row on the edge", {0, 100, 10, 240, 0}, "0.00"},
        {"0 .. 100 in 10 on 239: the zero row 1 below, 10.00 23 above the edge",
         {0, 100, 10, 239, 0},
         "0.00"},
        {"0 .. 100 in 5 on 858: the zero row 2 below, 20.00 170 above",
         {0, 100, 5, 858, 0},
         "0.00"},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.why);
        c.Show(n.state);
        ASSERT_EQ(c.chart.Model().Layout().PlotHeight(), n.state.plotHeight);
        const auto labels = c.chart.ValueAxisLabels();
        ASSERT_GE(labels.size(), 2U);
        EXPECT_EQ(labels.back().text.toStdString(), n.last);
        EXPECT_LE(labels[labels.size() - 2].rect.bottom, labels.back().rect.top);
    }
    int movedIn = 0;
    for (const auto& [low, high] :
         {std::pair{0.0f, 100.0f}, {-50.0f, 50.0f}, {0.0f, 1e5f}, {0.0f, 990.0f}})
        for (const int grids : {2, 5, 10, 20})
            for (int plotHeight = 150; plotHeight <= 330; ++plotHeight)
                for (const int drag : {-6, -3, 0, 3, 6}) {
                    const AxisState s{low, high, grids, plotHeight, drag};
                    c.Show(s);
                    const auto labels = c.chart.ValueAxisLabels();
                    const std::vector<bool> moved = c.MovedIn(labels);
                    for (size_t i = 0; i < labels.size(); ++i) {
                        if (!moved[i])
                            continue;
                        ++movedIn;
                        if (i > 0) {
                            EXPECT_LE(labels[i - 1].rect.bottom, labels[i].rect.top)
                                << Describe(s) << ": " << labels[i].text.toStdString();
                        }
                        if (i + 1 < labels.size()) {
                            EXPECT_LE(labels[i].rect.bottom, labels[i + 1].rect.top)
                                << Describe(s) << ": " << labels[i].text.toStdString();
                        }
                    }
                }
    EXPECT_GT(movedIn, 1000);
}

}  // namespace
