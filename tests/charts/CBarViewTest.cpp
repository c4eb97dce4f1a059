// The bar chart's views rendered offscreen, probed at the pixels the panel model gives.
#include "charts/CBarView.h"

#include <gtest/gtest.h>
#include <QTest>

#include "FakeSource.h"
#include "charts/CGdiPainter.h"
#include "charts/CMinBarView.h"

namespace {

// Shows a bar view over a fake source of three channels and checks the colours at rectangles the
// panel model reports, the refresh timer under repeated repaints, and the regrouping when the
// channel list changes. The tests share one fixture, and the one that edits the channels calls
// OnTimer itself so that the view takes up the change.
constexpr uint32_t kGreen = 0x0000C000;  // 0x00BBGGRR

// Dropping the alpha byte lets the result compare equal to At(), which masks the same way.
QRgb Rgb(uint32_t colorref) {
    return CGdiPainter::Colour(colorref).rgb() & 0x00FFFFFF;
}

struct BarFixture : testing::Test {
    BarFixture() : file(3, 20, 1) {
        for (auto& c : file.channels) {
            c.colour = kGreen;
            c.alarmLow = 10.0f;
            c.alarmHigh = 80.0f;
        }
        // Channel 1 at 90 lies above the high limit of 80 and alarms; the others at 50 stay within
        // 10 .. 80.
        file.valueOf = [](int ch, int) { return ch == 1 ? 90.0f : 50.0f; };
        view.resize(900, 500);
        view.show();
        view.SetFile(&file);
    }
    QRgb At(int x, int y) { return view.Panel().WindowImage()->pixel(x, y) & 0x00FFFFFF; }

    // Declared before the view, so destroyed after it: the view reads the source through a
    // pointer.
    FakeSource file;
    CMinBarView view;
};

TEST_F(BarFixture, BarsInTheChannelColourAndAnAlarmInRedBarAndDigits) {
    const std::vector<BarCell> cells = view.Panel().Model().Cells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(view.Tabs().isVisible());
    const BarValue normal = view.Panel().Model().Value(cells[0]);
    const ChartRect& f = normal.fill;
    EXPECT_EQ(At((f.left + f.right) / 2, f.bottom - 2), Rgb(kGreen));
    EXPECT_EQ(At((f.left + f.right) / 2, f.top - 3), 0u);  // black above the fill
    const BarValue alarm = view.Panel().Model().Value(cells[1]);
    ASSERT_TRUE(alarm.alarm);
    EXPECT_EQ(At((alarm.fill.left + alarm.fill.right) / 2, alarm.fill.bottom - 2), 0xFF0000u);
    int redDigits = 0;
    int whiteDigits = 0;
    for (int y = alarm.textRect.top; y < alarm.textRect.bottom; ++y)
        for (int x = alarm.textRect.left; x < alarm.textRect.right; ++x)
            redDigits += At(x, y) == 0xFF0000u ? 1 : 0;
    const ChartRect& t = normal.textRect;
    for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x)
            whiteDigits += At(x, y) == 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(redDigits, 20);
    EXPECT_GT(whiteDigits, 20);
}

TEST_F(BarFixture, PaintsDoNotDelayTheTick) {
    ASSERT_TRUE(view.Timer().isActive());
    EXPECT_EQ(view.Timer().interval(), 1000);
    for (int i = 0; i < 30; ++i) {
        view.repaint();
        view.Panel().repaint();
        QTest::qWait(10);
    }
    // Thirty waits of 10 ms use up about 300 ms, so under 750 should remain; a paint that
    // restarted the timer would leave nearly 1000.
    EXPECT_LT(view.Timer().remainingTime(), 1000 - 250);
}

TEST_F(BarFixture, MoreVisibleChannelsBringTabsAndAGroupBeyondTheLastIsClamped) {
    file.channels.resize(13, file.channels[0]);
    view.OnTimer();
    EXPECT_TRUE(view.Tabs().isVisible());
    ASSERT_EQ(view.Tabs().count(), 2);
    EXPECT_EQ(view.Tabs().tabText(1), QString::fromUtf8("第2组"));
    view.Tabs().setCurrentIndex(1);
    // Thirteen channels fill a group of 12 and leave one for the second.
    EXPECT_EQ(view.Panel().Model().Cells().size(), 1u);
    file.channels.resize(5);
    view.OnTimer();
    // Five channels need one group, so the selected index 1 falls back to 0.
    EXPECT_EQ(view.CurrentGroup(), 0);
    EXPECT_EQ(view.Panel().Model().Cells().size(), 5u);
}

}  // namespace
