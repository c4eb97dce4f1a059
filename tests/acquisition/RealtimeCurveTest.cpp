// The real-time trend chart offscreen: the window that follows the newest record, the parked
// window, the scroll bar kept in step and the cursor's return to the newest record.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "FakeSource.h"
#include "acquisition/CRCurve.h"
#include "charts/CBarScrl.h"

namespace {

constexpr int64_t kStart = 1700000000;

class RealtimeCurveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent.resize(700, 400);
        bar.setGeometry(2, 2, 600, 20);
        chart.setGeometry(2, 24, 600, 300);
        chart.SetFile(&file);
        chart.LinkScrollBar(&bar);
        chart.Model().SetFullRange(file.GetStartTime(), file.GetEndTime());
        chart.Refresh();
    }

    // The file grows to this many records and the chart is told.
    void Grow(int records) {
        file.records = records;
        chart.Model().SetFullRange(file.GetStartTime(), file.GetEndTime());
        chart.OnNewRecord();
    }

    int64_t WindowStart() { return chart.Model().Scale().WindowStart(); }
    int64_t WindowEnd() { return chart.Model().Scale().WindowEnd(); }
    int Width() { return chart.Model().Layout().PlotWidth(); }

    QWidget parent;
    FakeSource file{2, 1, 1, kStart};
    CBarScrl bar{&parent};
    CRCurve chart{&parent};
};

TEST_F(RealtimeCurveTest, TheFirstRecordStandsAtTheRightEdge) {
    ASSERT_GT(Width(), 100);
    EXPECT_TRUE(chart.IsFollowing());
    EXPECT_EQ(WindowEnd(), kStart);
    EXPECT_EQ(WindowStart(), kStart - Width());
}

TEST_F(RealtimeCurveTest, FollowingSlidesOneColumnPerRecordOnceThePlotIsFull) {
    Grow(Width() + 1);
    EXPECT_EQ(WindowStart(), kStart);
    Grow(Width() + 2);
    EXPECT_EQ(WindowStart(), kStart + 1);
    EXPECT_EQ(WindowEnd(), kStart + Width() + 1);
    // The thumb stays against the right end.
    EXPECT_NEAR(bar.Model().GetPos() + bar.Model().GetWidth(), 1.0f, 0.01f);
}

TEST_F(RealtimeCurveTest, AResizeFromElsewhereKeepsOneRecordPerColumn) {
    parent.show();
    Grow(2000);
    chart.resize(400, 300);
    ASSERT_EQ(chart.Model().Layout().Client().Width(), 400);
    EXPECT_EQ(WindowEnd(), file.GetEndTime());
    EXPECT_EQ(WindowEnd() - WindowStart(), Width());
}

TEST_F(RealtimeCurveTest, AThumbAwayFromTheRightEndParksTheWindowUntilItIsBack) {
    Grow(4 * Width());
    chart.SetScrollPos(0.25f);
    chart.SetScrollWidth(0.25f);
    EXPECT_FALSE(chart.IsFollowing());
    chart.Recompute();
    const int64_t parked = WindowStart();
    const float position = bar.Model().GetPos();
    Grow(8 * Width());
    EXPECT_EQ(WindowStart(), parked);
    // The file doubled: the thumb shrinks and moves left.
    EXPECT_LT(bar.Model().GetPos(), position);
    EXPECT_LT(bar.Model().GetWidth(), 0.2f);

    chart.SetScrollPos(0.875f);
    chart.SetScrollWidth(0.125f);
    EXPECT_TRUE(chart.IsFollowing());
    Grow(8 * Width() + 1);
    EXPECT_EQ(WindowEnd(), file.GetEndTime());
}

TEST_F(RealtimeCurveTest, TheCursorReturnsToTheNewestRecordAfterTheIdleTime) {
    parent.show();
    Grow(100);
    chart.StartFollowTimer();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return chart.Model().GetCursorTime() == file.GetEndTime(); }, 3000));
    // A cursor drag starts the idle time again.
    const QPoint at(chart.Model().Layout().Plot().left + 10,
                    chart.Model().Layout().Plot().top + 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(chart.mapToGlobal(at)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    EXPECT_EQ(chart.IdleCounter(), 0);
    chart.StopFollowTimer();
    EXPECT_FALSE(chart.IsFollowTimerActive());
}

// The real-time chart draws the history chart's value axis: 0 .. 100 in 5 steps on a plot 858
// high are 172 pixels apart, and the zero row, 2 pixels below the plot, is labelled "0.00"
// in the strip's bottom while the window follows.
TEST_F(RealtimeCurveTest, TheZeroRowJustBelowThePlotIsLabelled) {
    file.display.yLow = 0.0f;
    file.display.yHigh = 100.0f;
    file.display.yGrids = 5;
    chart.ApplyFileDisplay();
    parent.resize(700, 24 + 36 + 858 + 2);  // the chart fits itself below the bar
    chart.Refresh();
    Grow(2000);
    ASSERT_EQ(chart.Model().Layout().PlotHeight(), 858);
    ASSERT_EQ(chart.Model().Scale().GridSpacing(), 172);
    const auto labels = chart.ValueAxisLabels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().text, "100.00");
    EXPECT_EQ(labels.back().text, "0.00");
    EXPECT_EQ(labels.back().rect.bottom, chart.Model().Layout().ValueStrip().Height());
    EXPECT_TRUE(chart.IsFollowing());
}

}  // namespace
