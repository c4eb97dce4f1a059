// The trend chart printed through the shared page loop into a PDF file at 600 dpi, read back
// with poppler's tools.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QPrinter>

#include "FakeSource.h"
#include "PdfProbe.h"
#include "TempFolder.h"
#include "ZoneScope.h"
#include "charts/CCurveCtrl.h"
#include "charts/CGdiPainter.h"
#include "charts/CQFileSource.h"
#include "charts/CRange.h"
#include "charts/CTrendPrintLayout.h"
#include "charts/PageLoop.h"
#include "charts/PaperInk.h"
#include "charts/ValueText.h"
#include "mkfixture/Fixture.h"
#include "settings/ViewSettings.h"

namespace {

constexpr uint32_t kRed = 0x000000FF;  // 0x00BBGGRR
constexpr uint32_t kBlue = 0x00FF0000;
// A pixel of the read-back page is 0.72 points, about a quarter of a millimetre, so the two pixels
// that Near allows come to half a millimetre on paper.
constexpr int kDpi = 100;  // of the read-back pages

// Prints a chart over a made-up file into a PDF in a temporary folder. The tests then build a
// second CTrendPrintLayout from the same model, area and scale, which tells them where a curve,
// label or line should be, and look for it at that place on the read-back page. The layout must
// match the print: it is built after the printer's resolution is set and, for continuous pages,
// with the page's own time window.
struct PrintFixture : testing::Test {
    PrintFixture() : file(12, 200, 10), printer(QPrinter::HighResolution) {
        file.device = "Kiln-7";
        file.display.gridShown = 0;
        // Channel 0 climbs from 20 to 69 and starts again every 50 records. The others all lie
        // flat at 80, one on top of the other, so a test can look there just for the channel drawn
        // last.
        file.valueOf = [](int ch, int r) { return static_cast<float>(ch == 0 ? 20 + r % 50 : 80); };
        file.channels[0].colour = kRed;
        file.channels[0].pen = 2;
        file.channels[1].colour = kBlue;
        file.labels = {{file.GetStartTime() + 500, "Label"}};
        chart.resize(800, 500);
        chart.SetFile(&file);
        chart.ApplyFileDisplay();
        chart.Refresh();
        pdf = folder.File("trend.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    // Before a continuous print the chart must have been given its range with SetPrintRange, as
    // the tests below do. The pages first to last are both included, counted from 1.
    bool Print(int first, int last, bool continuous) {
        return PrintPageRange(printer, first, last,
                              [&](QPainter& painter, const ChartRect& area, int page) {
                                  if (continuous)
                                      chart.PrintContinuousPage(painter, area, page);
                                  else
                                      chart.PrintPage(painter, area, page);
                              });
    }
    // A printer pixel as a pixel of the read-back page.
    QPoint OnPage(int x, int y) const {
        // The chart counts pixels from the corner of the printable area, but the read-back image
        // shows the whole sheet, so the margin is added before scaling. At 1200 dpi with a margin
        // of 200 pixels, x = 1000 lands on (200 + 1000) * 100 / 1200 = 100.
        const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
        const double k = static_cast<double>(kDpi) / printer.resolution();
        return {static_cast<int>((paper.left() + x) * k), static_cast<int>((paper.top() + y) * k)};
    }
    // Whether a pixel of the colour lies within two pixels of p.
    static bool Near(const QImage& page, QPoint p, QRgb colour, int tolerance = 60) {
        // Searches a five by five square and sums the differences of red, green and blue, which
        // lets softened edges and rounding through. For pure red, 255, 0, 0, a pixel of 230, 20,
        // 10 differs by 25 + 20 + 10 = 55 and counts at the default tolerance of 60. The point p
        // should lie at least two pixels inside the image.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = page.pixelColor(p.x() + dx, p.y() + dy);
                const QColor want(colour);
                if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                        std::abs(c.blue() - want.blue()) <
                    tolerance)
                    return true;
            }
        return false;
    }

    // The order of the members matters: chart holds a pointer to file and printer writes into
    // folder, and members are destroyed in reverse, so the user of each goes first.
    FakeSource file;
    CCurveCtrl chart;
    TempFolder folder;
    std::string pdf;
    QPrinter printer;
};

TEST_F(PrintFixture, OnePageOfA4LandscapeWithCurveSwatchFrameAndChineseHeader) {
    ASSERT_TRUE(Print(1, 1, false));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(PdfInfo(pdf, "Page size").find("(A4)"), std::string::npos);
    const QImage page = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());

