// Layouts of the four report types: titles, rows and their dates, and sums. Times are UTC (the
// tests pin TZ), so local hours are those written here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>

#include "TempFolder.h"
#include "ZoneScope.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/Numeric.h"
#include "reports/CReportLayout.h"

namespace {

using mkfixture::LocalTime;

int64_t At(int day, int hour, int month = 1, int year = 2026) {
    return LocalTime(year, month, day, hour, 0, 0);
}

// Records stamped from `first` on, one period apart: each reads its index from the record
// stamped at the range start (or the one holding it) on, counting from 1, so the cells show
// which records the table holds; a read outside the range is a fault of the layout.
CReportLayout::Totals PeriodIndex(int64_t start, int64_t end, int64_t first, int period) {
    const int64_t firstShown = FloorDiv(start - first, period);
    return {first, [=](int, int64_t t, int64_t* total) {
                EXPECT_GE(t, start);
                EXPECT_LE(t, end);
                *total = FloorDiv(t - first, period) - firstShown + 1;
                return true;
            }};
}

// A row as "date:first-last" of each run of filled columns ("date:0-0" when none is filled).
std::string RowShape(const CReportLayout& layout, int row) {
    std::string shape = layout.CellText(row, 0) + ":";
    int first = 0;
    for (int c = 1; c <= layout.ColumnCount(); ++c) {
        const bool filled = c < layout.ColumnCount() && layout.CellValue(row, c, nullptr);
        if (filled && first == 0)
            first = c;
        if (!filled && first != 0) {
            shape += (shape.back() == ':' ? "" : ",") + std::to_string(first) + "-" +
                     std::to_string(c - 1);
            first = 0;
        }
    }
    return shape.back() == ':' ? shape + "0-0" : shape;
}

// The values of the period rows of the first block in reading order, and each block's sum
// against the sum of its shown cells.
std::vector<ExactSum> CheckBlocks(const CReportLayout& layout, bool columnMajor) {
    std::vector<ExactSum> first;
    std::vector<int> sumRows;
    int blockStart = 0;
    for (int row = 0; row < layout.RowCount(); ++row) {
        if (layout.CellText(row, 0) != "合计")
            continue;
        sumRows.push_back(row);
        // Daily reports sum each month column; the others sum the whole block into column 1.
        const bool daily = layout.GetKind() == CReportLayout::Kind::Daily;
        ExactSum blockShown = 0;
        for (int c = 1; c < layout.ColumnCount(); ++c) {
            ExactSum shown = 0;
            for (int r = blockStart + 1; r < row; ++r)
                if (ExactSum v = 0; layout.CellValue(r, c, &v))
                    shown += v;
            blockShown += shown;
            ExactSum sum = 0;
            if (daily) {
                EXPECT_EQ(layout.CellValue(row, c, &sum) ? sum : -1, shown) << "column " << c;
            } else if (c > 1) {
                EXPECT_FALSE(layout.CellValue(row, c, nullptr));
            }
        }
        ExactSum sum = 0;
        if (!daily) {
            EXPECT_EQ(layout.CellValue(row, 1, &sum) ? sum : -1, blockShown) << "row " << row;
        }
        if (blockStart == 0) {
            const int rows = row - 1;
            if (columnMajor) {
                for (int c = 1; c < layout.ColumnCount(); ++c)
                    for (int r = 1; r <= rows; ++r)
                        if (ExactSum v = 0; layout.CellValue(r, c, &v))
                            first.push_back(v);
            } else {
                for (int r = 1; r <= rows; ++r)
                    for (int c = 1; c < layout.ColumnCount(); ++c)
                        if (ExactSum v = 0; layout.CellValue(r, c, &v))
                            first.push_back(v);
            }
        }
        blockStart = row + 2;
    }
    EXPECT_EQ(layout.SumRows(), sumRows);
    return first;
}

struct LayoutCase {
    const char* name;
    int type;
    int settle;
    int64_t start;
    int64_t end;
    std::vector<std::string> rows;  // the period rows of channel 1
    int64_t origin = 0;             // the stamp of a record; 0: the start
};

const LayoutCase kPeriodCases[] = {
    {"HourlyStartAfterSettlementFillsColumns2To24",
     0,
     8,
     At(5, 10),
     At(6, 12),
     {"2026-01-05:2-24", "2026-01-06:1-4"}},
    {"HourlyShorterThanADayOneRow", 0, 8, At(5, 10), At(5, 15), {"2026-01-05:2-7"}},
    {"HourlyTwoHoursFillTwoCells", 0, 8, At(5, 10), At(5, 11), {"2026-01-05:2-3"}},
    {"HourlyStartBeforeSettlementEndsThePreviousDay",
     0,
     8,
     At(5, 7),
     At(6, 7),
     {"2026-01-04:23-24", "2026-01-05:1-23"}},
    {"HourlyStartAtSettlementEndsThePreviousDay",
     0,
     8,
     At(5, 8),
     At(6, 9),
     {"2026-01-04:24-24", "2026-01-05:1-24", "2026-01-06:1-1"}},
    {"HourlyMidnightSettlement", 0, 0, At(5, 0), At(6, 0), {"2026-01-04:24-24", "2026-01-05:1-24"}},
    {"HourlyStartMidPeriodShowsTheRecordHoldingIt",
     0,
     8,
     At(5, 10) + 1800,
     At(5, 12),
     {"2026-01-05:2-4"},
     At(5, 10)},
    {"EightHourStartAt20", 1, 0, At(5, 20), At(7, 4), {"2026-01-05:2-3", "2026-01-06:1-3"}},
    {"EightHourStartAt05DatedTheDayBefore",
     1,
     0,
     At(5, 5),
     At(6, 5),
     {"2026-01-04:3-3", "2026-01-05:1-3"},
     At(5, 0)},
    {"EightHourStartAtSettlementDatedLikeAnyOtherStart",
     1,
     8,
     At(1, 8, 5, 2024),
     At(2, 8, 5, 2024),
     {"2024-04-30:3-3", "2024-05-01:1-3"}},
    {"EightHourRecordsOffTheSettlementHourTakeTheEarlierBoundary",
     1,
     8,
     At(5, 13),
     At(6, 13),
     {"2026-01-04:3-3", "2026-01-05:1-3"}},
    {"EightHourStartBeforeSettlementBelongsToThePreviousDay",
     1,
     8,
     At(6, 0),
     At(7, 0),
     {"2026-01-05:2-3", "2026-01-06:1-2"}},
    {"EightHourEndCutsTheLastRow", 1, 0, At(5, 8), At(6, 16), {"2026-01-05:1-3", "2026-01-06:1-2"}},
    {"TwelveHourStartInSettlementHalf",
     2,
     7,
     At(5, 7),
     At(6, 19),
     {"2026-01-04:2-2", "2026-01-05:1-2", "2026-01-06:1-1"}},
    {"TwelveHourStartBeforeSettlement",
     2,
     20,
     At(6, 8),
     At(7, 8),
     {"2026-01-05:1-2", "2026-01-06:1-1"}},
};

TEST(CReportLayout, PeriodReportsHoldEveryPeriodOnce) {
    for (const LayoutCase& c : kPeriodCases) {
        SCOPED_TRACE(c.name);
        CReportLayout layout(c.type, c.settle, 0);
        const int period = layout.PeriodSeconds();
        const int64_t origin = c.origin ? c.origin : c.start;
        layout.Build(2, c.start, c.end, PeriodIndex(c.start, c.end, origin, period));
        ASSERT_EQ(layout.RowCount(), 2 * (static_cast<int>(c.rows.size()) + 3));
        EXPECT_EQ(layout.CellText(0, 0), "通道1");
        std::vector<std::string> shapes;
        for (size_t r = 0; r < c.rows.size(); ++r)
            shapes.push_back(RowShape(layout, static_cast<int>(r) + 1));
        EXPECT_EQ(shapes, c.rows);
        const int sumRow = static_cast<int>(c.rows.size()) + 1;
        EXPECT_EQ(layout.CellText(sumRow + 2, 0), "通道2");
        EXPECT_EQ(layout.CellText(sumRow + 1, 0), "");
        const std::vector<ExactSum> cells = CheckBlocks(layout, false);
        const int64_t periods =
            FloorDiv(c.end - origin, period) - FloorDiv(c.start - origin, period) + 1;
        ASSERT_EQ(static_cast<int64_t>(cells.size()), periods);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], static_cast<int64_t>(i) + 1);
    }
}

