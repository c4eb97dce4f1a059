/*
 * Drives a list model of recorded data with GoogleTest and checks the row times, column widths,
 * selection, copied text and page items it gives back. Most tests bind a CListModel to a
 * FakeSource, whose records start at kStart at a fixed interval, then scroll, click, drag or
 * print, and compare the results with values worked out by hand or from the layout rules. Painted
 * output is checked through ListPage, a sequence of lines and texts with rectangles, so no window
 * or printer takes part. The printing tests measure texts with a fake ruler for a chosen
 * resolution. The model reads its source after binding too, so each source has to outlive the
 * models bound to it.
 */
#include "reports/CListModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FakeSource.h"
#include "ListRulerFake.h"
#include "ZoneScope.h"
#include "charts/ValueText.h"
#include "mkfixture/Fixture.h"
#include "platform/TimeFormats.h"

namespace {

// The date texts written out below for this time are its UTC reading, while the time column shows
// local time, so those checks hold only where the local zone reads as UTC.
constexpr int64_t kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

// The plain texts of a page's cells whose rectangles lie in row k of the given height.
std::vector<std::string> RowTexts(const ListPage& page, int k, int rowHeight) {
    // Row 0 is the header and data rows count from 1. The texts keep the order of the page's
    // items, and callers rely on it: index 0 is the row number and index 1 the time, with any
    // channel values after them. Header captions of the other text kinds are left out.
    std::vector<std::string> texts;
    for (const ListItem& item : page)
        if (item.kind == ListItem::TextIn && item.text.kind == ListText::Plain &&
            item.rect.top >= k * rowHeight && item.rect.bottom <= (k + 1) * rowHeight)
            texts.push_back(item.text.text);
    return texts;
}

// Returns the first match in page order, or null when no cell has the text. The pointer points
// into the page, so the page must outlive it.
const ListItem* CellWithText(const ListPage& page, const std::string& text) {
    for (const ListItem& item : page)
        if (item.kind == ListItem::TextIn && item.text.text == text)
            return &item;
    return nullptr;
}

// The model holds a pointer to the file, not to anything in this function, so returning it by
// value is fine as long as the caller's file lives on. The height is that of the view in pixels;
// 400 gives the header and 19 data rows.
CListModel Bound(const FakeSource& file, int height = 400) {
    CListModel model;
    model.SetFile(&file, height);
    return model;
}

TEST(ListModel, StepThreeAtTenSecondsGivesRowsThirtySecondsApartNumberedOneTwoThree) {
    FakeSource file(2, 100, 10, kStart);
    CListModel model = Bound(file);
    model.SetStep(3);
    const ListPage page = model.Screen(600, 100);
    // Row 1 is the top row at kStart, so row k lies k - 1 steps of 3 x 10 s further: row 3 is at
    // kStart + 60. Turning the time back into a number must give k again, which means that numbers
    // count step rows, not records; record 6 is row 3.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(model.RowTime(k), kStart + 30 * (k - 1));
        EXPECT_EQ(model.RowNumber(model.RowTime(k)), k);
        const std::vector<std::string> texts = RowTexts(page, k, CListModel::kRowHeight);
        // Fatal, because the lines below index the first two texts.
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], std::to_string(k));
    }
    EXPECT_EQ(RowTexts(page, 2, CListModel::kRowHeight)[1], "2023-11-14 22:13:50");
}

// A found or chosen record is the top row and selected whatever the step; the rows go on
// from it at the step span.
TEST(ListModel, GoToShowsTheRecordItselfAndClampsAtBothEnds) {
    FakeSource file(1, 100, 10, kStart);  // ends at kStart + 990
    struct Case {
        const char* name;
        int64_t target;
        int64_t top;
    } cases[] = {
        {"before the start", kStart - 1000, kStart},
        {"on the step grid", kStart + 60, kStart + 60},
        {"off the step grid: the record itself", kStart + 40, kStart + 40},
        {"between records goes back to the record", kStart + 89, kStart + 80},
        {"after the end shows the end", kStart + 5000, kStart + 990},
    };
    // Each case gets a fresh model, so that no top row or selection is carried over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CListModel model = Bound(file);
        model.SetStep(3);
        model.GoToTime(c.target);
        EXPECT_EQ(model.TopTime(), c.top);
        // Past the end the row time stops at the last record: with the top at kStart + 990, row 2
        // would be at kStart + 1020 and is held at kStart + 990.
        EXPECT_EQ(model.RowTime(2), std::min(c.top + 30, kStart + 990)) << "one step on";
        int64_t a = 0;
        int64_t b = 0;
        // A found record is a selection of one: both ends are the same time, also where the target
        // was moved to the start or the end of the file.
        model.GetSelection(&a, &b);
        EXPECT_EQ(a, c.top);
        EXPECT_EQ(b, c.top);
    }
}

// With a step, every way of scrolling keeps to the grid of the top row: a row number names
// the same record before and after a trip to the file's end; the thumb dragged to the end
// shows a full last page, not one record over empty rows.
TEST(ListModel, ScrollingKeepsToTheStepGridAndTheLastPageIsFull) {
    FakeSource file(1, 101, 10, kStart);  // records 0 .. 100; record 100 is off the grid of 3
    CListModel model = Bound(file, 400);  // 19 data rows
    model.SetStep(3);
    model.ScrollRows(1000);
    EXPECT_EQ(model.TopTime(), kStart + 990) << "the last grid row, record 99";
    // From record 99, two rows of three records back is record 93, 930 s after the start, and its
    // row number is 93 / 3 + 1 = 32. Had the scroll to the end stopped at record 100, this would
    // land on record 94, off the grid.
    model.ScrollRows(-2);
    EXPECT_EQ(model.TopTime(), kStart + 930);
    EXPECT_EQ(model.RowNumber(model.TopTime()), 32);
    model.ScrollRows(-1000);
    EXPECT_EQ(model.TopTime(), kStart);

    const int range = model.ScrollRange();
    // The second argument is the view height, which decides how many rows a full page has. With 19
    // rows ending at record 99 the top is 18 steps higher, record 45, and the last row's number is
    // 99 / 3 + 1 = 34.
    model.TrackThumb(range, 400);
    EXPECT_EQ(model.TopTime(), kStart + 990 - 18 * 30) << "19 rows down to record 99";
    EXPECT_EQ(RowTexts(model.Screen(600, 400), 19, CListModel::kRowHeight).at(0), "34");
    // A quarter of the range stands for about 250 s. Grid rows are 30 s apart, so the nearest one
    // is at most 15 s away, here 240 s; that is where the tolerance comes from.
    model.TrackThumb(range / 4, 400);
    EXPECT_EQ((model.TopTime() - kStart) % 30, 0) << "the nearest grid row";
    EXPECT_NEAR(static_cast<double>(model.TopTime() - kStart), 250.0, 15.0);

    // After a find off the grid the grid runs through the match, at both ends too.
    model.GoToTime(kStart + 40);
    // The match is record 4, so its grid is records 1, 4, 7 and so on up to 100. Five rows back
    // would be record -11; the scroll stops at record 1 rather than at record 0, which is not on
    // this grid. The same holds for the thumb at position 0 below.
    model.ScrollRows(-5);
    EXPECT_EQ(model.TopTime(), kStart + 10) << "the first row of this grid";
    model.ScrollRows(1000);
    EXPECT_EQ(model.TopTime(), kStart + 1000);
    model.TrackThumb(0, 400);
    EXPECT_EQ(model.TopTime(), kStart + 10);
    model.TrackThumb(range / 3, 400);
    EXPECT_EQ((model.TopTime() - kStart) % 30, 10);

    CListModel one = Bound(file, 400);
    // Step 1 has every record on the grid, so the last page ends at record 100 and starts 18
    // records earlier, at record 82.
    one.TrackThumb(range, 400);
    EXPECT_EQ(one.TopTime(), kStart + 1000 - 18 * 10) << "step 1: a full last page as well";
}