    const ChartRect area{0, 0, printer.width(), printer.height()};
    // The last argument is printer pixels per millimetre, 47.2 at 1200 dpi.
    const CTrendPrintLayout layout(chart.Model(), area,
                                   static_cast<double>(printer.width()) / printer.widthMM());
    EXPECT_EQ(layout.Rows(), 3);  // header, channels 1-8, channels 9-12
    const std::vector<ChartPoint> curve = layout.CurvePoints(0);
    ASSERT_GT(curve.size(), 1000u);
    const QRgb red = CGdiPainter::Colour(kRed).rgb();
    int onCurve = 0;
    // Steps through the curve with a stride that gives at least three samples: for 1001 points
    // these are 100, 497 and 894. All three must then be red, while a longer curve may miss some.
    for (size_t i = 100; i < curve.size(); i += 397)
        onCurve += Near(page, OnPage(curve[i].x, curve[i].y), red) ? 1 : 0;
    EXPECT_GE(onCurve, 3);

    // Channel 1 is looked for in its legend square, since its flat curve at 80 is covered by those
    // of the channels after it.
    for (const PrintLegendCell& c : layout.LegendCells()) {
        if (c.channel != 1)
            continue;
        const ChartRect s = c.swatch;
        EXPECT_TRUE(Near(page, OnPage((s.left + s.right) / 2, (s.top + s.bottom) / 2),
                         CGdiPainter::Colour(kBlue).rgb()));
    }
    // The frame's left edge at mid height, and the axis line.
    const ChartRect& frame = layout.Chart();
    EXPECT_TRUE(Near(page, OnPage(frame.left, (frame.top + frame.bottom) / 2), qRgb(0, 0, 0)));
    EXPECT_TRUE(
        Near(page, OnPage((frame.left + frame.right) / 2, layout.AxisLine()), qRgb(0, 0, 0)));

    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("设备名称"), std::string::npos) << text;
    EXPECT_NE(text.find("Kiln-7"), std::string::npos);
    EXPECT_NE(text.find("打印时间"), std::string::npos);
    EXPECT_NE(text.find("Label"), std::string::npos);
}

// The top and the bottom value label are read whole on the page, below the frame's top line
// and above the axis line, as on the screen; a label in between stays centred on its row.
TEST_F(PrintFixture, TheTopAndBottomValueLabelsStayClearOfTheFrameAndTheTimeAxis) {
    ASSERT_TRUE(Print(1, 1, false));
    const ChartRect area{0, 0, printer.width(), printer.height()};
    const CTrendPrintLayout layout(chart.Model(), area,
                                   static_cast<double>(printer.width()) / printer.widthMM());
    const QFont font = CGdiPainter::Font(QStringLiteral("宋体"), layout.AxisFontHeight(), 300);
    std::vector<PrintValueTick> labels = layout.ValueTicks(QFontMetrics(font).height());
    // With the bare ticks gone, the first and last entries are the top and bottom labels, which
    // the checks below rely on.
    std::erase_if(labels, [](const PrintValueTick& t) { return !t.labelled; });
    ASSERT_GE(labels.size(), 3u);
    const int pen = CTrendPrintLayout::kFramePen;
    const int half = layout.U40() * 3 / 10;  // of a label's height
    // Makes sure the case is a real one: a label centred on its row would run into the frame here,
    // and into the axis on the next line. Without this, the checks that follow could pass with no
    // label ever moved.
    ASSERT_LT(labels.front().y - half, layout.Chart().top + pen) << "centred, it meets the frame";
    ASSERT_GT(labels.back().y + half, layout.AxisLine() - pen) << "centred, it meets the axis";
    for (const PrintValueTick& t : labels) {
        EXPECT_GE(t.textRect.top, layout.Chart().top + pen) << t.text;
        EXPECT_LE(t.textRect.bottom, layout.AxisLine() - pen) << t.text;
        // Tells the two end labels by their address, so the loop must walk labels by reference; a
        // copy would match neither.
        if (&t != &labels.front() && &t != &labels.back()) {
            // Compares sums rather than a halved middle, which would round: a label from 95 to 105
            // on row 100 gives 200 on both sides.
            EXPECT_EQ(t.textRect.top + t.textRect.bottom, 2 * t.y) << t.text;
        }
    }
    // Read back: each word within its band, in points from the page's corner.
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const double k = 72.0 / printer.resolution();
    // Half the pen is added here and taken off for the axis, as a line is drawn centred on its
    // coordinate: the words must clear the ink and not just the middle of the line.
    const double frameTop = (paper.top() + layout.Chart().top + pen / 2) * k;
    const double axisLine = (paper.top() + layout.AxisLine() - pen / 2) * k;
    const std::vector<PdfWord> words = PdfWords(pdf, 1);
    for (const PrintValueTick* t : {&labels.front(), &labels.back()}) {
        const QString text = QString::fromStdString(t->text);
        // The text alone is not enough to find the label, since the same digits may stand
        // elsewhere on the page, so the word must also lie left of the plot.
        const auto word = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
            return w.text == text && w.box.left() < (paper.left() + layout.PlotLeft()) * k;
        });
        ASSERT_NE(word, words.end()) << t->text;
        EXPECT_GT(word->box.top(), frameTop) << t->text;
        EXPECT_LT(word->box.bottom(), axisLine) << t->text;
    }
}