// A local wall-clock time, turned into seconds in the zone of the case.
struct Wall {
    int year, month, day, hour;
    int minute = 0, second = 0;
    int64_t Seconds() const { return zones::LocalTime(year, month, day, hour, minute, second); }
};

struct ClockChangeCase {
    const char* name;
    const char* zone;
    int type;
    int settle;
    Wall start;
    Wall end;
    std::vector<std::string> rows;
    int sharedColumn = 0;  // the column of a repeated hour, holding the sum of its two records
    int64_t sharedSum = 0;
};

// Records every period from the start: a settlement day stays one row whatever its length, a
// record that the clock change moved by an hour stays in its period, and the repeated hour of
// an autumn change adds its two records in the column of that hour.
const ClockChangeCase kClockChangeCases[] = {
    {"BerlinSpringHourlyDayOf23Hours",
     zones::kBerlin,
     0,
     0,
     {2024, 3, 31, 1},
     {2024, 4, 1, 0},
     {"2024-03-31:1-1,3-24"}},
    {"BerlinAutumnHourlyRepeatedHourSharesItsCell",
     zones::kBerlin,
     0,
     0,
     {2024, 10, 27, 1},
     {2024, 10, 28, 0},
     {"2024-10-27:1-24"},
     2,
     2 + 3},
    {"BerlinSpringEightHourRecordsAnHourLate",
     zones::kBerlin,
     1,
     0,
     {2024, 3, 30, 0},
     {2024, 4, 1, 17},
     {"2024-03-29:3-3", "2024-03-30:1-3", "2024-03-31:1-3", "2024-04-01:1-2"}},
    {"BerlinAutumnEightHourRecordsAnHourEarly",
     zones::kBerlin,
     1,
     0,
     {2024, 10, 26, 0},
     {2024, 10, 28, 23},
     {"2024-10-25:3-3", "2024-10-26:1-3", "2024-10-27:1-3", "2024-10-28:1-3"}},
    {"BerlinAutumnTwelveHourSettlement8",
     zones::kBerlin,
     2,
     8,
     {2024, 10, 26, 20},
     {2024, 10, 28, 19},
     {"2024-10-26:1-2", "2024-10-27:1-2", "2024-10-28:1-1"}},
    {"AdelaideAutumnHourlySettlement8",
     zones::kAdelaide,
     0,
     8,
     {2024, 4, 6, 9},
     {2024, 4, 7, 8},
     {"2024-04-06:1-24"},
     18,
     18 + 19},
};