// The time column shows local wall-clock time: across a skipped hour, a repeated hour and
// a half-hour zone, one row a record.
TEST(ListModel, TimeTextsOnClockChangeDays) {
    struct Case {
        const char* zone;
        // The daylight saving flag handed to LocalTime. In the repeated hour a wall-clock time
        // occurs twice and 1 picks the first pass, still on summer time; -1 leaves the choice to
        // the time library where the time is unambiguous.
        int month, day, hour, minute, isdst;  // the first record, 2024
        int interval;
        std::vector<std::string> times;
    } cases[] = {
        {zones::kBerlin,
         3,
         31,
         1,
         58,
         -1,
         60,
         {"2024-03-31 01:58:00", "2024-03-31 01:59:00", "2024-03-31 03:00:00",
          "2024-03-31 03:01:00"}},
        {zones::kBerlin,
         10,
         27,
         2,
         58,
         1,
         60,
         {"2024-10-27 02:58:00", "2024-10-27 02:59:00", "2024-10-27 02:00:00",
          "2024-10-27 02:01:00"}},
        {zones::kAdelaide,
         4,
         7,
         2,
         59,
         1,
         30,
         {"2024-04-07 02:59:00", "2024-04-07 02:59:30", "2024-04-07 02:00:00",
          "2024-04-07 02:00:30"}},
        {zones::kAdelaide,
         10,
         6,
         1,
         59,
         -1,
         30,
         {"2024-10-06 01:59:00", "2024-10-06 01:59:30", "2024-10-06 03:00:00",
          "2024-10-06 03:00:30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month));
        // Set before LocalTime works out the first record's time and kept until the page has been
        // made, because both the start time and the cell texts depend on the local zone.
        const CZoneScope zone(c.zone);
        FakeSource file(1, 10, c.interval,
                        zones::LocalTime(2024, c.month, c.day, c.hour, c.minute, 0, c.isdst));
        const CListModel model = Bound(file);
        const ListPage page = model.Screen(600, 200);
        // The expected texts start at index 0 but data rows at 1, hence k - 1. Records are evenly
        // spaced in real time, so a jump in the texts comes from the zone alone: in Berlin in
        // March 01:59 is followed by 03:00 one minute later.
        for (size_t k = 1; k <= c.times.size(); ++k) {
            const std::vector<std::string> texts =
                RowTexts(page, static_cast<int>(k), CListModel::kRowHeight);
            ASSERT_GE(texts.size(), 2u) << k;
            EXPECT_EQ(texts[1], c.times[k - 1]) << k;
        }
    }
}

TEST(ListModel, ThumbAndTimeMapBothWaysForALongFile) {
    FakeSource file(1, 262144, 10, kStart);
    CListModel model = Bound(file);
    // The thumb's range is far smaller than the 262144 records, so one thumb unit stands for about
    // eight records. The test is fatal here because all positions below are worked out from 32767.
    ASSERT_EQ(model.ScrollRange(), 32767);
    EXPECT_EQ(model.ThumbPosition(), 0);
    model.GoToTime(kStart + 131072LL * 10);
    EXPECT_EQ(model.ThumbPosition(), 16384) << "half of 32767, rounded: the middle";
    // Position to record and back must be stable, or the thumb would creep while it is dragged.
    // Position 100 stands for 100 x 262144 / 32767 = 800.02, so record 800 becomes the top, and
    // record 800 maps to 99.998, rounded to 100. Half a record is the most that rounding to the
    // nearest record may cost.
    for (int position : {1, 100, 16384, 32700}) {
        model.TrackThumb(position, 400);
        const int64_t record = (model.TopTime() - kStart) / 10;
        EXPECT_NEAR(static_cast<double>(record), position * 262144.0 / 32767, 0.5) << position;
        EXPECT_EQ(model.ThumbPosition(), position) << "the thumb comes back to " << position;
    }
    model.TrackThumb(32767, 400);
    // The end position does not put the last record at the top: it becomes the last of the 19
    // rows, 18 records below the top.
    EXPECT_EQ(model.TopTime(), file.GetEndTime() - 18 * 10) << "the last full page";
    model.TrackThumb(0, 400);
    EXPECT_EQ(model.TopTime(), kStart);
}

// The thumb stands for the top row's record, whatever the step.
TEST(ListModel, ThumbCountsRecordsNotStepRows) {
    FakeSource file(1, 262144, 10, kStart);
    CListModel model = Bound(file);
    model.SetStep(3);
    model.GoToTime(kStart + 131072LL * 10);
    EXPECT_EQ(model.ThumbPosition(), 16384) << "the middle record at the middle";
    // The grid runs through record 131072, which leaves 2 when divided by 3. Position 100 stands
    // for about record 800, and 800 also leaves 2, so it is a grid row itself. In general the
    // nearest grid row is up to 1.5 records away, less than the eight records of one thumb unit,
    // so the thumb still comes back to its position.
    for (int position : {100, 16384, 30000}) {
        model.TrackThumb(position, 400);
        const int64_t record = (model.TopTime() - kStart) / 10;
        EXPECT_EQ(record % 3, 131072 % 3) << "on the grid through the record gone to";
        EXPECT_NEAR(static_cast<double>(record), position * 262144.0 / 32767, 1.5) << position;
        EXPECT_EQ(model.ThumbPosition(), position) << "the thumb comes back to " << position;
    }
}

TEST(ListModel, OneRecordScrollsNowhereWithoutDividingByNothing) {
    FakeSource file(1, 1, 10, kStart);
    CListModel model = Bound(file);
    // The range is 1 and not 0 even though there is nothing to scroll, so a position can still be
    // divided by it. The thumb's end and a scroll down both leave the only record at the top.
    EXPECT_EQ(model.ScrollRange(), 1);
    EXPECT_EQ(model.ThumbPosition(), 0);
    model.TrackThumb(1, 400);
    EXPECT_EQ(model.TopTime(), kStart);
    model.ScrollRows(10);
    EXPECT_EQ(model.TopTime(), kStart);
    // A model without a file must answer these calls too, as it can be asked before one is bound.
    EXPECT_FALSE(CListModel().NeedsVerticalBar(400));
    EXPECT_EQ(CListModel().ThumbPosition(), 0);
}

// Names short and long in turn, so that both width rules are met: "P2" needs 9 x 3 = 27 pixels and
// gets the minimum of 60, while "Temperature1" needs 9 x 13 = 117 and gets that.
FakeSource SixtyFourChannels() {
    FakeSource file(64, 100, 10, kStart);
    for (int i = 0; i < 64; ++i)
        file.channels[static_cast<size_t>(i)].name =
            i % 2 ? "Temperature" + std::to_string(i) : "P" + std::to_string(i);
    return file;
}

TEST(ListModel, SixtyFourChannelsGetEveryWidthAndEveryBorderIsHit) {
    FakeSource file = SixtyFourChannels();
    // State 2 switches a channel off. It keeps its entry in the widths, with width 0, so indices
    // into the widths stay channel + 2; the borders, however, leave it out.
    file.channels[5].state = 2;
    CListModel model = Bound(file);
    const std::vector<int>& w = model.Widths();
    // The number column, the time column, 64 channels and a closing column 20000 pixels wide.
    ASSERT_EQ(w.size(), 67u);
    EXPECT_EQ(w[0], 60);
    EXPECT_EQ(w[1], 160);
    for (int i = 0; i < 64; ++i) {
        const std::string& name = file.channels[static_cast<size_t>(i)].name;
        const int expected = i == 5 ? 0 : std::max(60, static_cast<int>(9 * (name.size() + 1)));
        EXPECT_EQ(w[static_cast<size_t>(i) + 2], expected) << "channel " << i;
    }
    EXPECT_EQ(w.back(), 20000);

    const std::vector<int> borders = model.Borders();
    ASSERT_EQ(borders.size(), 2u + 63u) << "the switched-off channel has no column";
    // Maps an index in the borders to the column whose right edge it is. From channel 5 on the two
    // differ: borders[7] belongs to channel 6, column 8.
    std::vector<int> columns{0, 1};
    for (int ch = 0; ch < 64; ++ch)
        if (ch != 5)
            columns.push_back(ch + 2);
    // The hit zone reaches from two pixels left of a border to one pixel right of it, and only in
    // the header row; y = 5 is inside the header, kRowHeight is the first pixel of the data rows.
    // The switched-off column must not be reported in place of the shown one beside it.
    for (size_t i = 0; i < borders.size(); ++i) {
        EXPECT_EQ(model.BorderAt(borders[i] - 2, 5), columns[i]) << i;
        EXPECT_EQ(model.BorderAt(borders[i] + 1, 5), columns[i]) << i;
        EXPECT_NE(model.BorderAt(borders[i] + 2, 5), columns[i]) << i;
        EXPECT_EQ(model.BorderAt(borders[i], CListModel::kRowHeight), -1) << "data rows " << i;
    }
}

TEST(ListModel, ADraggedBorderStopsAtFivePixels) {
    FakeSource file = SixtyFourChannels();
    CListModel model = Bound(file);
    // Channel 0 is "P0" and 60 pixels wide, so this border stands at 60 + 160 + 60 = 280.
    const int border = model.Borders()[2];  // the right border of channel 0's column
    // Hovering comes first: it records which border is under the mouse, and the drag begun next
    // acts on that column.
    model.HoverBorder(border, 3);
    ASSERT_EQ(model.HoveredBorder(), 2);
    ASSERT_TRUE(model.BeginResize(border));
    // Widths follow the distance from where the drag began, not from the last move: 60 + 30 = 90,
    // and then 60 - 200 is held at 5. Going further left changes nothing more.
    model.ResizeTo(border + 30);
    EXPECT_EQ(model.Widths()[2], 90);
    model.ResizeTo(border - 200);
    EXPECT_EQ(model.Widths()[2], 5);
    model.ResizeTo(border - 300);
    EXPECT_EQ(model.Widths()[2], 5);
    model.EndResize();
    model.ResizeTo(border + 500);
    EXPECT_EQ(model.Widths()[2], 5) << "no drag after the button is up";
}

TEST(ListModel, PrintedWidthsInBothFitModes) {
    FakeSource file = SixtyFourChannels();
    CListModel model = Bound(file);
    const std::vector<int>& w = model.Widths();
    long sum = 0;
    // The first 14 entries are the number and time columns and twelve channels, what one printed
    // page holds. Here they add up to 60 + 160 + 6 x 60 + 5 x 117 + 126 = 1291 pixels.
    for (size_t i = 0; i < 14; ++i)
        sum += w[i];
    ASSERT_GT(sum, 700) << "twelve channel columns wider than fit mode 1's page";
    FakeSource narrow(2, 100, 10, kStart);
    // The opposite case: two channels of 60 pixels with the number and time columns make only 340,
    // well below 700.
    CListModel two = Bound(narrow);
    for (int width : {4800, 6600}) {
        const std::vector<int> fit = model.PrintedWidths(width, 0);
        const std::vector<int> scaled = model.PrintedWidths(width, 1);
        ASSERT_EQ(fit.size(), 67u);
        // Each width is scaled by page width over the sum and cut to whole pixels: at 4800 the
        // number column becomes 60 x 4800 / 1291 = 223. Columns beyond the first twelve channels
        // use the same scale. The closing column is left out of the loop because it stays at 20000
        // unscaled.
        for (size_t i = 0; i < 66; ++i) {
            EXPECT_EQ(fit[i], static_cast<int>(static_cast<double>(w[i]) * width / sum)) << i;
            EXPECT_EQ(scaled[i], fit[i]) << i << ": fit mode 1 shrinks to keep them on the page";
        }
        EXPECT_EQ(fit.back(), 20000);
        EXPECT_EQ(scaled.back(), 20000);
        // In fit mode 1 the divisor does not go below 700, so few columns are not stretched over
        // the whole page: the number column becomes 60 x 4800 / 700 = 411, where the sum of 340
        // would have given 847.
        const std::vector<int> few = two.PrintedWidths(width, 1);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(few[i], static_cast<int>(static_cast<double>(two.Widths()[i]) * width / 700))
                << i << ": narrow columns keep 700 screen pixels a page";
    }
}

// A printed page holds the number and time columns and the first twelve shown channel columns
// from the first channel column on, each whole within the page width: no column cut by the
// page edge, none left empty, no border beyond the page.
TEST(ListModel, APrintedPageHoldsTheFirstTwelveShownChannelColumnsWhole) {
    struct Case {
        const char* name;
        int channels;
        std::vector<int> off;
        int firstChannel;
        int width;
        int fitMode;
        std::vector<int> printed;  // the channels of the printed columns, left to right
    };
    const Case cases[] = {
        {"the eight-channel sample, A4 portrait, fitted",
         8,
         {},
         0,
         4760,
         0,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"the eight-channel sample, A4 portrait, wider than 700 screen pixels",
         8,
         {},
         0,
         4760,
         1,
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"switched-off channels among the first twelve are not counted",
         16,
         {2, 5},
         0,
         6600,
         0,
         {0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"scrolled to channel 4: the twelve from there on",
         16,
         {},
         4,
         6600,
         0,
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"scrolled to channel 4, fit mode 1",
         16,
         {},
         4,
         6600,
         1,
         {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        FakeSource file(c.channels, 100, 10, kStart);
        for (int i = 0; i < c.channels; ++i) {
            const mkfixture::ChannelSpec spec = mkfixture::DefaultChannel(i);
            file.channels[static_cast<size_t>(i)].name = spec.name;
            file.channels[static_cast<size_t>(i)].unit = spec.unit;
        }
        // Channels are switched off before the file is bound, as the model works out its column
        // widths from the channels at binding.
        for (int ch : c.off)
            file.channels[static_cast<size_t>(ch)].state = 2;
        CListModel model = Bound(file);
        model.SetFirstChannel(c.firstChannel);
        const ListPage page = model.PrintPage(c.width, 6800, 1, c.fitMode, kStart);
        std::vector<int> printed;
        std::vector<int> borders;
        for (const ListItem& item : page) {
            if (item.kind == ListItem::TextIn) {
                EXPECT_LE(item.rect.right, c.width) << c.name << ": " << item.text.text;
                // Captions of channel columns are the stored texts, so matching them against the
                // channel names tells which channels were printed. Page order is left to right,
                // and the comparison with the expected list checks that order too. The names have
                // to differ from each other for this.
                if (item.text.kind == ListText::Stored)
                    for (int ch = 0; ch < c.channels; ++ch)
                        if (file.channels[static_cast<size_t>(ch)].name == item.text.text)
                            printed.push_back(ch);
            }
            // A line with equal left and right is vertical: the table's left edge, a column border
            // or the closing line.
            if (item.kind == ListItem::Line && item.rect.left == item.rect.right)
                borders.push_back(item.rect.left);
        }
        ASSERT_FALSE(borders.empty()) << c.name;
        EXPECT_EQ(borders.back(), c.width - 2) << c.name << ": the line that closes the table";
        // The closing line has a fixed place two pixels inside the page and would hide a last
        // column that ends too early, so it is taken out before the column borders are measured.
        borders.pop_back();
        for (int x : borders)
            EXPECT_LE(x, c.width) << c.name;
        // Each printed width is cut to whole pixels and loses less than one, so up to 14 columns
        // end less than 14 pixels short of the page; 20 leaves room for that and still catches a
        // missing column.
        EXPECT_GT(*std::max_element(borders.begin(), borders.end()), c.width - 20)
            << c.name << ": the columns fill the page";
        EXPECT_EQ(printed, c.printed) << c.name;
    }
}

TEST(ListModel, RedOnlyOutsideLimitsThatMakeARange) {
    FakeSource file(1, 10, 10, kStart);
    struct Case {
        const char* name;
        float low, high, value;
        bool red;
    } cases[] = {
        {"equal to the low limit", 10, 20, 10, false},
        {"equal to the high limit", 10, 20, 20, false},
        {"below", 10, 20, 9.5f, true},
        {"above", 10, 20, 20.5f, true},
        {"inside", 10, 20, 15, false},
        {"high below low", 20, 10, 5, false},
        {"high equal to low", 10, 10, 50, false},
    };
    for (const Case& c : cases) {
        file.channels[0].alarmLow = c.low;
        file.channels[0].alarmHigh = c.high;
        // Holds the case by reference, which is enough because the model that reads the value
        // lives only within this round of the loop. The function is replaced in the next round.
        file.valueOf = [&c](int, int) { return c.value; };
        CListModel model = Bound(file);
        // Starts as the opposite of the expected answer, so the check fails if CellText leaves the
        // flag untouched.
        bool red = !c.red;
        model.CellText(0, kStart, &red);
        EXPECT_EQ(red, c.red) << c.name;
        const ListPage page = model.Screen(600, 60);
        // The painted cell is found by the text CellText gives, so the page and CellText must
        // agree on the text as well as on the colour. Values carry a decimal and so cannot be
        // mistaken for a row number.
        const ListItem* cell = CellWithText(page, model.CellText(0, kStart, &red));
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->colour, c.red ? ListColour::Red : ListColour::Black) << c.name;
    }
}

TEST(ListModel, CopyTextHasEveryRecordAndEveryChannelWhateverTheStep) {
    FakeSource file(3, 100, 10, kStart);
    file.channels[1].state = 2;
    // An empty unit must leave out the brackets as well: the third heading is "<Ch3>", not
    // "<Ch3>()". The switched-off channel above still gets its column in the copy.
    file.channels[2].unit = "";
    // Record 2, at 22:13:40, has no data; it keeps its line in the copied text, with dashes for
    // each channel.
    file.missing = {2};
    CListModel model = Bound(file);
    model.SetStep(3);
    model.ClickRow(2 * CListModel::kRowHeight + 5, false);  // row 2: kStart + 30
    model.ClickRow(1 * CListModel::kRowHeight + 5, true);   // row 1: kStart, bottom-up
    // The first function puts angle brackets round what it is given, so the expected text shows
    // that channel names pass through it and units do not.
    CListModel::Texts texts{"Time", [](std::string_view s) { return "<" + std::string(s) + ">"; },
                            [](std::string_view s) { return std::string(s); }};
    // The two clicks select kStart to kStart + 30. At a step of 3 that is two rows on screen, but
    // four records are copied. The heading line ends with a tab before its line break and each
    // record line starts with a space; both are part of the expected format.
    EXPECT_EQ(model.CopyText(texts),
              "Time\t<Ch1>(C)\t<Ch2>(C)\t<Ch3>\t\r\n"
              " 2023-11-14 22:13:20\t0.0\t0.0\t0.0\r\n"
              " 2023-11-14 22:13:30\t1.0\t1.0\t1.0\r\n"
              " 2023-11-14 22:13:40\t----\t----\t----\r\n"
              " 2023-11-14 22:13:50\t3.0\t3.0\t3.0\r\n");
}

TEST(ListModel, ASelectionMadeBottomUpIsHandedOnEarlierFirst) {
    FakeSource file(1, 100, 10, kStart);
    CListModel model = Bound(file);
    EXPECT_FALSE(model.CanCopy()) << "no selection before a click";
    model.ClickRow(5 * CListModel::kRowHeight, false);
    // The second argument extends the selection from the first click. Row 5 is kStart + 40 and row
    // 2 is kStart + 10, and GetSelection puts them in time order though the later one was clicked
    // first.
    model.ClickRow(2 * CListModel::kRowHeight, true);
    int64_t a = 0;
    int64_t b = 0;
    model.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 10);
    EXPECT_EQ(b, kStart + 40);
    EXPECT_TRUE(model.CanCopy());
    model.ClickRow(5, false);  // the header row selects nothing
    model.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 10);

    // Below the last row: the last row shown, record 9 of 11 at a step of 3.
    FakeSource eleven(1, 11, 10, kStart);
    CListModel stepped = Bound(eleven);
    stepped.SetStep(3);
    stepped.ClickRow(2 * CListModel::kRowHeight, false);
    stepped.ClickRow(12 * CListModel::kRowHeight, true);
    stepped.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 30);
    EXPECT_EQ(b, kStart + 90);
    // Without extending, the same click starts a new selection, so its earlier end moves from row
    // 2 to the last row.
    stepped.ClickRow(12 * CListModel::kRowHeight, false);
    stepped.GetSelection(&a, &b);
    EXPECT_EQ(a, kStart + 90);
}

TEST(ListModel, PageCounts) {
    FakeSource file(1, 1000, 10, kStart);
    struct Case {
        const char* name;
        int64_t top;
        int step;
        int pages;
    } cases[] = {
        {"top at the end", kStart + 9990, 1, 1},
        {"40 rows", kStart + 9990 - 39 * 10, 1, 1},
        {"41 rows", kStart + 9990 - 40 * 10, 1, 2},
        {"41 step rows", kStart + 9990 - 40 * 30, 3, 2},
        {"whole file", kStart, 1, 25},
    };
    for (const Case& c : cases) {
        CListModel model = Bound(file);
        model.SetStep(c.step);
        // Scrolling by whole rows sets the top on the grid that starts at the first record: for
        // the step of 3 it is (9990 - 1200) / 30 = 293 rows. The check after it makes sure that
        // the page count is taken from the intended top row.
        model.ScrollRows((c.top - kStart) / (10 * c.step));
        ASSERT_EQ(model.TopTime(), c.top) << c.name;
        // A page holds 40 rows and the count runs from the top row to the end, both included: a
        // top 39 rows above the end gives 40 rows and one page, 40 rows above gives 41 and a
        // second page. The whole file has 1000 / 40 = 25.
        EXPECT_EQ(model.PageCount(), c.pages) << c.name;
    }
}

// Files whose printed pages test the fitting: default names, names that fill their fields,
// a column dragged narrow.
struct FittedFile {
    const char* name;
    int channels;
    bool longNames;
    int dragged;        // a channel whose column is dragged narrow, or -1
    int draggedTo = 5;  // its width in pixels
};

FakeSource FileOf(const FittedFile& f) {
    FakeSource file(f.channels, 100, 10, kStart);
    for (int i = 0; i < f.channels; ++i) {
        const mkfixture::ChannelSpec spec = mkfixture::DefaultChannel(i);
        auto& ch = file.channels[static_cast<size_t>(i)];
        // One digit after 29 letters keeps each long name at 30 bytes for any channel number; from
        // ten channels on, names repeat, so they cannot be used here to tell channels apart.
        ch.name = f.longNames ? std::string(29, 'N') + std::to_string(i % 10) : spec.name;
        ch.unit = f.longNames ? std::string(15, 'u') : spec.unit;
    }
    return file;
}

CListModel BoundAndDragged(const FakeSource& file, int dragged, int to = 5) {
    CListModel model = Bound(file);
    if (dragged >= 0) {
        // The same index serves borders and widths only while no channel is switched off, because
        // the borders skip such channels.
        const int border = model.Borders()[static_cast<size_t>(dragged) + 2];
        const int width = model.Widths()[static_cast<size_t>(dragged) + 2];
        model.HoverBorder(border, 3);
        model.BeginResize(border);
        // For 5 pixels the mouse goes to x = 0, far past the minimum, and the width stops at 5.
        // Otherwise the border moves left by what the column has to lose: from 60 to 20 pixels it
        // moves 40.
        model.ResizeTo(to == 5 ? 0 : border - (width - to));
        model.EndResize();
        EXPECT_EQ(model.Widths()[static_cast<size_t>(dragged) + 2], to);
    }
    return model;
}

// A measured page: the number and time columns at the page's height, widened where their
// texts need it; every caption at the page's height where it fits, else smaller for its own
// cell down to six points, then cut; the values of a channel column at one height, the
// largest at which all of them fit, never below six points, then whole in their whole cells
// or marked; each within its cell.
TEST(ListModel, PrintedTextsFitTheirOwnCells) {
    const ListRuler ruler = FakeRuler(600);
    const struct {
        FittedFile file;
        int width;
        int height;
        int fitMode;
        bool asLaidOut;  // the measured page is the page without a ruler
        int captions;    // channel captions printed
    } cases[] = {
        {{"eight default names, landscape: as laid out", 8, false, -1}, 6800, 4760, 0, true, 8},
        {{"eight default names, portrait", 8, false, -1}, 4760, 6800, 1, false, 8},
        {{"sixteen long names, portrait", 16, true, -1}, 4760, 6800, 1, false, 12},
        {{"sixteen long names, landscape", 16, true, -1}, 6800, 4760, 0, false, 12},
        {{"a column dragged to 5 px, landscape: too narrow for \"…\"", 8, false, 0},
         6800,
         4760,
         0,
         false,
         7},
        {{"a column dragged to 30 px, portrait: \"9.0\" and \"39.0\" at one height", 8, false, 2,
          30},
         4760,
         6800,
         1,
         false,
         8},
        {{"a column dragged to 20 px, portrait: values whole in their whole cells", 8, false, 2,
          20},
         4760,
         6800,
         1,
         false,
         8},
    };
    for (const auto& c : cases) {
        const char* name = c.file.name;
        const FakeSource file = FileOf(c.file);
        const CListModel model = BoundAndDragged(file, c.file.dragged, c.file.draggedTo);
        const ListPage page = model.PrintPage(c.width, c.height, 1, c.fitMode, kStart, ruler);
        // The same page without a ruler, which gives the plain layout to compare with.
        const ListPage laidOut = model.PrintPage(c.width, c.height, 1, c.fitMode, kStart);
        if (c.asLaidOut) {
            ASSERT_EQ(page.size(), laidOut.size()) << name;
            for (size_t i = 0; i < page.size(); ++i) {
                EXPECT_EQ(page[i].text, laidOut[i].text) << name << " " << i;
                EXPECT_EQ(page[i].fontHeight, laidOut[i].fontHeight) << name << " " << i;
                EXPECT_EQ(page[i].rect.left, laidOut[i].rect.left) << name << " " << i;
            }
        }
        // The rules of the page repeated here: 92 percent of the height is shared by 41 lines, the
        // header and 40 rows, and a text is 0.6 of a line high and set in by 0.2. A height of 6800
        // gives lines of 152 pixels, texts of 91 and an inset of 30.
        const int L = static_cast<int>(c.height * 0.92 / 41);
        const int full = static_cast<int>(L * 0.6);
        const int inset = static_cast<int>(L * 0.2);
        int numbersAndTimes = 0;
        int channelCaptions = 0;
        int marks = 0;
        // The centre identifies a column where the left edge cannot: a value that needs its whole
        // cell has no inset, so its rectangle is wider than its neighbours' but has the same
        // centre. Left plus right is used undivided, which avoids rounding.
        std::map<int, std::vector<const ListItem*>> values;  // by twice the cell's centre
        for (const ListItem& item : page) {
            if (item.kind != ListItem::TextIn)
                continue;
            const std::string shown = ruler.shown(item.text);
            EXPECT_LE(ruler.Needed(shown, item.fontHeight, item.systemFace), item.rect.Width())
                << name << ": " << shown;
            EXPECT_GE(item.fontHeight, ruler.Smallest()) << name << ": " << shown;
            EXPECT_LE(item.rect.right, c.width) << name << ": " << shown;
            // Recognises the first two columns without knowing their borders: by their header
            // captions, by the number column's left inset, or by the shape of a time such as
            // "2023-11-14 22:13:20", 19 characters with a dash at index 4 and a colon at 13.
            const bool numberOrTime = item.text.kind == ListText::Caption ||
                                      item.rect.left == inset ||
                                      (shown.size() == 19 && shown[4] == '-' && shown[13] == ':');
            if (numberOrTime) {
                EXPECT_EQ(item.fontHeight, full) << name << ": " << shown;
                ++numbersAndTimes;
            }
            channelCaptions += item.rect.top < L && !numberOrTime;
            marks += shown.find('#') != std::string::npos;
            if (!numberOrTime && item.rect.top >= L)
                values[item.rect.left + item.rect.right].push_back(&item);
        }
        EXPECT_EQ(numbersAndTimes, 2 * 41) << name << ": header and 40 rows";
        EXPECT_EQ(channelCaptions, c.captions) << name;
        // The test on the dragged channel is needed because draggedTo is 5 by default, also in
        // cases without a dragged column.
        EXPECT_EQ(marks > 0, c.file.dragged >= 0 && c.file.draggedTo == 5)
            << name << ": marks only in the column dragged to 5 px";
        for (const auto& [centre, column] : values) {
            const int height = column.front()->fontHeight;
            // Shows that the shared height is the largest possible: it is at the upper limit, or
            // at the lower one, or one pixel more would make at least one value of the column too
            // wide for its cell.
            bool tight = height == full || height == ruler.Smallest();
            for (const ListItem* item : column) {
                EXPECT_EQ(item->fontHeight, height) << name << ": one height in column " << centre;
                tight |=
                    ruler.Needed(ruler.shown(item->text), height + 1, true) > item->rect.Width();
            }
            EXPECT_TRUE(tight) << name << ": the largest height for column " << centre;
        }
    }
}

// A page too narrow for the number and time texts at its font height, because it is very
// small or very tall: the two columns widen only up to the page's right edge, the number
// column first, but leaving the time column room for its texts at six points, and both their
// borders are drawn; their texts fit them whole, smaller where they must. A page with room for
// them keeps them at its font height.
TEST(ListModel, NumberAndTimeColumnsWidenOnlyToThePagesRightEdge) {
    const ListRuler ruler = FakeRuler(72);  // six points: 6 pixels
    FakeSource file(1, 100, 10, kStart);
    const struct {
        const char* name;
        int width;
        int height;
        int fitMode;
        bool atFontHeight;  // the number and time texts at the page's font height
    } cases[] = {
        {"200 x 300: room for the texts", 200, 300, 0, true},
        {"200 x 300 portrait: room for the texts", 200, 300, 1, true},
        {"200 x 3000: a time wider than the page", 200, 3000, 0, false},
        {"40 x 300: number and time together a pixel wider than the page", 40, 300, 0, true},
        {"150 x 3000: room for the times beside a narrower number column", 150, 3000, 0, false},
    };
    for (const auto& c : cases) {
        const CListModel model = Bound(file);
        const ListPage page = model.PrintPage(c.width, c.height, 1, c.fitMode, kStart, ruler);
        const int L = static_cast<int>(c.height * 0.92 / 41);
        const int full = static_cast<int>(L * 0.6);
        // The grid's vertical lines, drawn before the texts: the left edge, then a border after
        // each column.
        std::vector<int> borders;
        for (const ListItem& item : page) {
            // Stops at the first cell text, so that only lines drawn before the texts are
            // collected and the first three are the left edge, the number border and the time
            // border.
            if (item.kind == ListItem::TextIn)
                break;
            if (item.kind == ListItem::Line && item.rect.left == item.rect.right)
                borders.push_back(item.rect.left);
        }
        // The checks below index borders[2]. A plain failure and continue, instead of a fatal
        // check, lets the remaining page sizes still run.
        if (borders.size() < 3) {
            ADD_FAILURE() << c.name << ": the left edge, number and time borders";
            continue;
        }
        EXPECT_LE(*std::max_element(borders.begin(), borders.end()), c.width) << c.name;
        int numbersAndTimes = 0;
        for (const ListItem& item : page) {
            if (item.kind != ListItem::TextIn)
                continue;
            const std::string shown = ruler.shown(item.text);
            EXPECT_LE(ruler.Needed(shown, item.fontHeight, item.systemFace), item.rect.Width())
                << c.name << ": " << shown;
            EXPECT_GE(item.rect.left, 0) << c.name << ": " << shown;
            EXPECT_LE(item.rect.right, c.width) << c.name << ": " << shown;
            // On a page 300 pixels high a line is 6 pixels and the font height 3, already below
            // the 6 pixels of six points. The lower limit is then the font height itself, as texts
            // are not enlarged to reach six points.
            EXPECT_GE(item.fontHeight, std::min(full, ruler.Smallest())) << c.name << ": " << shown;
            // A cell that ends at or before the time column's border belongs to the number or time
            // column.
            if (item.rect.right <= borders[2]) {
                ++numbersAndTimes;
                // Only data rows are held to showing no marks; the two header captions are counted
                // but not checked for them.
                if (item.rect.top >= L) {
                    EXPECT_EQ(shown.find('#'), std::string::npos) << c.name << ": " << shown;
                }
                if (c.atFontHeight) {
                    EXPECT_EQ(item.fontHeight, full) << c.name << ": " << shown;
                }
            }
        }
        EXPECT_EQ(numbersAndTimes, 2 * 41) << c.name << ": header and 40 rows, whole";
    }
}

// The footer line of a measured page at the footer's height: 600 dpi, a page 287 mm tall (a
// line height of 152 pixels, a font height of 91, six points 50). Where its texts stand apart
// at their places and the page number ends on the paper, the footer is as laid out: the device
// name a line height from the left, the print time from the middle, the page number 600
// pixels from the right edge or a line height after the print time. Otherwise the three texts
// keep to the page's width, apart: shrunk in about the same proportion, never below six
// points; then the device name is cut, then left out, then the print time; the page number is
// always printed whole.
TEST(ListModel, TheFooterKeepsToThePageAndAlwaysShowsThePageNumber) {
    // What becomes of a footer text: printed in full, shortened with an ellipsis, or left out.
    enum Shown { Whole, Cut, Out };
    const std::string longName = "Boiler 3 feed water flow record";  // the field's 31 bytes
    const std::string twenty = "Recorder of line 12A";
    // The widths sit on both sides of each limit. When the page number follows the print time, its
    // place moves with the middle of the page, half as fast as the right edge. At 3400 it ends
    // exactly at the edge; at 3398 the edge has moved two pixels but the text one, so it sticks
    // out by one and has to move in.
    const struct {
        const char* name;
        int width;
        int height;
        int dpi;
        int paperRight;  // pixels of paper right of the page's width
        std::string device;
        bool laidOut;     // at the places as laid out, at the font height
        bool fullHeight;  // every text at the font height
        Shown device_;
        Shown time;
    } cases[] = {
        {"A4 portrait: at its places", 4488, 6780, 600, 0, "Recorder", true, true, Whole, Whole},
        {"the page number a line after the print time, ending at the edge", 3400, 6780, 600, 0,
         "Recorder", true, true, Whole, Whole},
        {"two pixels narrower: the page number moves in", 3398, 6780, 600, 0, "Recorder", false,
         true, Whole, Whole},
        {"the page number past the page's width, on the paper's margin", 3300, 6780, 600, 118,
         "Recorder", true, true, Whole, Whole},
        {"the page number past the paper's edge", 3300, 6780, 600, 40, "Recorder", false, true,
         Whole, Whole},
        {"the page number starting past the page's width, though the paper reaches further", 2900,
         6780, 600, 1000, "Recorder", false, true, Whole, Whole},
        {"a tall page at 1200 dpi: the page number at its place runs past the edge", 9000, 18000,
         1200, 0, "Recorder", false, true, Whole, Whole},
        {"a long device name into the print time", 3400, 6780, 600, 0, longName, false, false,
         Whole, Whole},
        // The device name's 1365 pixels from the line height of 152 end 46 pixels (a space)
        // before the middle, 45 before it, or where the print time starts.
        {"the device name a space before the print time", 3126, 6780, 600, 200, twenty, true, true,
         Whole, Whole},
        {"the device name less than a space before the print time", 3124, 6780, 600, 200, twenty,
         false, false, Whole, Whole},
        {"the device name ending where the print time starts", 3034, 6780, 600, 200, twenty, false,
         false, Whole, Whole},
        {"120 mm paper: all three shrink", 2599, 6780, 600, 118, "Sample recorder", false, false,
         Whole, Whole},
        {"80 mm paper: the device name is cut at six points", 1654, 6780, 600, 118,
         "Sample recorder", false, false, Cut, Whole},
        {"1100 px: the device name gives way to the print time", 1100, 6780, 600, 0,
         "Sample recorder", false, false, Out, Whole},
        {"800 px: the print time is cut", 800, 6780, 600, 0, "Sample recorder", false, false, Out,
         Cut},
        {"300 px: only the page number", 300, 6780, 600, 0, "Sample recorder", false, false, Out,
         Out},
        {"100 px: narrower than the page number, which is printed all the same", 100, 6780, 600, 0,
         "Sample recorder", false, false, Out, Out},
    };
    for (const auto& c : cases) {
        FakeSource file(2, 100, 10, kStart);
        file.device = c.device;
        const CListModel model = Bound(file);
        // A ruler of its own for each case, since the resolution sets the height of six points and
        // the paper margin decides whether the page number may run past the page's width.
        ListRuler ruler = FakeRuler(c.dpi);
        ruler.paperRight = c.paperRight;
        const ListPage page = model.PrintPage(c.width, c.height, 7, 0, kStart, ruler);
        const int L = static_cast<int>(c.height * 0.92 / 41);
        const int full = static_cast<int>(L * 0.6);
        const int smallest = std::min(full, ruler.Smallest());
        std::vector<const ListItem*> footer;
        for (const ListItem& item : page)
            if (item.kind == ListItem::TextAt) {
                EXPECT_EQ(item.rect.top, 42 * L) << c.name;
                footer.push_back(&item);
            }
        // Sorted by position, because the expected texts are listed from left to right and the
        // page need not hold them in that order.
        std::sort(footer.begin(), footer.end(),
                  [](const ListItem* a, const ListItem* b) { return a->rect.left < b->rect.left; });
        const std::string deviceText = "设备名称：" + c.device;
        const std::string timeText = "打印时间：" + FormatLocalTime(kStart, timefmt::kDateTime);
        std::vector<std::string> shown;
        for (const ListItem* item : footer)
            shown.push_back(ruler.shown(item->text));
        // Left to right: the device name and the print time as expected, the page number whole.
        std::vector<std::pair<std::string, Shown>> expected;
        if (c.device_ != Out)
            expected.emplace_back(deviceText, c.device_);
        if (c.time != Out)
            expected.emplace_back(timeText, c.time);
        expected.emplace_back("第7页", Whole);
        // A different number of texts ends the case here, as the loops below pair the shown and
        // expected texts by index.
        if (shown.size() != expected.size()) {
            ADD_FAILURE() << c.name << ": " << shown.size() << " texts";
            continue;
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [text, how] = expected[i];
            if (how == Whole) {
                EXPECT_EQ(shown[i], text) << c.name;
                continue;
            }
            // If no ellipsis is there, rfind gives npos and the cut is the whole text, so the
            // comparison that follows fails as it should. What stands before the ellipsis must be
            // a shorter beginning of the full text.
            const std::string cut = shown[i].substr(0, shown[i].rfind("…"));
            EXPECT_EQ(shown[i], cut + "…") << c.name;
            EXPECT_LT(cut.size(), text.size()) << c.name;
            EXPECT_EQ(text.substr(0, cut.size()), cut) << c.name;
        }
        // Apart, on the page, between six points and the font height.
        for (size_t i = 0; i < footer.size(); ++i) {
            const ListItem& item = *footer[i];
            // Footer texts have a position but no cell, so their right end is worked out from the
            // ruler at the height they are printed with.
            const int right = item.rect.left + ruler.Needed(shown[i], item.fontHeight, true);
            EXPECT_GE(item.rect.left, 0) << c.name << ": " << shown[i];
            // On a page narrower than the page number at its smallest size, the number is printed
            // all the same and must run over the edge, so the right edge is not checked there.
            if (c.width >= ruler.Needed("第7页", smallest, true)) {
                EXPECT_LE(right, c.width + (c.laidOut ? c.paperRight : 0))
                    << c.name << ": " << shown[i];
            }
            // Strictly less: two neighbouring texts may not even touch.
            if (i + 1 < footer.size()) {
                EXPECT_LT(right, footer[i + 1]->rect.left) << c.name << ": " << shown[i];
            }
            EXPECT_GE(item.fontHeight, smallest) << c.name << ": " << shown[i];
            EXPECT_LE(item.fontHeight, full) << c.name << ": " << shown[i];
            if (c.fullHeight) {
                EXPECT_EQ(item.fontHeight, full) << c.name << ": " << shown[i];
            }
        }
        EXPECT_LT(footer.back()->rect.left, c.width) << c.name << ": the page number is drawn";
        if (c.laidOut && footer.size() == 3) {
            const int middle = c.width / 2;
            EXPECT_EQ(footer[0]->rect.left, L) << c.name;
            EXPECT_EQ(footer[1]->rect.left, middle) << c.name;
            EXPECT_EQ(footer[2]->rect.left,
                      std::max(c.width - 600, middle + ruler.Needed(timeText, full, true) + L))
                << c.name;
        }
        // Once the print time is cut or left out, nothing is required of the page number's height
        // here beyond the limits checked above.
        if (!c.fullHeight && c.time == Whole) {
            EXPECT_LT(footer.back()->fontHeight, full) << c.name << ": shrunk";
        }
    }
}

TEST(ListModel, ContinuousPageStartsPagesOnAndTheTopRowComesBack) {
    FakeSource file(2, 1000, 10, kStart);
    CListModel model = Bound(file);
    model.SetStep(2);
    // Three rows of two records put record 6 at the top, row number 4. Pages 1, 2 and 5 then begin
    // with rows 4, 44 and 164, which all lie within the 1000 records.
    model.ScrollRows(3);
    const int64_t top = model.TopTime();
    const int height = 4100;
    const int line = static_cast<int>(height * 0.92 / 41);
    // One model prints all three pages, so a top row left moved by one page would show in the next
    // page's first number as well as in the check on the top time.
    for (int n : {1, 2, 5}) {
        const ListPage page = model.PrintContinuousPage(6000, height, n, 0, kStart);
        const std::vector<std::string> first = RowTexts(page, 1, line);
        ASSERT_FALSE(first.empty()) << n;
        EXPECT_EQ(first[0], std::to_string(model.RowNumber(top) + (n - 1) * 40)) << n;
        EXPECT_EQ(model.TopTime(), top);
        bool footer = false;
        // The footer must carry the page number asked for, although the page's rows start from the
        // model's own top row.
        for (const ListItem& item : page)
            footer |= item.kind == ListItem::TextAt && item.text.kind == ListText::Page &&
                      item.text.number == n && item.rect.top == 42 * line;
        EXPECT_TRUE(footer) << n;
    }
}

TEST(ListModel, TopRowStaysInTheFileWhenFollowing) {
    FakeSource file(1, 100, 10, kStart);
    CListModel model;
    model.SetRealtime(true);
    // Following is switched on before the file is bound, since binding is what moves the top row
    // to the newest records.
    model.SetFollow(true);
    model.SetFile(&file, 40);  // two rows: fewer than four
    EXPECT_EQ(model.TopTime(), file.GetEndTime());
    model.SetFile(&file, 400);
    // The top is 16 records before the end, so the newest record is in row 17 of 19 and two rows
    // stay free below it. In the 40 pixel view there is no room for this, and the top stays at the
    // last record instead of passing it.
    EXPECT_EQ(model.TopTime(), file.GetEndTime() - 16 * 10);

    FakeSource restarted(1, 3, 10, kStart + 100000);  // a new acquisition, later
    // Following is off, so the model would keep its old top time, which lies before the new file's
    // first record. It must be moved to the new start.
    model.SetFollow(false);
    model.SetFile(&restarted, 400);
    EXPECT_EQ(model.TopTime(), restarted.GetStartTime());
}

TEST(ListModel, WidthsFollowTheChannelCountOfEachBinding) {
    FakeSource four(4, 10, 1, kStart);
    FakeSource many = SixtyFourChannels();
    CListModel model;
    model.SetRealtime(true);
    model.SetFile(&four, 400);
    EXPECT_EQ(model.Widths().size(), 7u);
    // Channel 3 is the last of four, so it stays valid through all bindings and must survive them.
    // The binding to 64 channels and back checks that widths are neither left over from the larger
    // file nor missing.
    model.SetFirstChannel(3);
    model.SetFile(&many, 400);
    EXPECT_EQ(model.Widths().size(), 67u);
    // Index 3 is channel 1, "Temperature1": twelve characters and one more at 9 pixels each.
    EXPECT_EQ(model.Widths()[3], 9 * 13);
    model.SetFile(&four, 400);
    EXPECT_EQ(model.Widths().size(), 7u);
    EXPECT_EQ(model.FirstChannel(), 3);
    ASSERT_FALSE(model.Screen(1920, 1080).empty());
}

TEST(ListModel, AHugeStepOverAHugeIntervalNeitherWrapsNorOverflows) {
    FakeSource file(1, 3, 2000000000, kStart);
    CListModel model = Bound(file);
    model.SetStep(2147483647);
    // About 4.3e18, which still fits in 64 bits, whose limit is about 9.2e18; three such spans
    // would not. Any product of a row count and the span therefore has to be limited before it is
    // worked out. The file is only 4000000000 s long, so each grid has one row.
    EXPECT_EQ(model.StepSpan(), 2000000000LL * 2147483647);
    model.ScrollRows(100);
    EXPECT_EQ(model.TopTime(), kStart) << "the only row of the grid";
    model.GoToTime(file.GetEndTime());
    model.ScrollRows(-100);
    EXPECT_EQ(model.TopTime(), file.GetEndTime()) << "the only row of this grid";
    // Fifty-nine spans below the top would overflow; the row time is held at the end of the file
    // instead.
    EXPECT_EQ(model.RowTime(60), file.GetEndTime());
    model.TrackThumb(model.ScrollRange(), 400);
    EXPECT_EQ(model.TopTime(), file.GetEndTime());
    model.GoToTime(kStart);
    EXPECT_EQ(model.PageCount(), 1);
    // The first row of page 1000000 would lie almost 40 million spans on. The call must still
    // return and leave the top row as it was.
    const ListPage page = model.PrintContinuousPage(6000, 4100, 1000000, 0, kStart);
    EXPECT_EQ(model.TopTime(), kStart);
    EXPECT_TRUE(RowTexts(model.Screen(600, 200), 2, CListModel::kRowHeight).empty())
        << "one row only";
}

TEST(ListModel, OnlyTheShownRowsAndColumnsAreRead) {
    FakeSource file(64, 262144, 10, kStart);
    CListModel model = Bound(file, 1080);
    model.ScrollRows(100000);
    // Reset after scrolling, so that only the reads made by painting the screen are counted.
    file.reads = 0;
    model.Screen(1920, 1080);
    const long rows = 1080 / CListModel::kRowHeight - 1;
    // The number and time columns take 60 + 160 = 220 pixels, and 60 is the smallest default
    // channel width, so 1700 / 60 = 28 whole columns fit, with one more for a column cut by the
    // right edge.
    const long columns = (1920 - 220) / 60 + 1;
    // Without a lower bound the test would also pass if the page read nothing at all.
    EXPECT_GT(file.reads, 0);
    EXPECT_LE(file.reads, rows * columns);
}

}  // namespace