// Every printed value label reads its whole number, left of the plot and right of the frame's
// left line, each clear of the next, from the range's top down to its bottom; labels too wide
// for the axis read as exponents, and ranges near the float limits stay finite.
TEST_F(PrintFixture, EveryValueLabelIsPrintedWholeBesideThePlot) {
    struct Case {
        const char* name;
        float low;
        float high;
        int grids;
        const char* top;
        const char* bottom;  // of the plot: the screen's spacing rounds up, 19 and 8 pixels
        int dpi = 1200;
        const char* between = nullptr;  // a label printed between them
    };
    // Steps are counted down from the top: 100 units in 25 steps make 4 a row, and 24 rows below
    // 50 comes -46.00. In 60 steps a row is 1.67, and 58 rows below 100 comes 3.33. The rows near
    // zero show what a float can hold: around 50000 floats lie 1/256 apart, so -50000.01 is kept
    // as -50000.01171875 and 49999.99 as 49999.98828125, and five steps of 10000 below the latter
    // reads -1.17E-02, not -1.00E-02.
    const Case cases[] = {
        {"0 .. 100 in 10 steps", 0, 100, 10, "100.00", "0.00"},
        {"-50 .. 50 in 25 steps", -50, 50, 25, "50.00", "-46.00"},
        // Every second row by its value, as before: the range's top row carries no label.
        {"0 .. 100 in 25 steps at 150 dpi", 0, 100, 25, "96.00", "8.00", 150},
        {"-50 .. 50 in 25 steps at 150 dpi", -50, 50, 25, "46.00", "-42.00", 150},
        {"0 .. 100 in 60 steps", 0, 100, 60, "100.00", "3.33"},
        {"-1000 .. -10", -1000, -10, 10, "-1.00E+01", "-1.00E+03"},
        {"-1e6 .. 1e6", -1e6f, 1e6f, 10, "1.00E+06", "-1.00E+06"},
        {"0 .. 1e9", 0, 1e9f, 10, "1.00E+09", "0.00E+00"},
        {"-3e38 .. 3e38", -3e38f, 3e38f, 10, "3.00E+38", "-3.00E+38"},
        // The zero row reads 0 whatever stepping down from the top leaves of it.
        {"0 .. 100 in 11 steps at 600 dpi", 0, 100, 11, "100.00", "0.00", 600},
        {"0 .. 1000 in 15 steps", 0, 1000, 15, "1.00E+03", "0.00E+00"},
        {"-1e6 .. 1e6 in 60 steps: the zero row", -1e6f, 1e6f, 60, "1.00E+06", "-9.33E+05", 1200,
         "0.00E+00"},
        // Rows a few float steps of the limits off zero: what was typed puts no zero on them.
        {"-9999995 .. 10000005 in 20 steps: the row of 5", -9999995, 10000005, 20, "1.00E+07",
         "-1.00E+07", 1200, "5.00E+00"},
        {"-1000000.25 .. 999999.75 in 20 steps: the row of -0.25", -1000000.25f, 999999.75f, 20,
         "1.00E+06", "-1.00E+06", 1200, "-2.50E-01"},
        {"-100000.05 .. 899999.95 in 10 steps: the row of -0.05", -100000.05f, 899999.95f, 10,
         "9.00E+05", "-1.00E+05", 1200, "-4.84E-02"},
        {"-50000.01 .. 49999.99 in 10 steps: the row of -0.01", -50000.01f, 49999.99f, 10,
         "5.00E+04", "-5.00E+04", 1200, "-1.17E-02"},
        {"-200000.1 .. 199999.9 in 4 steps: the row of -0.09", -200000.1f, 199999.9f, 4, "2.00E+05",
         "-2.00E+05", 1200, "-9.38E-02"},
    };
    // Accepts two decimals or an exponent form with one leading digit: -46.00 and 1.00E+03 pass,
    // while a label cut to 1.00E or 00E+03 does not.
    static const QRegularExpression number(R"(^-?(\d+\.\d\d|\d\.\d\dE[+-]\d\d)$)");
    for (const Case& c : cases) {
        file.display.yLow = c.low;
        file.display.yHigh = c.high;
        file.display.yGrids = c.grids;
        chart.ApplyFileDisplay();
        chart.Refresh();
        // Set before the print and before the layout is built, for the printer's width and height
        // in pixels follow its resolution. The next print overwrites the same PDF, so the words
        // are read back within the loop.
        printer.setResolution(c.dpi);
        ASSERT_TRUE(Print(1, 1, false)) << c.name;
        const ChartRect area{0, 0, printer.width(), printer.height()};
        const CTrendPrintLayout layout(chart.Model(), area,
                                       static_cast<double>(printer.width()) / printer.widthMM());
        // In points from the page's corner.
        const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
        const double k = 72.0 / printer.resolution();
        const double frameLine = (paper.left() + layout.Chart().left) * k;
        const double penHalf = CTrendPrintLayout::kFramePen / 2.0 * k;
        const double plotLeft = (paper.left() + layout.PlotLeft()) * k;
        const double top = (paper.top() + layout.Chart().top) * k;
        const double axisLine = (paper.top() + layout.AxisLine()) * k;
        std::vector<PdfWord> labels;
        // A word is taken by its centre, not its edges. A label that touches the frame or the axis
        // is thus still collected, and the checks below can fail on it instead of missing it.
        for (const PdfWord& w : PdfWords(pdf, 1))
            if (w.box.center().x() < plotLeft && w.box.center().y() > top &&
                w.box.center().y() < axisLine)
                labels.push_back(w);
        std::sort(labels.begin(), labels.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); });
        ASSERT_GE(labels.size(), 3u) << c.name;
        EXPECT_EQ(labels.front().text.toStdString(), c.top) << c.name;
        EXPECT_EQ(labels.back().text.toStdString(), c.bottom) << c.name;
        if (c.between) {
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const PdfWord& w) {
                return w.text == QString::fromLatin1(c.between);
            })) << c.name;
        }
        for (size_t i = 0; i < labels.size(); ++i) {
            const PdfWord& w = labels[i];
            const std::string at = std::string(c.name) + ": " + w.text.toStdString();
            EXPECT_TRUE(number.match(w.text).hasMatch()) << at;
            EXPECT_GT(w.box.left(), frameLine + penHalf) << at;
            EXPECT_LT(w.box.right(), plotLeft) << at;
            if (i > 0) {
                EXPECT_GE(w.box.top(), labels[i - 1].box.bottom()) << at << ": overlaps";
                // Strictly less, so two rows printed with the same text fail here too.
                EXPECT_LT(w.text.toDouble(), labels[i - 1].text.toDouble()) << at;
            }
        }
    }
}

