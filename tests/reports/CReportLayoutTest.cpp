// Layouts of the four report types: titles, rows and their dates, and sums. Times are UTC (the
// tests pin TZ), so local hours are those written here.
#include <gtest/gtest.h>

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
std::vector<int64_t> CheckBlocks(const CReportLayout& layout, bool columnMajor) {
    std::vector<int64_t> first;
    std::vector<int> sumRows;
    int blockStart = 0;
    for (int row = 0; row < layout.RowCount(); ++row) {
        if (layout.CellText(row, 0) != "合计")
            continue;
        sumRows.push_back(row);
        // Daily reports sum each month column; the others sum the whole block into column 1.
        const bool daily = layout.GetKind() == CReportLayout::Kind::Daily;
        int64_t blockShown = 0;
        for (int c = 1; c < layout.ColumnCount(); ++c) {
            int64_t shown = 0;
            for (int r = blockStart + 1; r < row; ++r)
                if (int64_t v = 0; layout.CellValue(r, c, &v))
                    shown += v;
            blockShown += shown;
            int64_t sum = 0;
            if (daily) {
                EXPECT_EQ(layout.CellValue(row, c, &sum) ? sum : -1, shown) << "column " << c;
            } else if (c > 1) {
                EXPECT_FALSE(layout.CellValue(row, c, nullptr));
            }
        }
        int64_t sum = 0;
        if (!daily) {
            EXPECT_EQ(layout.CellValue(row, 1, &sum) ? sum : -1, blockShown) << "row " << row;
        }
        if (blockStart == 0) {
            const int rows = row - 1;
            if (columnMajor) {
                for (int c = 1; c < layout.ColumnCount(); ++c)
                    for (int r = 1; r <= rows; ++r)
                        if (int64_t v = 0; layout.CellValue(r, c, &v))
                            first.push_back(v);
            } else {
                for (int r = 1; r <= rows; ++r)
                    for (int c = 1; c < layout.ColumnCount(); ++c)
                        if (int64_t v = 0; layout.CellValue(r, c, &v))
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
    {"EightHourRecordsOffTheSettlementHourTakeTheNearestPeriod",
     1,
     8,
     At(5, 13),
     At(6, 13),
     {"2026-01-05:1-3", "2026-01-06:1-1"}},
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
        const std::vector<int64_t> cells = CheckBlocks(layout, false);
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
    int64_t Seconds() const { return zones::LocalTime(year, month, day, hour); }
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
        int64_t sum = 0;
        ASSERT_TRUE(layout.CellValue(layout.SumRows().front(), 1, &sum));
        EXPECT_EQ(sum, records * (records + 1) / 2) << "every record once";
        CheckBlocks(layout, false);
        if (c.sharedColumn != 0) {
            int64_t shared = 0;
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
    {"MidnightSettlementOneDayLater",
     0,
     At(1, 0),
     At(1, 0, 3),
     {"2026-01", "2026-02", "2026-03"},
     {{1, 31}, {1, 28}, {0, 0}}},
    {"LaterSettlementTwoDaysLaterApril30Days",
     5,
     At(10, 0, 4),
     At(5, 0, 5),
     {"2026-04", "2026-05"},
     {{10, 30}, {1, 3}}},
    {"LeapFebruary",
     0,
     At(20, 0, 2, 2028),
     At(2, 0, 3, 2028),
     {"2028-02", "2028-03"},
     {{20, 29}, {1, 1}}},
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
        const std::vector<int64_t> cells = CheckBlocks(layout, true);
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], cells[i - 1] + 1) << "days follow each other";
    }
}

struct DailyClockChangeCase {
    const char* name;
    const char* zone;
    int settle;
    Wall first;  // the first record's stamp, at the settlement hour: the day before's total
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
        std::vector<int64_t> expected(static_cast<size_t>(c.days));
        std::iota(expected.begin(), expected.end(), 2);  // record 1 reads 2
        EXPECT_EQ(CheckBlocks(layout, true), expected);
        EXPECT_EQ(layout.CellText(1, 1), "2") << "day 1 of the first month: record 1";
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

TEST(CReportLayout, PagesHoldWholeRows) {
    CReportLayout layout(0, 8, 0);
    layout.Build(3, At(5, 10), At(5, 11), {At(5, 10), nullptr});
    ASSERT_EQ(layout.RowCount(), 12);
    EXPECT_EQ(layout.PageCount(5), 3);
    EXPECT_EQ(layout.PageCount(12), 1);
    EXPECT_EQ(layout.PageCount(0), 12);
}

}  // namespace
