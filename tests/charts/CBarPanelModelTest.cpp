/*
 * Checks the layout and the readings of a panel that draws one bar per channel: which channels get
 * a cell, how cells form a grid, and how a value becomes a fill, a text, alarm marks and an alarm
 * state. Cells() gives the geometry for the current group, and Value() then reads the file for one
 * of those cells. A fake source supplies the channels, so tests change limits, types or record
 * counts directly and ask the model again.
 */
#include "charts/CBarPanelModel.h"

#include <gtest/gtest.h>

#include "FakeSource.h"
#include "charts/CChannelGroups.h"

namespace {

// A 600 x 400 panel over channels of range 0 .. 100 reading `value` at every record.
struct Panel {
    // The reading function captures this and looks up v when called, and the model keeps working
    // on the file member, so a Panel must stay where it was built and not be copied or moved.
    explicit Panel(int channels, float value = 50.0f) : file(channels, 10, 10) {
        file.valueOf = [this](int, int) { return v; };
        v = value;
        model.SetFile(&file);
        model.SetClient({0, 0, 600, 400});
    }
    float v = 0.0f;
    // Declared before the model, so it is destroyed after the model that was given its address.
    FakeSource file;
    CBarPanelModel model;
};

// visible is the number of channels in the file, cells how many of them fall into the chosen group
// of at most twelve.
struct GridCase {
    const char* name;
    int visible;
    int group;
    int cells;
    int rows;
    int columns;
};

TEST(BarPanel, CellsAndGridFollowTheVisibleCountOfTheGroup) {
    const GridCase cases[] = {
        {"five in two rows of three, the sixth cell empty", 5, 0, 5, 2, 3},
        {"twelve in one group: 12 mod 12 read as 12", 12, 0, 12, 2, 6},
        {"thirteen: the first group full", 13, 0, 12, 2, 6},
        {"thirteen: the second group one cell", 13, 1, 1, 1, 1},
        {"a group beyond the last is the last", 13, 5, 1, 1, 1},
        {"three in a row", 3, 0, 3, 1, 3},
        {"four still in one row", 4, 0, 4, 1, 4},
        {"one alone", 1, 0, 1, 1, 1},
    };
    for (const GridCase& c : cases) {
        Panel p(c.visible);
        p.model.SetGroup(c.group);
        const std::vector<BarCell> cells = p.model.Cells();
        ASSERT_EQ(static_cast<int>(cells.size()), c.cells) << c.name;
        int rows = 0;
        int columns = 0;
        CBarPanelModel::Grid(c.cells, &rows, &columns);
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(columns, c.columns) << c.name;
        // Rounds up to whole groups: 12 gives 23 / 12 = 1 and 13 gives 24 / 12 = 2.
        EXPECT_EQ(p.model.GroupCount(), (c.visible + 11) / 12) << c.name;
    }
    Panel five(5);
    const std::vector<BarCell> cells = five.model.Cells();
    // Cells fill row by row: index 4 with three columns is row 4 / 3 = 1, column 4 mod 3 = 1.
    EXPECT_EQ(cells[4].row, 1);
    EXPECT_EQ(cells[4].column, 1);
    // Cell width 200: bars 66 wide from a third of the cell, 400 / 2 - (1800 / 3) / 12 - 10 high.
    EXPECT_EQ(cells[0].frame, (ChartRect{66, 21, 132, 21 + 140}));
    EXPECT_EQ(cells[4].frame.left, 200 + 66);
    EXPECT_EQ(five.model.Dividers().size(), 3u);  // one across, two between three columns
}

TEST(BarPanel, SwitchedOffChannelsTakeNoCell) {
    Panel p(4);
    p.file.channels[1].state = 2;
    p.file.channels[3].state = 0;  // hidden still shows
    std::vector<int> shown;
    for (const BarCell& c : p.model.Cells())
        shown.push_back(c.channel);
    EXPECT_EQ(shown, (std::vector<int>{0, 2, 3}));
    // The groups class must pick the same channels as the panel.
    EXPECT_EQ(CChannelGroups(&p.file, 4).Channels(0), (std::vector<int>{0, 2, 3}));
}

TEST(BarPanel, FillFollowsThePercentWithinTheInnerFrame) {
    struct Case {
        const char* name;
        float value;
        bool empty;
        bool full;
    };
    const Case cases[] = {{"-10 % leaves the bar empty", -10.0f, true, false},
                          {"150 % fills it to the inner top", 150.0f, false, true},
                          {"1e30 % saturates and fills it", 1e30f, false, true},
                          {"50 % half", 50.0f, false, false}};
    for (const Case& c : cases) {
        Panel p(1, c.value);
        const BarCell cell = p.model.Cells().at(0);
        const BarValue v = p.model.Value(cell);
        ASSERT_TRUE(v.readable) << c.name;
        EXPECT_EQ(v.inner, (ChartRect{cell.frame.left + 3, cell.frame.top + 3, cell.frame.right - 3,
                                      cell.frame.bottom - 3}));
        // An empty fill may have a height below zero, so anything up to 0 counts as empty.
        EXPECT_EQ(v.fill.Height() <= 0, c.empty) << c.name;
        EXPECT_EQ(v.fill.top == v.inner.top, c.full) << c.name;
        // The lower edge stays put, one pixel above the inner frame's, whatever the value; only
        // the top moves.
        EXPECT_EQ(v.fill.bottom, v.inner.bottom - 1) << c.name;
    }
}

TEST(BarPanel, AlarmColoursAndMarks) {
    Panel p(1, 90.0f);
    auto& ch = p.file.channels[0];
    ch.alarmLowLow = 10.0f;
    ch.alarmLow = 20.0f;
    ch.alarmHigh = 80.0f;
    ch.alarmHighHigh = 95.0f;
    const BarCell cell = p.model.Cells().at(0);
    BarValue v = p.model.Value(cell);
    EXPECT_TRUE(v.alarm);
    ASSERT_EQ(v.marks.size(), 4u);
    EXPECT_FALSE(v.marks[0].violated);
    EXPECT_FALSE(v.marks[1].violated);
    EXPECT_TRUE(v.marks[2].violated);  // high 80 below 90
    EXPECT_FALSE(v.marks[3].violated);
    // Marks start a tenth of the bar's width to the right of it. Pixel rows count downwards, so
    // the limit at 80 % of the range lies 20 % below the top.
    const int x = cell.frame.right + cell.frame.Width() / 10;
    const int yHigh = static_cast<int>(cell.frame.top + cell.frame.Height() * (1.0 - 0.8));
    EXPECT_EQ(v.marks[2].corners[0], (ChartPoint{x, yHigh}));
    // The third corner of a high limit's mark lies below the limit's line, and that of a low
    // limit's mark above it.
    EXPECT_EQ(v.marks[2].corners[2].y, yHigh + cell.frame.Width() / 12);
    EXPECT_EQ(v.marks[1].corners[2].y, v.marks[1].corners[0].y - cell.frame.Width() / 12);
    EXPECT_EQ(v.text, "90.0");

    // Both limits are now 20 and the value is still 90, yet equal limits count as no band and
    // raise no alarm.
    ch.alarmHigh = ch.alarmLow;  // no alarm band: the channel's colour
    EXPECT_FALSE(p.model.Value(cell).alarm);

    ch.type = 'P';  // linear: marks stay
    EXPECT_EQ(p.model.Value(cell).marks.size(), 4u);
    ch.type = 'Q';  // logarithmic: none, and the scale starts further left
    // The cells are fetched again because the channel type also changes the layout of the scale.
    EXPECT_TRUE(p.model.Value(p.model.Cells().at(0)).marks.empty());
    EXPECT_EQ(p.model.Cells().at(0).ticks[0].textAt.x,
              cell.frame.left - 9 * cell.frame.Width() / 10);

    ch.type = 0;
    // A range without extent gives no place to put a limit.
    ch.high = ch.low;  // hi = lo: no marks
    EXPECT_TRUE(p.model.Value(p.model.Cells().at(0)).marks.empty());
}

TEST(BarPanel, AValueOnALimitViolatesNeitherItNorTheAlarmBand) {
    const float limits[] = {10.0f, 20.0f, 80.0f, 95.0f};  // low-low, low, high, high-high
    for (int on = 0; on < 4; ++on) {
        Panel p(1, limits[on]);
        auto& ch = p.file.channels[0];
        ch.alarmLowLow = limits[0];
        ch.alarmLow = limits[1];
        ch.alarmHigh = limits[2];
        ch.alarmHighHigh = limits[3];
        const BarValue v = p.model.Value(p.model.Cells().at(0));
        ASSERT_EQ(v.marks.size(), 4u) << limits[on];
        EXPECT_FALSE(v.marks[static_cast<size_t>(on)].violated) << limits[on];
        // The alarm depends on the inner band of 20 to 80 alone: 10 and 95 lie outside it, while
        // 20 and 80 lie on its edges and raise none.
        EXPECT_EQ(v.alarm, on == 0 || on == 3) << limits[on];
    }
}

TEST(BarPanel, UnreadableValueDrawsNothingAndNoFileNoCells) {
    Panel p(2);
    // Without records the channels keep their cells, so at(0) still finds one, but there is no
    // value to read.
    p.file.records = 0;
    EXPECT_FALSE(p.model.Value(p.model.Cells().at(0)).readable);
    // Has neither a file nor a client area; asking it for its layout must give empty lists.
    CBarPanelModel empty;
    EXPECT_TRUE(empty.Cells().empty());
    EXPECT_TRUE(empty.Dividers().empty());
}

}  // namespace