TEST_F(PrintFixture, CurvesAndLabelValuesBeyondTheRangeStayInsideThePlot) {
    // Channel 1 swings between 103 % and -50 % of its range; the label sits on a 103.
    file.valueOf = [](int ch, int r) { return ch > 0 ? 80.0f : (r % 20 < 10 ? 103.0f : -50.0f); };
    // Record 5 of the file, in the first half of the 20-record cycle, where channel 1 reads 103.
    file.labels = {{file.GetStartTime() + 50, "Label"}};
    ASSERT_TRUE(Print(1, 1, false));
    const QImage page = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    const ChartRect area{0, 0, printer.width(), printer.height()};
    const CTrendPrintLayout layout(chart.Model(), area,
                                   static_cast<double>(printer.width()) / printer.widthMM());
    const auto onPage = [&](const ChartRect& r) {
        // Widened by two pixels a side, so rounding and softened edges do not count as ink
        // outside.
        return QRect(OnPage(r.left, r.top), OnPage(r.right, r.bottom)).adjusted(-2, -2, 2, 2);
    };
    const QRect plot = onPage(layout.Plot());
    QRect swatch;
    for (const PrintLegendCell& c : layout.LegendCells())
        if (c.channel == 0)
            swatch = onPage(c.swatch);
    int above = 0;    // anything over the plot, right of the value axis, up to the paper's edge
    int outside = 0;  // channel 1 outside its plot and its swatch
    int inside = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (y < plot.top() && x > plot.left() && qGray(c.rgb()) < 200)
                ++above;
            // The nested choice yields the counter itself, which ++ then raises. Red in the legend
            // square belongs there and is counted as inside.
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++(plot.contains(x, y) ? inside : swatch.contains(x, y) ? inside : outside);
        }
    EXPECT_EQ(above, 0);
    EXPECT_EQ(outside, 0);
    // Keeps the zero counts above from passing on a page where channel 1 was not drawn at all.
    EXPECT_GT(inside, 1000);
}