TEST(CReportLayout, ClockChangeDaysKeepOneRowPerSettlementDay) {
    for (const ClockChangeCase& c : kClockChangeCases) {
        SCOPED_TRACE(c.name);
        CZoneScope zone(c.zone);
        CReportLayout layout(c.type, c.settle, 0);
        const int period = layout.PeriodSeconds();
        const int64_t start = c.start.Seconds();
        const int64_t end = c.end.Seconds();
        layout.Build(1, start, end, PeriodIndex(start, end, start, period));
        std::vector<std::string> shapes;
        for (size_t r = 0; r < c.rows.size(); ++r)
            shapes.push_back(RowShape(layout, static_cast<int>(r) + 1));
        EXPECT_EQ(shapes, c.rows);
        ASSERT_EQ(layout.RowCount(), static_cast<int>(c.rows.size()) + 3);
        const int64_t records = (end - start) / period + 1;
        ExactSum sum = 0;
        ASSERT_TRUE(layout.CellValue(layout.SumRows().front(), 1, &sum));
        EXPECT_EQ(sum, records * (records + 1) / 2) << "every record once";
        CheckBlocks(layout, false);
        if (c.sharedColumn != 0) {
            ExactSum shared = 0;
            EXPECT_TRUE(layout.CellValue(1, c.sharedColumn, &shared));
            EXPECT_EQ(shared, c.sharedSum);
        }
    }
}

struct TitleCase {
    int type;
    int settle;
    std::vector<std::string> titles;  // the first, second and last period titles
};

TEST(CReportLayout, TitlesWrapAt24) {
    const TitleCase cases[] = {
        {0, 0, {"1点", "2点", "0点"}},
        {0, 8, {"9点", "10点", "8点"}},
        {0, 10, {"11点", "12点", "10点"}},
        {0, 23, {"24点", "1点", "23点"}},
        {1, 0, {"0点-8点", "8点-16点", "16点-0点"}},
        {1, 6, {"6点-14点", "14点-22点", "22点-6点"}},
        {1, 10, {"10点-18点", "18点-2点", "2点-10点"}},
        {2, 7, {"7点-19点", "19点-7点", "19点-7点"}},
        {2, 13, {"13点-1点", "1点-13点", "1点-13点"}},
    };
    for (const TitleCase& c : cases) {
        CReportLayout layout(c.type, c.settle, 0);
        const auto& titles = layout.Titles();
        ASSERT_EQ(titles.size(), c.type == 0 ? 25u : c.type == 1 ? 4u : 3u);
        EXPECT_EQ(titles[0], "日期");
        EXPECT_EQ((std::vector<std::string>{titles[1], titles[2], titles.back()}), c.titles)
            << "type " << c.type << " s " << c.settle;
    }
}

struct DailyCase {
    const char* name;
    int settle;
    int64_t start;
    int64_t end;
    std::vector<std::string> months;
    std::vector<std::pair<int, int>> filled;  // per month column: first and last day, or 0-0
};

const DailyCase kDailyCases[] = {
    {"MidnightSettlementOneDayLaterTheRecordAtTheStartInTheMonthBefore",
     0,
     At(1, 0),
     At(1, 0, 3),
     {"2025-12", "2026-01", "2026-02", "2026-03"},
     {{31, 31}, {1, 31}, {1, 28}, {0, 0}}},
    {"LaterSettlementTwoDaysLaterApril30Days",
     5,
     At(10, 0, 4),
     At(5, 0, 5),
     {"2026-04", "2026-05"},
     {{9, 30}, {1, 3}}},
    {"LeapFebruary",
     0,
     At(20, 0, 2, 2028),
     At(2, 0, 3, 2028),
     {"2028-02", "2028-03"},
     {{19, 29}, {1, 1}}},
};

