/*
 * Drives the channel strip as a live widget inside a 600 x 400 parent: a click whose save fails,
 * scrolling with the bar's own steps, and a refresh with no file. A strip with rows gets its file,
 * is set shown and sits in a shown parent before Refresh(1); only then are its check boxes and
 * scroll bar looked up. The first test ties a curve to the same source, so a redraw caused by the
 * click would show in the draw count.
 */
#include "charts/CSelChnl.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "FakeSource.h"
#include "MouseEvents.h"
#include "charts/CCurveCtrl.h"

namespace {

TEST(SelChnl, FailedSaveShowsTheMessageAndLeavesTheCurve) {
    FakeSource file(3, 10, 1);
    file.writeOk = false;
    QWidget parent;
    parent.resize(600, 400);
    CCurveCtrl chart(&parent);
    CSelChnl strip(&parent);
    chart.SetFile(&file);
    chart.ApplyFileDisplay();
    chart.Refresh();
    strip.SetFile(&file);
    strip.SetCurve(&chart);
    strip.SetShown(1);
    parent.show();
    strip.Refresh(1);
    ASSERT_NE(strip.CheckBox(1), nullptr);
    // Taken after the setup has done its drawing, so an equal count at the end means the failed
    // save caused no redraw.
    const int draws = chart.CurveDrawCount();
    QString message;
    bool clickOver = false;
    bool shownAfterTheClick = false;
    // While the message is up the view is resized, which rebuilds the rows: the check box
    // that was clicked goes.
    QTimer closer;
    // The timer runs before the click, so it would also catch a message opened inside the click
    // handler; clickOver would then still be false and the test would fail.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            message = box->text();
            shownAfterTheClick = clickOver;
            strip.Refresh(1);
            box->close();
        }
    });
    closer.start(5);
    QTest::mouseClick(strip.CheckBox(1), Qt::LeftButton, {}, QPoint(8, 15));
    clickOver = true;
    // Waiting runs the event loop, which lets the message open and the timer close it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !message.isEmpty(); }, 5000));
    EXPECT_EQ(message, QStringLiteral("保存文件信息失败！"));
    EXPECT_TRUE(shownAfterTheClick);
    EXPECT_EQ(file.channels[1].state, 0);  // the new state stays in memory
    EXPECT_EQ(chart.CurveDrawCount(), draws);
}

// The scroll bar's own arrows and page areas take the rows to either end of the range.
TEST(SelChnl, ScrollBarStepsReachBothEnds) {
    FakeSource file(12, 10, 1);
    QWidget parent;
    parent.resize(600, 400);
    CSelChnl strip(&parent);
    strip.SetFile(&file);
    strip.SetShown(1);
    parent.show();
    strip.Refresh(1);
    QScrollBar* bar = strip.ScrollBar();
    ASSERT_NE(bar, nullptr);
    // Each start lies one step from the end it aims at: 99 and 1 for a line, 95 and 5 for a page.
    struct Row {
        const char* why;
        int from;
        QAbstractSlider::SliderAction step;
        int expected;
    } rows[] = {
        {"line down", 99, QAbstractSlider::SliderSingleStepAdd, 100},
        {"page down", 95, QAbstractSlider::SliderPageStepAdd, 100},
        {"line up", 1, QAbstractSlider::SliderSingleStepSub, 0},
        {"page up", 5, QAbstractSlider::SliderPageStepSub, 0},
    };
    for (const Row& r : rows) {
        bar->setSliderPosition(r.from);
        bar->triggerAction(QAbstractSlider::SliderMove);
        ASSERT_EQ(strip.ScrollPos(), r.from) << r.why;
        bar->triggerAction(r.step);
        EXPECT_EQ(strip.ScrollPos(), r.expected) << r.why;
        // One position is 30 pixels, so at 100 the first check box sits at -3000.
        EXPECT_EQ(strip.CheckBox(0)->y(), -30 * r.expected) << r.why;
    }
}

TEST(SelChnl, WithoutAFileNoRowsAndNoScrollBar) {
    QWidget parent;
    parent.resize(600, 400);
    CSelChnl strip(&parent);
    strip.SetShown(1);
    strip.SetFile(nullptr);
    strip.Refresh(1);
    EXPECT_EQ(strip.HasFile(), 0);
    EXPECT_EQ(strip.ScrollBar(), nullptr);
    EXPECT_EQ(strip.CheckBox(0), nullptr);
    // Without a file the strip still takes its place: 600 - 150 = 450 from the left and the
    // parent's full height.
    EXPECT_EQ(strip.geometry(), QRect(450, strip.y(), 150, 400));
}

}  // namespace