TEST_F(PrintFixture, EachLegendSwatchStandsRightBeforeItsOwnName) {
    // The colours differ enough for the tolerance of 30 used below: channel 5 gets 0x00501000,
    // blue 80 and green 16, and channel 4 gets blue 64 and green 0, a difference of 32. No two of
    // the twelve lie closer, so a square cannot pass for its neighbour's.
    for (int ch = 0; ch < 12; ++ch)
        file.channels[static_cast<size_t>(ch)].colour =
            0x00100000u * static_cast<uint32_t>(ch) + 0x00001000u * static_cast<uint32_t>(ch % 4);
    ASSERT_TRUE(Print(1, 1, false));
    const QImage page = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    const ChartRect area{0, 0, printer.width(), printer.height()};
    const CTrendPrintLayout layout(chart.Model(), area,
                                   static_cast<double>(printer.width()) / printer.widthMM());
    const std::vector<PdfWord> words = PdfWords(pdf, 1);
    const double points = 72.0 / kDpi;  // a pixel of the read-back page in points
    for (const PrintLegendCell& c : layout.LegendCells()) {
        const std::string name = "Ch" + std::to_string(c.channel + 1) + "[C]";
        const QPoint left = OnPage(c.swatch.left, (c.swatch.top + c.swatch.bottom) / 2);
        const QPoint right = OnPage(c.swatch.right, (c.swatch.top + c.swatch.bottom) / 2);
        const QRgb colour = CGdiPainter::Colour(file.GetChannelColour(c.channel)).rgb();
        EXPECT_TRUE(Near(page, (left + right) / 2, colour, 30)) << name;
        // The nearest word to the right of the swatch is the channel's own name, on its row.
        const PdfWord* next = nullptr;
        // Among the words that start right of the square and sit within 4 points of its middle
        // row, the leftmost wins.
        for (const PdfWord& w : words)
            if (w.box.left() > right.x() * points &&
                std::abs(w.box.center().y() - right.y() * points) < 4 &&
                (!next || w.box.left() < next->box.left()))
                next = &w;
        ASSERT_NE(next, nullptr) << name;
        EXPECT_EQ(next->text.toStdString(), name);
        EXPECT_LT(next->box.left() - right.x() * points, 12.0) << name;
    }
}

TEST_F(PrintFixture, ContinuousPagesMoveTheWindowOnlyWhilePrinting) {
    int64_t start = 0;
    int64_t end = 0;
    chart.GetTimeRange(&start, &end);
    // 50000 s at 20000 s a page, 2000 records of 10 s, need two and a half pages, so three are
    // printed and the last runs 10000 s past the range.
    chart.SetPrintRange(file.GetStartTime(), file.GetStartTime() + 50000, 3);
    ASSERT_TRUE(Print(1, 3, true));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "3");
    int64_t after0 = 0;
    int64_t after1 = 0;
    chart.GetTimeRange(&after0, &after1);
    EXPECT_EQ(after0, start);
    EXPECT_EQ(after1, end);
    const std::string text = PdfText(pdf);
    // Page 3 at 10 s: from start + 40000 s to start + 60000 s.
    EXPECT_NE(text.find(FormatLocalTime(file.GetStartTime() + 40000, "%Y-%m-%d %H:%M:%S")),
              std::string::npos);
    EXPECT_NE(text.find(FormatLocalTime(file.GetStartTime() + 60000, "%Y-%m-%d %H:%M:%S")),
              std::string::npos);
}

TEST_F(PrintFixture, LastContinuousPageEndsTheCurvesAtTheFileEndAndEachTickReadsItsOwnTime) {
    // 1990 s of data on a page of 20000 s: the data fills the first tenth of the plot.
    chart.SetPrintRange(file.GetStartTime(), file.GetEndTime(), 1);
    ASSERT_TRUE(Print(1, 1, true));
    const QImage page = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());

    CChartScale& scale = chart.Model().Scale();
    const int64_t start = scale.WindowStart();
    const int64_t end = scale.WindowEnd();
    const auto window = CTrendPrintLayout::ContinuousWindow(file.GetStartTime(), 10, 1);
    // Moves the chart's own window to the one the page was printed with, so that the layout
    // matches the page. The old window is put back below, after the tick texts have been copied.
    scale.SetWindow(window.first, window.second);
    const ChartRect area{0, 0, printer.width(), printer.height()};
    const CTrendPrintLayout layout(chart.Model(), area,
                                   static_cast<double>(printer.width()) / printer.widthMM());
    std::vector<std::string> ticks;
    for (const PrintTimeTick& t : layout.TimeTicks())
        if (t.labelled)
            ticks.push_back(t.text);
    scale.SetWindow(start, end);

    // Channels 2 to 12 read 80 throughout, the last drawn in green: the line stops at the
    // file's end.
    const int y = layout.Chart().top + layout.ValueRow(80.0f);
    const int x0 = layout.PlotLeft();
    const int w = layout.PlotWidth();
    const QRgb green = CGdiPainter::Colour(file.channels[11].colour).rgb();
    // One twentieth of the plot is 1000 s, well within the data. The loop after it starts at two
    // tenths, 4000 s, because the data ends at 9.95 % and Near could still find it at the first
    // tenth.
    EXPECT_TRUE(Near(page, OnPage(x0 + w / 20, y), green));
    for (int tenth = 2; tenth < 10; ++tenth)
        EXPECT_FALSE(Near(page, OnPage(x0 + tenth * w / 10, y), green)) << tenth << "/10";

    ASSERT_EQ(ticks.size(), 9u);
    const std::string text = PdfText(pdf);
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NE(text.find(ticks[i]), std::string::npos) << ticks[i];
        if (i > 0) {
            EXPECT_NE(ticks[i], ticks[i - 1]);
        }
    }
}