TEST(CReportLayout, DailyReportMonthColumnsAndDays) {
    for (const DailyCase& c : kDailyCases) {
        SCOPED_TRACE(c.name);
        CReportLayout layout(5, c.settle, 2);
        const int64_t first = LocalTime(2000, 1, 1, c.settle, 0, 0);
        layout.Build(1, c.start, c.end, {first, [&](int, int64_t t, int64_t* total) {
                                             EXPECT_LE(t, c.end);
                                             *total = (t - first) / 86400;
                                             return true;
                                         }});
        std::vector<std::string> months(layout.Titles().begin() + 1, layout.Titles().end());
        EXPECT_EQ(months, c.months);
        ASSERT_EQ(layout.RowCount(), 1 + 31 + 3);
        EXPECT_EQ(layout.CellText(1, 0), "1");
        EXPECT_EQ(layout.CellText(31, 0), "31");
        EXPECT_EQ(layout.CellText(33, 0), "合计");
        for (size_t i = 0; i < c.filled.size(); ++i) {
            const int column = static_cast<int>(i) + 1;
            std::pair<int, int> seen{0, 0};
            for (int u = 1; u <= 31; ++u) {
                if (!layout.CellValue(u, column, nullptr))
                    continue;
                if (seen.first == 0)
                    seen.first = u;
                seen.second = u;
            }
            EXPECT_EQ(seen, c.filled[i]) << months[i];
        }
        const std::vector<ExactSum> cells = CheckBlocks(layout, true);
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], cells[i - 1] + 1) << "days follow each other";
    }
}

struct DailyClockChangeCase {
    const char* name;
    const char* zone;
    int settle;
    Wall first;  // the first record's stamp, on the 1st at the settlement hour: the total of
                 // the last day of the month before
    int days;    // the records after it, one a day from the first day on
};

// Records 86400 s apart, so after a clock change their stamps read an hour off the
// settlement hour; each day still shows its own record, once.
const DailyClockChangeCase kDailyClockChangeCases[] = {
    {"BerlinSpringMarchAndApril", zones::kBerlin, 0, {2024, 3, 1, 0}, 61},
    {"BerlinAutumnSettlementHour1", zones::kBerlin, 1, {2024, 10, 1, 1}, 60},
    {"AdelaideSpringSeptemberAndOctober", zones::kAdelaide, 0, {2024, 9, 1, 0}, 61},
};

TEST(CReportLayout, DailyReportShowsEachDaysRecordAcrossClockChanges) {
    for (const DailyClockChangeCase& c : kDailyClockChangeCases) {
        SCOPED_TRACE(c.name);
        CZoneScope zone(c.zone);
        CReportLayout layout(5, c.settle, 0);
        const int64_t start = c.first.Seconds();
        const int64_t end = start + int64_t{c.days} * 86400;
        layout.Build(1, start, end, PeriodIndex(start, end, start, 86400));
        std::vector<ExactSum> expected(static_cast<size_t>(c.days) + 1);
        std::iota(expected.begin(), expected.end(), 1);  // record 0 reads 1
        EXPECT_EQ(CheckBlocks(layout, true), expected);
        EXPECT_EQ(layout.CellText(1, 2), "2") << "day 1 of the first whole month: record 1";
    }
}

TEST(CReportLayout, DailyRangeOverTwoYearEnds) {
    CReportLayout layout(3, 0, 0);
    layout.Build(1, At(15, 0, 12, 2025), At(10, 0, 1, 2027), {At(15, 0, 12, 2025), nullptr});
    ASSERT_EQ(layout.ColumnCount(), 1 + 14);
    EXPECT_EQ(layout.Titles()[1], "2025-12");
    EXPECT_EQ(layout.Titles()[2], "2026-01");
    EXPECT_EQ(layout.Titles()[14], "2027-01");
    EXPECT_EQ(layout.CellText(9, 14), "0");  // 2027-01-09 + 1 day is the end
    EXPECT_EQ(layout.CellText(10, 14), "");  // after it
    CheckBlocks(layout, true);
}

TEST(CReportLayout, UnreadableTotalsCountAsZero) {
    CReportLayout layout(0, 8, 3);
    layout.Build(1, At(5, 9), At(5, 10), {At(5, 9), [](int, int64_t, int64_t*) { return false; }});
    EXPECT_EQ(layout.CellText(1, 1), "0.000");
    EXPECT_EQ(layout.CellText(2, 1), "0.000");
}

// Twelve decimals divide by 10^12; the cell prints nine of them.
TEST(CReportLayout, MoreThanNineDecimalsKeepTheirScale) {
    CReportLayout layout(0, 8, 12);
    layout.Build(1, At(5, 9), At(5, 9), {At(5, 9), [](int, int64_t, int64_t* total) {
                                             *total = -11111108;
                                             return true;
                                         }});
    EXPECT_EQ(layout.Decimals(), 12);
    EXPECT_EQ(layout.CellText(1, 1), "-0.000011111");
    EXPECT_EQ(layout.CellText(2, 1), "-0.000011111");
}

