// The process chart and its view offscreen: curves where the model puts them, the cursor
// under the mouse, the read-out, and the view opened from the history view's command.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>

#include "CMainFrame.h"
#include "FakeSource.h"
#include "MouseEvents.h"
#include "PdfProbe.h"
#include "TempFolder.h"
#include "app/CommandIds.h"
#include "charts/CGdiPainter.h"
#include "charts/CHCView.h"
#include "charts/CHPView.h"
#include "charts/CProcess.h"
#include "charts/PageLoop.h"
#include "charts/RegisterHistoryView.h"
#include "mkfixture/Fixture.h"
#include "platform/ProgramSettings.h"

namespace {

constexpr int64_t kStart = 1700000000;

// 121 records at 60 s: a heating ramp from 20 'C to 121 'C, then 121 'C; range 0 to 150.
struct ProcessChartFixture : testing::Test {
    ProcessChartFixture() : file(1, 121, 60, kStart) {
        file.channels[0].low = 0;
        file.channels[0].high = 150;
        file.valueOf = [](int, int r) { return r < 20 ? 20.0f + r * 5.05f : 121.0f; };
        chart.resize(711, 501);
        chart.SetTimeRange(kStart, file.GetEndTime());
        chart.SetChannel(0);
        chart.SetParams(121, 10, 100);
        chart.SetFRange(0, 120);
        chart.SetFile(&file);
        chart.show();
    }
    QImage Shot() { return chart.grab().toImage(); }
    static QColor At(const QImage& image, ChartPoint p) { return image.pixelColor(p.x, p.y); }

    FakeSource file;
    CProcess chart;
};

TEST_F(ProcessChartFixture, CurvesAreDrawnAtTheModelsPixels) {
    const ProcessGeometry g = chart.Geometry();
    const QImage shot = Shot();
    const std::vector<ChartPoint> t = chart.Model().TemperatureCurve(g);
    const std::vector<ChartPoint> f = chart.Model().FCurve(g);
    ASSERT_FALSE(t.empty());
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(At(shot, t[t.size() / 2]), QColor(255, 0, 0));
    EXPECT_EQ(At(shot, t[t.size() / 4]), QColor(255, 0, 0));
    EXPECT_EQ(At(shot, f[f.size() * 3 / 4]), QColor(0, 255, 0));
    EXPECT_EQ(At(shot, f.back()), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(g.x0 + g.wp / 2, g.y0 - 3), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(g.x0, g.y0 - g.hp / 3), QColor(Qt::black));  // the F axis
}

TEST_F(ProcessChartFixture, ClickAndDragMoveTheCursorBothButtonsDoNot) {
    const ProcessGeometry g = chart.Geometry();
    Press(&chart, {g.x0 - 5, g.y0 - 20});
    EXPECT_EQ(chart.Model().CursorTime(), 0) << "left of the plot";
    Press(&chart, {g.x0 + 100, g.y0 - 20});
    const int64_t clicked = chart.Model().CursorTime();
    EXPECT_EQ(clicked, chart.PixelToTime(100, g.wp));
    Drag(&chart, {g.x0 + 300, g.y0 - 20});
    EXPECT_EQ(chart.Model().CursorTime(), chart.PixelToTime(300, g.wp));
    SendMouse(&chart, QEvent::MouseMove, {g.x0 + 400, g.y0 - 20}, Qt::NoButton,
              Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(chart.Model().CursorTime(), chart.PixelToTime(300, g.wp));
    Release(&chart, {g.x0 + 400, g.y0 - 20});

    // The cursor line and the read-out box beside it, inside the plot.
    const QImage shot = Shot();
    const int x = *chart.Model().CursorColumn(g);
    EXPECT_EQ(shot.pixelColor(x, g.y0 - 80), QColor(Qt::black));
    const ProcessReadout r = chart.Model().Readout(x, g);
    EXPECT_EQ(r.box.left, x + 10);
    EXPECT_EQ(shot.pixelColor(r.box.left + 5, r.box.top + 50), CGdiPainter::Face());
    ASSERT_TRUE(r.value);
    EXPECT_FLOAT_EQ(*r.value, 121.0f);

    Press(&chart, {g.x0 + g.wp - 1, g.y0 - 20});
    const ProcessReadout last = chart.Model().Readout(*chart.Model().CursorColumn(g), g);
    EXPECT_EQ(last.box.right, g.x0 + g.wp);
    // 101 records at Td, and 0.45 from the four ramp records above 100 'C.
    EXPECT_NEAR(last.f, 101.45f, 0.01f);
}

// F ranges near the float limits: every F label is drawn whole inside its rect, none cut at
// its left edge.
TEST_F(ProcessChartFixture, FLabelsNearTheFloatLimitsAreDrawnWhole) {
    for (const auto& [low, high] : {std::pair{0.0f, 3.4e38f}, std::pair{-3e38f, 3e38f}}) {
        chart.SetFRange(low, high);
        const ProcessGeometry g = chart.Geometry();
        const QImage shot = Shot();
        const ProcessAxes axes = chart.Model().Axes(g);
        for (int i = 0; i < 10; ++i) {
            const ChartRect r = axes.texts[10 + 2 * i].rect;
            int inked = 0;
            for (int y = r.top; y < r.bottom; ++y)
                inked += shot.pixelColor(r.left, y) == QColor(Qt::white) ? 0 : 1;
            EXPECT_EQ(inked, 0) << high << ", label " << i << ": cut at the left edge";
        }
    }
}

TEST_F(ProcessChartFixture, RightButtonInsideThePlotAsksForTheMenu) {
    QSignalSpy spy(&chart, &CProcess::RightButtonReleased);
    const ProcessGeometry g = chart.Geometry();
    Release(&chart, {g.x0 - 20, g.y0 - 20}, Qt::RightButton);
    EXPECT_EQ(spy.count(), 0);
    Release(&chart, {g.x0 + 20, g.y0 - 20}, Qt::RightButton);
    EXPECT_EQ(spy.count(), 1);
}

// One A4 landscape page with the curves where the print geometry puts them.
TEST_F(ProcessChartFixture, PrintsOneLandscapePageWithTheCurves) {
    TempFolder folder;
    const std::string pdf = folder.File("process.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(PrintPageRange(printer, 1, 1, [&](QPainter& painter, const ChartRect& area, int) {
        chart.Print(painter, area);
    }));
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(PdfInfo(pdf, "Page size").find("(A4)"), std::string::npos);
    constexpr int kDpi = 50;
    const QImage page = PdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());

    const ProcessGeometry g =
        CProcessModel::PrintGeometry({0, 0, printer.width(), printer.height()});
    const QRectF paper = printer.pageLayout().paintRectPixels(printer.resolution());
    const double k = static_cast<double>(kDpi) / printer.resolution();
    auto colourNear = [&](ChartPoint p, QColor want) {
        const QPoint at(static_cast<int>((paper.left() + p.x) * k),
                        static_cast<int>((paper.top() + p.y) * k));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = page.pixelColor(at.x() + dx, at.y() + dy);
                if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                        std::abs(c.blue() - want.blue()) <
                    90)
                    return true;
            }
        return false;
    };
    const std::vector<ChartPoint> t = chart.Model().TemperatureCurve(g);
    const std::vector<ChartPoint> f = chart.Model().FCurve(g);
    int red = 0;
    int green = 0;
    for (size_t i = 1; i < 10; ++i) {
        red += colourNear(t[t.size() * i / 10], QColor(255, 0, 0)) ? 1 : 0;
        green += colourNear(f[f.size() * i / 10], QColor(0, 255, 0)) ? 1 : 0;
    }
    EXPECT_GE(red, 8);
    EXPECT_GE(green, 7);
}