TEST_F(PrintFixture, ContinuousPageHeaderReadsTheLocalClockOnItsChangeDays) {
    struct Case {
        const char* zone;
        int day[3];
        const char* from;
        const char* to;  // 20000 s later
    };
    // 20000 s are 5 h 33 min 20 s, which from 01:00:00 would end at 06:33:20 on an ordinary day.
    // The clock going forward makes that 07:33:20, going back 05:33:20; Adelaide goes forward in
    // October.
    const Case cases[] = {
        {zones::kBerlin, {2024, 3, 31}, "2024-03-31 01:00:00", "2024-03-31 07:33:20"},
        {zones::kBerlin, {2024, 10, 27}, "2024-10-27 01:00:00", "2024-10-27 05:33:20"},
        {zones::kAdelaide, {2024, 10, 6}, "2024-10-06 01:00:00", "2024-10-06 07:33:20"},
    };
    for (const Case& c : cases) {
        // The zone is set before LocalTime turns 01:00 into a time stamp, and stays set through
        // the print, whose header is expected in local time.
        CZoneScope zone(c.zone);
        file.start = zones::LocalTime(c.day[0], c.day[1], c.day[2], 1, 0, 0);
        // Handed over again because the file's start has moved since the chart last took it; the
        // print range must follow for the same reason.
        chart.SetFile(&file);
        chart.SetPrintRange(file.GetStartTime(), file.GetEndTime(), 1);
        ASSERT_TRUE(Print(1, 1, true)) << c.from;
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find(c.from), std::string::npos) << text;
        EXPECT_NE(text.find(c.to), std::string::npos) << text;
    }
}

TEST(PrintPainter, MergeNotLinesPrintBlackOnWhitePaper) {
    TempFolder folder;
    const std::string pdf = folder.File("line.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(PrintPageRange(printer, 1, 2, [](QPainter& painter, const ChartRect& area, int) {
        CGdiPainter p(painter);
        // Merge-pen-not gives pen OR NOT paper: black over white is 0 OR NOT 255 = 0, black again.
        // At 1200 dpi the pen of 60 pixels is 5 pixels wide on the read-back page, so its middle
        // is full ink.
        p.Line(0, area.bottom / 2, area.right, area.bottom / 2, Qt::black, 60,
               CGdiPainter::MergePenNot);
    }));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    const QImage page = PdfPage(pdf, 2, kDpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(qGray(page.pixel(page.width() / 2, page.height() / 2)), 60);
}

}  // namespace

namespace {

TEST(RoundChartPrint, OneLandscapePageWithTheCurveInItsWidePen) {
    FakeSource file(1, 2000, 60);
    file.channels[0].colour = kRed;
    file.valueOf = [](int, int r) { return static_cast<float>(r % 100); };
    CRange chart;
    chart.resize(600, 400);
    chart.SetFile(&file);
    chart.SetStartTime(file.GetStartTime());
    chart.SetEndTime(file.GetEndTime());
    TempFolder folder;
    const std::string pdf = folder.File("round.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(PrintPageRange(printer, 1, 1, [&](QPainter& painter, const ChartRect& area, int) {
        chart.Print(painter, area.left, area.top, area.right, area.bottom);
    }));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    const QImage page = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    // A model of its own, with its disc fitted to the same printable area, gives the points where
    // the printed curve should run.
    CRoundChartModel model;
    model.SetFile(&file);
    model.SetDisc(CRoundChartModel::FitPage(printer.width(), printer.height()));
    const std::vector<ChartPoint> curve =
        model.HistoryCurve(0, file.GetStartTime(), file.GetEndTime());
    ASSERT_GT(curve.size(), 1000u);
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const double k = static_cast<double>(kDpi) / printer.resolution();
    // The pen is five printer pixels wide: under a pixel of the read-back page, so reddish.
    const auto reddish = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = page.pixelColor(x + dx, y + dy);
                // At 1200 dpi the pen covers 5 * 100 / 1200 = 0.42 of a pixel, so pure red on
                // white comes out near 255, 148, 148. Red leads by 107 there, well over the 40
                // asked for, while black and grey have no lead at all.
                if (c.red() - c.green() > 40 && c.red() - c.blue() > 40)
                    return true;
            }
        return false;
    };
    int red = 0;
    for (size_t i = 50; i < curve.size(); i += 150)
        red += reddish(static_cast<int>((paper.left() + curve[i].x) * k),
                       static_cast<int>((paper.top() + curve[i].y) * k))
                   ? 1
                   : 0;
    // Up to three misses are allowed: 1500 points give ten samples, 50 to 1400, of which seven
    // must be red.
    EXPECT_GE(red, static_cast<int>(curve.size() / 150) - 3);
}

}  // namespace