// A file whose settlement hour is 24 and whose decimal count is 200: neither indexes past the
// columns nor prints hundreds of digits.
TEST(CReportLayout, OutOfRangeHeaderBytesOfAReportFile) {
    TempFolder folder;
    mkfixture::ReportSpec spec;
    spec.settleHour = 24;
    spec.decimals = 200;
    spec.records = 30;
    ASSERT_TRUE(mkfixture::WriteReportFile(folder.File("r.arf"), spec));
    CQFile file;
    ASSERT_TRUE(file.Open(folder.File("r.arf")));
    CReportLayout layout = CReportLayout::ForFile(file);
    EXPECT_EQ(layout.SettleHour(), 0);
    EXPECT_EQ(layout.Decimals(), 200);
    EXPECT_EQ(layout.Titles()[1], "1点");
    layout.Build(file.GetChannelCount(), file.GetStartTime(), file.GetEndTime(),
                 CReportLayout::TotalsOf(file));
    // 2026-01-05 08:00 is the first record: column 8 counted from midnight.
    EXPECT_EQ(layout.CellText(1, 0), "2026-01-05");
    EXPECT_EQ(layout.CellText(1, 8), "0.000000000");
    EXPECT_FALSE(layout.CellValue(1, 7, nullptr));
    CheckBlocks(layout, false);
}

// Totals above 2^53 keep their last digit, in the cell and in the sum.
TEST(CReportLayout, TotalsOfAFileAreExact) {
    TempFolder folder;
    mkfixture::ReportSpec spec;
    spec.decimals = 0;
    spec.records = 2;
    std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
    const uint64_t total = (uint64_t{1} << 53) + 1;
    for (int i = 0; i < 8; ++i) {  // channel 1 of both records
        bytes[320 + i] = static_cast<uint8_t>(total >> (8 * i));
        bytes[336 + i] = static_cast<uint8_t>(total >> (8 * i));
    }
    ASSERT_TRUE(mkfixture::WriteBytes(folder.File("big.arf"), bytes));
    CQFile file;
    ASSERT_TRUE(file.Open(folder.File("big.arf")));
    CReportLayout layout = CReportLayout::ForFile(file);
    layout.Build(1, file.GetStartTime(), file.GetEndTime(), CReportLayout::TotalsOf(file));
    // 08:00 ends the settlement day before; 09:00 opens the next row.
    EXPECT_EQ(layout.CellText(1, 24), "9007199254740993");
    EXPECT_EQ(layout.CellText(2, 1), "9007199254740993");
    EXPECT_EQ(layout.CellText(3, 1), "18014398509481986");
}

struct StampCase {
    const char* name;
    const char* zone;
    int type;
    int settle;
    Wall first;             // the first record's stamp
    const char* firstCell;  // where it shows: "row date column", or daily "month day"
    int records;
    // The range starts this long after the first stamp, inside the first record, and runs as
    // long as the records do.
    int startLate = 0;
};

// A filled cell of the first block: its settlement day or date, its column and the records it
// holds (record r reads 2^r).
struct ShownCell {
    std::string place;
    int64_t day;
    int column;
    int hour;  // hourly: the hour of the column's title
    int64_t records;
};

