#include "charts/CRealtimeWindow.h"

#include <gtest/gtest.h>

#include "FakeSource.h"
#include "charts/CCurveModel.h"

namespace {

constexpr int64_t kStart = 1700000000;

// A real-time chart over a file of the given records, laid out with a plot 600 pixels wide.
struct Realtime {
    explicit Realtime(int records, int interval = 1) : file(2, records, interval, kStart) {
        model.UseRealtimeWindow();
        model.SetFile(&file);
        model.ApplyFileDisplay();
        model.Resize(652, 300);
    }
    CRealtimeWindow& Window() { return *model.RealtimeWindow(); }
    // As the chart does after each record: a parked window stays where it is.
    void Grow(int records) {
        file.records = records;
        model.SetFullRange(file.GetStartTime(), file.GetEndTime());
        if (Window().IsFollowing())
            model.ComputeTimeWindow();
    }
    int64_t Start() const { return model.Scale().WindowStart(); }
    int64_t End() const { return model.Scale().WindowEnd(); }

    FakeSource file;
    CCurveModel model;
};

TEST(RealtimeWindow, FollowingEndsAtTheNewestRecordOneRecordPerColumn) {
    Realtime r(1, 10);
    ASSERT_EQ(r.model.Layout().PlotWidth(), 600);
    EXPECT_TRUE(r.Window().IsFollowing());
    EXPECT_EQ(r.End(), kStart);  // the first record stands at the right edge
    EXPECT_EQ(r.Start(), kStart - 600 * 10);
    r.Grow(601);
    EXPECT_EQ(r.Start(), kStart);
    r.Grow(602);
    EXPECT_EQ(r.Start(), kStart + 10);
    EXPECT_EQ(r.End(), kStart + 601 * 10);
}

TEST(RealtimeWindow, EveryResizeKeepsOneRecordPerColumn) {
    Realtime r(2000, 2);
    for (int client : {452, 852, 1252}) {
        r.model.Resize(client, 300);
        const int columns = r.model.Layout().PlotWidth();
        EXPECT_EQ(r.End(), r.file.GetEndTime()) << client;
        EXPECT_EQ(r.End() - r.Start(), int64_t{2} * columns) << client;
    }
}

TEST(RealtimeWindow, AThumbAwayFromTheRightEndParksTheWindow) {
    struct Row {
        const char* why;
        float position, width;
        bool following;
        int64_t start;  // seconds after the file start
    } rows[] = {
        // span 19990 s: trunc(0.25 x 19990) = 4997 -> 4990 on whole intervals
        {"a quarter in", 0.25f, 0.25f, false, 4990},
        {"at the start", 0.0f, 0.5f, false, 0},
        {"touching the right end", 0.75f, 0.25f, true, 19990 - 6000},
        {"within rounding of the right end", 0.5f, 0.49995f, true, 19990 - 6000},
    };
    for (const Row& row : rows) {
        Realtime r(2000, 10);
        r.model.Scale().SetScrollPos(row.position);
        r.Window().ThumbMoved(row.position, row.width);
        r.model.ComputeTimeWindow();
        EXPECT_EQ(r.Window().IsFollowing(), row.following) << row.why;
        EXPECT_EQ(r.Start() - kStart, row.start) << row.why;
        EXPECT_EQ(r.End() - r.Start(), 6000) << row.why;  // not clamped to the file
    }
}

TEST(RealtimeWindow, TheThumbShrinksAsTheFileGrows) {
    Realtime r(1, 1);
    EXPECT_EQ(r.Window().Thumb(r.model.Scale(), 600), (ScrollThumb{0.0f, 1.0f}));
    r.Grow(1201);  // 1200 s: twice the plot
    EXPECT_EQ(r.Window().Thumb(r.model.Scale(), 600), (ScrollThumb{0.5f, 0.5f}));
    r.model.Scale().SetScrollPos(0.25f);
    r.Window().ThumbMoved(0.25f, 0.5f);
    r.model.ComputeTimeWindow();
    r.Grow(2401);  // parked: the thumb moves left and shrinks
    EXPECT_EQ(r.Window().Thumb(r.model.Scale(), 600), (ScrollThumb{0.125f, 0.25f}));
}

TEST(RealtimeWindow, TheCursorReturnsToTheFileEndAfterTheIdleTicks) {
    Realtime r(5000, 1);
    r.model.Scale().SetScrollPos(0.0f);
    r.Window().ThumbMoved(0.0f, 0.1f);  // parked at the start: the file end is not in view
    r.model.ComputeTimeWindow();
    r.model.PlaceCursor(r.model.Layout().Plot().left + 10, 0);
    const int64_t placed = r.model.GetCursorTime();
    r.Window().StartIdle();
    r.model.FollowTick();  // 6 -> 7
    EXPECT_EQ(r.model.GetCursorTime(), placed);
    r.model.FollowTick();
    EXPECT_EQ(r.model.GetCursorTime(), r.file.GetEndTime());
    EXPECT_FALSE(r.model.CursorLine());  // outside the parked window: no line

    r.model.PlaceCursor(r.model.Layout().Plot().left + 10, 0);
    r.Window().CursorDragged();
    for (int tick = 0; tick < CRealtimeWindow::kIdleTicks; ++tick)
        r.model.FollowTick();
    EXPECT_EQ(r.model.GetCursorTime(), placed) << "the idle time starts again after a drag";
    r.model.FollowTick();
    EXPECT_EQ(r.model.GetCursorTime(), r.file.GetEndTime());
}

}  // namespace