namespace {

// A 14-channel file as live acquisition and uploads write it: channel i in the settings
// library's default colour i modulo 8, so channel 7, white for the black screen, among them.
// Read back at half the printer's resolution: a curve's 5-pixel pen is over two pixels wide.
struct DefaultColourPrint : testing::Test {
    // With eight colours taken in turn, fourteen channels hold white just once, at index 6; index
    // 14 would be the next.
    static constexpr int kChannels = 14;

    DefaultColourPrint() : printer(QPrinter::HighResolution) {
        mkfixture::NativeSpec spec;
        spec.channels = kChannels;
        spec.records = 1500;
        spec.interval = 10;
        for (int i = 0; i < kChannels; ++i) {
            mkfixture::ChannelSpec c = mkfixture::DefaultChannel(i);
            c.colour = kDefaultChannelColors[static_cast<size_t>(i % 8)];
            spec.channel.push_back(c);
        }
        path = folder.File("live.plr");
        auto file = std::make_unique<CQFile>();
        // A constructor cannot use ASSERT, so the outcome is kept in opened, which the tests check
        // first. If writing fails, the file is not opened at all.
        opened = mkfixture::WriteNativeFile(path, spec) && file->Open(path);
        stored = ReadBytes(path);
        // The source takes over the file, and chart is given a bare pointer to source. Being
        // declared after source, chart is destroyed before it.
        source = std::make_unique<CQFileSource>(std::move(file));
        pdf = folder.File("printed.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setResolution(600);
    }
    // The trend chart over the file in percent, every curve within the plot.
    void ShowTrend() {
        chart.resize(1000, 600);
        chart.SetFile(source.get());
        chart.ApplyFileDisplay();
        chart.Model().SetValueMode(0);
        chart.Refresh();
    }
    // Follows the printer's present resolution, so a test that changes it must do so before
    // calling this, OnPage or Layout: 600 dpi reads back at 300, 300 dpi at 150, and a pen of 5
    // pixels is 2.5 wide in both.
    int ReadDpi() const { return printer.resolution() / 2; }
    CTrendPrintLayout Layout() const {
        return CTrendPrintLayout(chart.Model(), {0, 0, printer.width(), printer.height()},
                                 static_cast<double>(printer.width()) / printer.widthMM());
    }
    QPoint OnPage(ChartPoint p) const {
        const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
        const double k = static_cast<double>(ReadDpi()) / printer.resolution();
        return {static_cast<int>((paper.left() + p.x) * k),
                static_cast<int>((paper.top() + p.y) * k)};
    }
    // The colour channel ch has on paper; it must stand out from the paper.
    QColor Ink(int ch) const { return CGdiPainter::Colour(PaperInk(source->GetChannelColour(ch))); }
    static int Distance(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    }
    // Whether a pixel within two of p has the ink.
    static bool Inked(const QImage& page, QPoint p, const QColor& ink) {
        return PrintFixture::Near(page, p, ink.rgb());
    }
    // Of 40 points along the curve, those that carry the ink; later curves cross it here and
    // there.
    int InkedPoints(const QImage& page, const std::vector<ChartPoint>& curve,
                    const QColor& ink) const {
        int inked = 0;
        // Takes the middles of 40 equal stretches: for 2000 points the indices are 25, 75 and so
        // on to 1975. The highest, 79/80 of the size, stays inside, but an empty curve has no
        // valid index, so callers check the size first.
        for (size_t i = 0; i < 40; ++i)
            inked += Inked(page, OnPage(curve[(2 * i + 1) * curve.size() / 80]), ink) ? 1 : 0;
        return inked;
    }
    // Every channel's curve and legend square on the trend page carry the channel's ink.
    void ExpectEveryChannelInked(int pageNumber) {
        const QImage page = PdfPage(pdf, pageNumber, ReadDpi());
        ASSERT_FALSE(page.isNull());
        const CTrendPrintLayout layout = Layout();
        const std::vector<PrintLegendCell> legend = layout.LegendCells();
        ASSERT_EQ(legend.size(), static_cast<size_t>(kChannels));
        for (const PrintLegendCell& c : legend) {
            SCOPED_TRACE("channel " + std::to_string(c.channel + 1));
            const QColor ink = Ink(c.channel);
            // Sums of the differences of red, green and blue run to 765. Pure yellow stands 255
            // from white and passes; a near-white of 240, 248, 255 stands at 22 and fails.
            EXPECT_GT(Distance(ink, Qt::white), 150);
            const ChartRect& s = c.swatch;
            EXPECT_TRUE(Inked(page, OnPage({(s.left + s.right) / 2, (s.top + s.bottom) / 2}), ink));
            const std::vector<ChartPoint> curve = layout.CurvePoints(c.channel);
            ASSERT_GT(curve.size(), 1000u);
            EXPECT_GE(InkedPoints(page, curve, ink), 30);
        }
    }

    TempFolder folder;
    std::string path;
    bool opened = false;
    std::vector<uint8_t> stored;
    std::unique_ptr<CQFileSource> source;
    CCurveCtrl chart;
    std::string pdf;
    QPrinter printer;
};

TEST_F(DefaultColourPrint, TheTrendPrintsEveryCurveAndLegendSquareVisiblyTheFileUnchanged) {
    ASSERT_TRUE(opened);
    ShowTrend();
    ASSERT_TRUE(PrintPageRange(printer, 1, 1, [&](QPainter& painter, const ChartRect& area, int) {
        chart.PrintPage(painter, area, 1);
    }));
    ExpectEveryChannelInked(1);
    EXPECT_EQ(source->GetChannelColour(6), 0x00FFFFFFu);
    EXPECT_EQ(ReadBytes(path), stored);
}

TEST_F(DefaultColourPrint, TheContinuousPrintPrintsEveryCurveAndLegendSquareVisibly) {
    ASSERT_TRUE(opened);
    ShowTrend();
    chart.SetPrintRange(source->GetStartTime(), source->GetEndTime(), 1);
    ASSERT_TRUE(
        PrintPageRange(printer, 1, 1, [&](QPainter& painter, const ChartRect& area, int page) {
            chart.PrintContinuousPage(painter, area, page);
        }));
    CChartScale& scale = chart.Model().Scale();
    const int64_t start = scale.WindowStart();
    const int64_t end = scale.WindowEnd();
    const auto window =
        CTrendPrintLayout::ContinuousWindow(source->GetStartTime(), source->GetInterval(), 1);
    // ExpectEveryChannelInked builds its layout from the model, so the model must show the printed
    // page's window meanwhile. The window is put back even if an assert in the helper fails, since
    // that leaves the helper alone.
    scale.SetWindow(window.first, window.second);
    ExpectEveryChannelInked(1);
    scale.SetWindow(start, end);
}

// One round chart a channel, a page each, on a printer of 300 dpi.
TEST_F(DefaultColourPrint, TheRoundChartPrintsEveryChannelsCurveVisibly) {
    ASSERT_TRUE(opened);
    printer.setResolution(300);
    CRange round;
    round.resize(600, 400);
    round.SetFile(source.get());
    round.SetStartTime(source->GetStartTime());
    round.SetEndTime(source->GetEndTime());
    ASSERT_TRUE(PrintPageRange(
        printer, 1, kChannels, [&](QPainter& painter, const ChartRect& area, int page) {
            round.SetChannel(page - 1);
            round.Print(painter, area.left, area.top, area.right, area.bottom);
        }));
    CRoundChartModel model;
    model.SetFile(source.get());
    model.SetDisc(CRoundChartModel::FitPage(printer.width(), printer.height()));
    for (int ch = 0; ch < kChannels; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch + 1));
        const QImage page = PdfPage(pdf, ch + 1, ReadDpi());
        ASSERT_FALSE(page.isNull());
        const QColor ink = Ink(ch);
        EXPECT_GT(Distance(ink, Qt::white), 150);
        const std::vector<ChartPoint> curve =
            model.HistoryCurve(ch, source->GetStartTime(), source->GetEndTime());
        ASSERT_GT(curve.size(), 1000u);
        // Stricter than the 30 asked of the trend page, since here a page holds one curve and no
        // later one can cross it.
        EXPECT_GE(InkedPoints(page, curve, ink), 36);
    }
}

}  // namespace