int64_t DayNumber(int year, int month, int day) {
    return std::chrono::sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

// The filled cells of the first block in reading order: row by row, or for the daily report
// month by month.
std::vector<ShownCell> ShownCells(const CReportLayout& layout) {
    std::vector<ShownCell> shown;
    const int last = layout.SumRows().front();
    const bool daily = layout.GetKind() == CReportLayout::Kind::Daily;
    const int outer = daily ? layout.ColumnCount() : last;
    const int inner = daily ? last : layout.ColumnCount();
    for (int a = 1; a < outer; ++a) {
        for (int b = 1; b < inner; ++b) {
            const int row = daily ? b : a;
            const int column = daily ? a : b;
            ExactSum v = 0;
            if (!layout.CellValue(row, column, &v))
                continue;
            int year = 0, month = 0, day = 0, hour = 0;
            const std::string title = layout.Titles()[static_cast<size_t>(column)];
            if (daily) {
                std::sscanf(title.c_str(), "%d-%d", &year, &month);
                day = row;
            } else {
                std::sscanf(layout.CellText(row, 0).c_str(), "%d-%d-%d", &year, &month, &day);
                std::sscanf(title.c_str(), "%d", &hour);
            }
            const std::string place = daily
                                          ? title + " " + std::to_string(row)
                                          : layout.CellText(row, 0) + " " + std::to_string(column);
            shown.push_back(
                {place, DayNumber(year, month, day), column, hour % 24, static_cast<int64_t>(v)});
        }
    }
    return shown;
}

// Stamps on a boundary, a second before and after one and half a period off, with and without
// a clock change in the range: without one each record is where the report's formula puts it;
// with one an hourly record stays under its own wall-clock hour, and the longer periods are
// neither left empty nor filled twice. A range that starts inside a record counts its hours
// from the start: each record shows under the hour it is read at.
const StampCase kStampCases[] = {
    {"HourlyOnTheHour", "UTC", 0, 8, {2026, 1, 5, 10, 0, 0}, "2026-01-05 2", 26},
    {"HourlyJustBeforeTheHour", "UTC", 0, 8, {2026, 1, 5, 9, 59, 59}, "2026-01-05 1", 26},
    {"HourlyJustAfterTheHour", "UTC", 0, 8, {2026, 1, 5, 10, 0, 1}, "2026-01-05 2", 26},
    {"HourlyFortyMinutesPastUnderItsOwnHour",
     "UTC",
     0,
     8,
     {2026, 1, 5, 10, 40, 0},
     "2026-01-05 2",
     26},
    {"HourlyHalfAMinutePastHalfPastUnderItsOwnHour",
     "UTC",
     0,
     8,
     {2026, 1, 5, 7, 30, 30},
     "2026-01-04 23",
     26},
    {"HourlyStampedAtHalfPastFromTenPastUnderTheStartsHour",
     "UTC",
     0,
     0,
     {2026, 1, 5, 7, 30, 0},
     "2026-01-05 8",
     26,
     40 * 60},
    {"BerlinSpringHourlyStampedAtHalfPastFromTenPast",
     zones::kBerlin,
     0,
     0,
     {2024, 3, 31, 0, 30, 0},
     "2024-03-31 1",
     26,
     40 * 60},
    {"BerlinAutumnHourlyStampedAtHalfPastFromTenPast",
     zones::kBerlin,
     0,
     0,
     {2024, 10, 27, 0, 30, 0},
     "2024-10-27 1",
     26,
     40 * 60},
    {"EightHourOnTheBoundary", "UTC", 1, 0, {2026, 1, 5, 8, 0, 0}, "2026-01-05 1", 8},
    {"EightHourJustBeforeTheBoundary", "UTC", 1, 0, {2026, 1, 5, 7, 59, 59}, "2026-01-04 3", 8},
    {"EightHourJustAfterTheBoundary", "UTC", 1, 0, {2026, 1, 5, 8, 0, 1}, "2026-01-05 1", 8},
    {"EightHourHalfAPeriodOff", "UTC", 1, 0, {2026, 1, 5, 12, 0, 0}, "2026-01-05 1", 8},
    {"EightHourAt13UnderTheShiftItEnds", "UTC", 1, 0, {2026, 1, 5, 13, 0, 0}, "2026-01-05 1", 8},
    {"TwelveHourOnTheBoundary", "UTC", 2, 7, {2026, 1, 5, 7, 0, 0}, "2026-01-04 2", 6},
    {"TwelveHourJustBeforeTheBoundary", "UTC", 2, 7, {2026, 1, 5, 6, 59, 59}, "2026-01-04 1", 6},
    {"TwelveHourJustAfterTheBoundary", "UTC", 2, 7, {2026, 1, 5, 7, 0, 1}, "2026-01-04 2", 6},
    {"TwelveHourHalfAPeriodOff", "UTC", 2, 7, {2026, 1, 5, 13, 0, 0}, "2026-01-04 2", 6},
    {"DailyMidnightOnTheBoundary", "UTC", 5, 0, {2026, 1, 5, 0, 0, 0}, "2026-01 4", 5},
    {"DailyMidnightJustBeforeTheBoundary", "UTC", 5, 0, {2026, 1, 4, 23, 59, 59}, "2026-01 4", 5},
    {"DailyMidnightJustAfterTheBoundary", "UTC", 5, 0, {2026, 1, 5, 0, 0, 1}, "2026-01 5", 5},
    {"DailyMidnightTenPastInItsOwnDay", "UTC", 5, 0, {2026, 1, 5, 0, 10, 0}, "2026-01 5", 5},
    {"DailyMidnightHalfADayOff", "UTC", 5, 0, {2026, 1, 5, 12, 0, 0}, "2026-01 5", 5},
    {"DailyAt8OnTheBoundary", "UTC", 5, 8, {2026, 1, 5, 8, 0, 0}, "2026-01 4", 5},
    {"DailyAt8JustBeforeTheBoundary", "UTC", 5, 8, {2026, 1, 5, 7, 59, 59}, "2026-01 4", 5},
    {"DailyAt8JustAfterTheBoundary", "UTC", 5, 8, {2026, 1, 5, 8, 0, 1}, "2026-01 4", 5},
    {"DailyAt8HalfADayOff", "UTC", 5, 8, {2026, 1, 5, 20, 0, 0}, "2026-01 4", 5},
    {"DailyFirstRecordInTheMonthBefore", "UTC", 5, 0, {2026, 1, 1, 0, 0, 0}, "2025-12 31", 5},
    {"BerlinSpringHourlyOnTheHour",
     zones::kBerlin,
     0,
     0,
     {2024, 3, 30, 22, 0, 0},
     "2024-03-30 22",
     30},
    {"BerlinSpringHourlyJustBeforeTheHour",
     zones::kBerlin,
     0,
     0,
     {2024, 3, 30, 21, 59, 59},
     "2024-03-30 21",
     30},
    {"BerlinAutumnHourlyJustAfterTheHour",
     zones::kBerlin,
     0,
     0,
     {2024, 10, 26, 22, 0, 1},
     "2024-10-26 22",
     30},
    {"BerlinAutumnHourlyHalfPast",
     zones::kBerlin,
     0,
     0,
     {2024, 10, 26, 22, 30, 0},
     "2024-10-26 22",
     30},
    {"BerlinSpringEightHourJustBefore",
     zones::kBerlin,
     1,
     0,
     {2024, 3, 29, 7, 59, 59},
     "2024-03-28 3",
     12},
    {"BerlinSpringEightHourHalfAPeriodOff",
     zones::kBerlin,
     1,
     0,
     {2024, 3, 30, 12, 0, 0},
     "2024-03-30 1",
     9},
    {"BerlinAutumnEightHourOnTheBoundary",
     zones::kBerlin,
     1,
     0,
     {2024, 10, 26, 0, 0, 0},
     "2024-10-25 3",
     12},
    {"BerlinAutumnEightHourJustAfter",
     zones::kBerlin,
     1,
     0,
     {2024, 10, 25, 8, 0, 1},
     "2024-10-25 1",
     12},
    {"BerlinAutumnTwelveHourJustBefore",
     zones::kBerlin,
     2,
     0,
     {2024, 10, 25, 23, 59, 59},
     "2024-10-25 1",
     8},
    {"BerlinSpringDailyAt1130", zones::kBerlin, 5, 0, {2024, 3, 27, 11, 30, 0}, "2024-03 27", 10},
    {"BerlinSpringDailyJustBeforeMidnight",
     zones::kBerlin,
     5,
     0,
     {2024, 3, 27, 23, 59, 59},
     "2024-03 27",
     10},
    {"BerlinAutumnDailyOnMidnight",
     zones::kBerlin,
     5,
     0,
     {2024, 10, 24, 0, 0, 0},
     "2024-10 23",
     10},
    {"BerlinAutumnDailyJustBeforeMidnight",
     zones::kBerlin,
     5,
     0,
     {2024, 10, 24, 23, 59, 59},
     "2024-10 24",
     10},
    {"BerlinAutumnDailyAt8JustAfter",
     zones::kBerlin,
     5,
     8,
     {2024, 10, 25, 8, 0, 1},
     "2024-10 24",
     10},
};

TEST(CReportLayout, RecordsOnNearAndBetweenBoundaries) {
    for (const StampCase& c : kStampCases) {
        SCOPED_TRACE(c.name);
        CZoneScope zone(c.zone);
        CReportLayout layout(c.type, c.settle, 0);
        const int period = layout.PeriodSeconds();
        const int64_t first = c.first.Seconds();
        const int64_t start = first + c.startLate;
        const int64_t end = start + int64_t{c.records - 1} * period;
        layout.Build(1, start, end, {first, [&](int, int64_t t, int64_t* total) {
                                         *total = int64_t{1} << ((t - first) / period);
                                         return true;
                                     }});
        const std::vector<ShownCell> shown = ShownCells(layout);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front().place, c.firstCell);
        int64_t seen = 0;
        for (const ShownCell& cell : shown) {
            EXPECT_EQ(seen & cell.records, 0) << cell.place << " repeats a record";
            seen |= cell.records;
        }
        EXPECT_EQ(seen, (int64_t{1} << c.records) - 1) << "every record once";
        for (size_t i = 0; i < shown.size(); ++i) {
            const ShownCell& cell = shown[i];
            if (layout.GetKind() == CReportLayout::Kind::Hourly) {
                for (int r = 0; r < c.records; ++r) {
                    if (cell.records & (int64_t{1} << r)) {
                        const time_t read = static_cast<time_t>(start + int64_t{r} * period);
                        struct tm tm {};
                        localtime_r(&read, &tm);
                        EXPECT_EQ(cell.hour, tm.tm_hour) << cell.place << " record " << r;
                    }
                }
                continue;
            }
            // One record a period, each in the period after the one before.
            EXPECT_EQ(cell.records, int64_t{1} << i) << cell.place;
            if (i == 0)
                continue;
            const ShownCell& before = shown[i - 1];
            const int columns =
                layout.GetKind() == CReportLayout::Kind::Daily ? 1 : layout.ColumnCount() - 1;
            const int step = layout.GetKind() == CReportLayout::Kind::Daily ? 0 : 1;
            EXPECT_EQ((cell.day - before.day) * columns + (cell.column - before.column) * step, 1)
                << before.place << " then " << cell.place;
        }
    }
}