// The history view's command asks for the parameters, then shows the visible window in a
// frame of its own; asked again, it gives the open chart the new parameters.
TEST(HistoryPasteurisation, OpensTheChartOverTheVisibleWindowAndUpdatesIt) {
    TempProgramFolder folder;
    mkfixture::NativeSpec spec;
    spec.channels = 2;
    spec.records = 240;
    spec.interval = 60;
    spec.sterilisation = true;
    spec.channel.push_back(mkfixture::DefaultChannel(0));
    spec.channel[0].setting[kRangeLow] = mkfixture::Packed(0, 1);
    spec.channel[0].setting[kRangeHigh] = mkfixture::Packed(1500, 1);
    const std::string path = folder.File("run.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));

    SterParams answer;
    answer.td = 121.1f;
    answer.z = 10;
    answer.trip = 100;
    answer.high = 200;
    int asked = 0;
    CHCView::SetSterDialog([&](QWidget*, int channels) -> std::optional<SterParams> {
        ++asked;
        EXPECT_EQ(channels, 2);
        return answer;
    });
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    RegisterHistoryView(frame);
    frame.OpenFile(QString::fromStdString(path));
    auto* area = frame.findChild<QMdiArea*>();
    auto* history = qobject_cast<CHCView*>(area->subWindowList().first()->widget());
    ASSERT_NE(history, nullptr);
    int64_t start = 0;
    int64_t end = 0;
    history->Chart().GetTimeRange(&start, &end);

    ASSERT_TRUE(history->RunCommand(cmd::kPasteurisation));
    ASSERT_NE(history->PasteurisationFrame(), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_EQ(history->PasteurisationFrame()->windowTitle(),
              QString::fromStdString("灭菌实验曲线 [" + path + "]"));
    auto* view = qobject_cast<CHPView*>(history->PasteurisationFrame()->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Start(), start);
    EXPECT_EQ(view->End(), end);
    EXPECT_FLOAT_EQ(view->Chart().Model().Params().td, 121.1f);
    // By hand: the heating passes 100 'C at record 48 and its twelve records up to 119.4 'C
    // add 10^((T - 121.1) / 10) each, 2.08 together; the 121 records of the hold (60 to 180)
    // add 1.00 each. F at the end of the hold: 123.08.
    const std::vector<CSterRun::Record>& records = view->Chart().Model().Run().Records();
    EXPECT_NEAR(records[59].f, 2.08f, 0.01f);
    EXPECT_NEAR(records[180].f, 123.08f, 0.05f);
    answer.z = 12;
    ASSERT_TRUE(history->RunCommand(cmd::kPasteurisation));
    EXPECT_EQ(area->subWindowList().size(), 2);
    EXPECT_FLOAT_EQ(view->Chart().Model().Params().z, 12.0f);
    EXPECT_EQ(asked, 2);

    // Closing the history view closes the chart that borrows its file.
    QPointer<QMdiSubWindow> chartFrame = history->PasteurisationFrame();
    area->subWindowList().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chartFrame.isNull());
    CHCView::SetSterDialog(nullptr);
}

}  // namespace
