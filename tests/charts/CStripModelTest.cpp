/*
 * Checks the chart logic that needs no widget: row placement and scrolling of the channel strip,
 * paging through channels, and the texts of the history panes. Strip and pager work on the same
 * list of channel states, where 1 is shown, 0 is hidden and 2 is switched off. The strip model
 * only computes results from its arguments, while the pager rewrites the list and carries an index
 * from call to call, so the order of its calls matters.
 */
#include "charts/CStripModel.h"

#include <gtest/gtest.h>

#include "FakeSource.h"
#include "charts/CChannelPager.h"
#include "charts/CHistoryPanes.h"

namespace {

TEST(StripModel, SwitchedOffChannelGetsNoRow) {
    std::vector<int> states(12, 1);
    states[4] = 2;  // channel 5
    states[7] = 0;
    auto rows = CStripModel::Rows(states, {0, 0, 150, 600}, 0);
    // A hidden channel keeps an unchecked row; only the switched-off one loses its row. From there
    // on a row's index is one less than its channel: rows[6] is channel index 7.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[4].channel, 5);  // channel 6 directly below channel 4
    EXPECT_EQ(rows[4].checkRect, (ChartRect{22, 120, 132, 150}));
    EXPECT_EQ(rows[4].numberRect, (ChartRect{2, 126, 17, 156}));
    EXPECT_FALSE(rows[6].checked);  // channel 8 hidden
    EXPECT_TRUE(rows[5].checked);
    auto scrolled = CStripModel::Rows(states, {0, 0, 150, 600}, 1);
    EXPECT_EQ(scrolled[4].checkRect.top, rows[4].checkRect.top - 30);
}

// Steps reach both ends of the range; a step that cannot move is refused.
TEST(StripModel, StepsReachBothEndsAndRefusedOnesLeaveThePosition) {
    // A page is 5 positions. A step that would overshoot is refused rather than cut short: 3 - 5
    // stays at 3 and 97 + 5 at 97, while 95 + 5 lands on 100. The 42 passed to each call is the
    // thumb's position, and only the thumb track row takes it.
    struct Row {
        const char* why;
        CStripModel::ScrollCode code;
        int pos;
        int expected;
    } rows[] = {
        {"page up at 3 is refused", CStripModel::PageUp, 3, 3},
        {"page up at 12", CStripModel::PageUp, 12, 7},
        {"line up at 0 is refused", CStripModel::LineUp, 0, 0},
        {"line down at 100 is refused", CStripModel::LineDown, 100, 100},
        {"page down at 97 is refused", CStripModel::PageDown, 97, 97},
        {"thumb track", CStripModel::ThumbTrack, 10, 42},
        {"thumb position changes nothing", CStripModel::ThumbPosition, 10, 10},
        {"bottom", CStripModel::Bottom, 10, 100},
        {"line down to the last position", CStripModel::LineDown, 99, 100},
        {"page down to the last position", CStripModel::PageDown, 95, 100},
        {"line up to the first position", CStripModel::LineUp, 1, 0},
        {"page up to the first position", CStripModel::PageUp, 5, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CStripModel::Scroll(r.code, r.pos, 0, 100, 42), r.expected) << r.why;
}

TEST(StripModel, PlacedAtTheParentsRightEdge) {
    // The rectangle is left, top, right, bottom: 800 - 150 = 650, and 4 + 600 = 604.
    EXPECT_EQ(CStripModel::PlaceInParent(800, 600, 4), (ChartRect{650, 4, 800, 604}));
    EXPECT_EQ(CStripModel::Toggled(0), 1);
    EXPECT_EQ(CStripModel::Toggled(2), 0);
}

std::vector<int> Shown(const std::vector<int>& states) {
    std::vector<int> shown;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i] == 1)
            shown.push_back(static_cast<int>(i));
    return shown;
}

TEST(ChannelPager, TwelveChannelsWalkForwardAndBack) {
    std::vector<int> states(12, 1);
    CChannelPager pager;
    struct Step {
        bool next;
        std::vector<int> shown;
        // The index is where the next call starts. Going back, a page ends at the index and stops
        // at channel 0: from 0 only channel 0 is shown and the index wraps to 11, then 11 down to
        // 8 are shown and it becomes 7.
        int index;
    } steps[] = {{true, {0, 1, 2, 3}, 4},
                 {true, {4, 5, 6, 7}, 8},
                 {true, {8, 9, 10, 11}, 0},
                 {false, {0}, 11},
                 {false, {8, 9, 10, 11}, 7}};
    // One pager and one list run through all steps, so each row depends on those before it.
    for (const Step& s : steps) {
        if (s.next)
            pager.Next(states);
        else
            pager.Previous(states);
        EXPECT_EQ(Shown(states), s.shown);
        EXPECT_EQ(pager.Index(), s.index);
    }
}

TEST(ChannelPager, SixChannelsWrapAndSwitchedOffStaysOff) {
    std::vector<int> states(6, 0);
    states[5] = 2;
    CChannelPager pager;
    pager.Next(states);
    pager.Next(states);  // from index 4: channel 4 (5 is off), index wraps
    EXPECT_EQ(Shown(states), (std::vector<int>{4}));
    EXPECT_EQ(pager.Index(), 0);
    // Showing or hiding all channels passes over state 2 in both directions.
    CChannelPager::SetAll(states, 1);
    EXPECT_EQ(states[5], 2);
    CChannelPager::SetAll(states, 0);
    EXPECT_EQ(states[5], 2);
    EXPECT_EQ(CChannelPager::Switched(2), 0);
    EXPECT_EQ(CChannelPager::Switched(1), 0);
    EXPECT_EQ(CChannelPager::Switched(0), 1);
}

// Neither direction may move the index when there is nothing to wrap around.
TEST(ChannelPager, NoChannelsChangesNothing) {
    std::vector<int> none;
    CChannelPager pager;
    pager.Previous(none);
    pager.Next(none);
    pager.Previous(none);
    EXPECT_EQ(pager.Index(), 0);
}

TEST(HistoryPanes, WindowDurationInHoursMinutesSeconds) {
    FakeSource file(3, 400, 10, 0);
    // 3725 s is 1 * 3600 + 2 * 60 + 5. The period covers the whole file, not this window: the last
    // of 400 records lies at 399 * 10 = 3990 s, which is 01:06:30.
    auto v = CHistoryPanes::Values(file, 1000, 1000 + 3725, "%d小时%d分%d秒");
    EXPECT_EQ(v.duration, "1小时2分5秒");
    EXPECT_EQ(v.channelCount, "3");
    EXPECT_EQ(v.interval, "10S");
    EXPECT_EQ(v.period, "1970-01-01 00:00:00 => 1970-01-01 01:06:30");
    // Only the first three places are filled; a further %d stays as text.
    EXPECT_EQ(CHistoryPanes::Duration(59, "%d:%d:%d %d"), "0:0:59 %d");
}

}  // namespace