// Whole files of every type show every record they store, in UTC and in Berlin (a daily report
// stamped 11:30 through both clock changes of 2024); each block's and month's sums add them all.
TEST(CReportLayout, AWholeFileShowsEveryRecord) {
    struct FileCase {
        const char* name;
        const char* zone;
        uint8_t type;
        uint8_t settle;
        uint32_t records;
        int64_t start;  // 0: the fixture's start
    };
    const FileCase cases[] = {
        {"Hourly", "UTC", 0, 8, 31, 0},
        {"EightHour", "UTC", 1, 8, 31, 0},
        {"TwelveHour", "UTC", 2, 8, 31, 0},
        {"DailyFirstRecordEndsTheDayBeforeTheStart", "UTC", 5, 8, 31, 0},
        {"BerlinDailyStampedAt1130ThroughBothChanges", zones::kBerlin, 5, 0, 220, 1711535400},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZoneScope zone(c.zone);
        TempFolder folder;
        mkfixture::ReportSpec spec;
        spec.type = c.type;
        spec.settleHour = c.settle;
        spec.records = spec.capacity = c.records;
        spec.start = c.start;
        ASSERT_TRUE(mkfixture::WriteReportFile(folder.File("r.arf"), spec));
        CQFile file;
        ASSERT_TRUE(file.Open(folder.File("r.arf")));
        CReportLayout layout = CReportLayout::ForFile(file);
        layout.Build(file.GetChannelCount(), file.GetStartTime(), file.GetEndTime(),
                     CReportLayout::TotalsOf(file));
        std::vector<ExactSum> expected;
        for (uint32_t r = 0; r < c.records; ++r)
            expected.push_back(mkfixture::ReportTotal(0, r));
        const bool daily = c.type == 5;
        EXPECT_EQ(CheckBlocks(layout, daily), expected);
        if (daily) {
            const std::vector<ShownCell> shown = ShownCells(layout);
            for (size_t i = 1; i < shown.size(); ++i)
                EXPECT_EQ(shown[i].day, shown[i - 1].day + 1) << shown[i].place;
        }
    }
}

// Totals near the 64-bit limits, as a damaged file may hold them: sums are exact however far
// they go, and the most negative total (the table's own mark of an empty cell elsewhere) is a
// value like any other.
TEST(CReportLayout, SumsOfTotalsNearTheLimitsAreExact) {
    const int64_t quarter = int64_t{1} << 62;
    const int64_t totals[2][4] = {{quarter, quarter, -quarter, -quarter},
                                  {INT64_MIN, INT64_MIN, INT64_MAX, 0}};
    for (const uint8_t type : {uint8_t{0}, uint8_t{5}}) {
        SCOPED_TRACE(int{type});
        TempFolder folder;
        mkfixture::ReportSpec spec;
        spec.type = type;
        spec.decimals = 0;
        spec.records = spec.capacity = 4;
        std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
        for (int r = 0; r < 4; ++r)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 8; ++i)
                    bytes[320 + (r * 2 + ch) * 8 + i] =
                        static_cast<uint8_t>(static_cast<uint64_t>(totals[ch][r]) >> (8 * i));
        ASSERT_TRUE(mkfixture::WriteBytes(folder.File("limits.arf"), bytes));
        CQFile file;
        ASSERT_TRUE(file.Open(folder.File("limits.arf")));
        CReportLayout layout = CReportLayout::ForFile(file);
        layout.Build(2, file.GetStartTime(), file.GetEndTime(), CReportLayout::TotalsOf(file));
        ASSERT_EQ(layout.SumRows().size(), 2u);
        const int sums[2] = {layout.SumRows()[0], layout.SumRows()[1]};
        EXPECT_EQ(layout.CellText(sums[0], 1), "0");
        EXPECT_EQ(layout.CellText(sums[1], 1), "-9223372036854775809");
        std::vector<std::string> cells;
        for (int row = sums[0] + 2; row < sums[1]; ++row)
            for (int column = 1; column < layout.ColumnCount(); ++column)
                if (layout.CellValue(row, column, nullptr))
                    cells.push_back(layout.CellText(row, column));
        EXPECT_EQ(cells, (std::vector<std::string>{"-9223372036854775808", "-9223372036854775808",
                                                   "9223372036854775807", "0"}));
    }
}

TEST(CReportLayout, PagesHoldWholeRows) {
    CReportLayout layout(0, 8, 0);
    layout.Build(3, At(5, 10), At(5, 11), {At(5, 10), nullptr});
    ASSERT_EQ(layout.RowCount(), 12);
    EXPECT_EQ(layout.PageCount(5), 3);
    EXPECT_EQ(layout.PageCount(12), 1);
    EXPECT_EQ(layout.PageCount(0), 12);
}

}  // namespace
