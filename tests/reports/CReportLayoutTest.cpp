// Layouts of the four report types: titles, rows and their dates, and sums. Times are UTC (the
// tests pin TZ), so local hours are those written here.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "reports/CReportLayout.h"

namespace {

using mkfixture::LocalTime;

int64_t At(int day, int hour, int month = 1, int year = 2026) {
    return LocalTime(year, month, day, hour, 0, 0);
}

// Every period in the range reads its index from 1, so the cells show which periods the
// table holds; a read outside the range is a fault of the layout.
CReportLayout::TotalReader PeriodIndex(int64_t start, int64_t end, int64_t first, int period) {
    return [=](int, int64_t t, double* total) {
        EXPECT_GE(t, start);
        EXPECT_LE(t, end);
        *total = static_cast<double>((t - first) / period + 1);
        return true;
    };
}

// A row as "date:first-last" of its filled columns, which must be contiguous.
std::string RowShape(const CReportLayout& layout, int row) {
    int first = 0;
    int last = 0;
    for (int c = 1; c < layout.ColumnCount(); ++c) {
        if (!layout.CellValue(row, c, nullptr))
            continue;
        if (first == 0)
            first = c;
        EXPECT_TRUE(last == 0 || last == c - 1) << "gap in row " << row;
        last = c;
    }
    return layout.CellText(row, 0) + ":" + std::to_string(first) + "-" + std::to_string(last);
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
    {"HourlyStartBeforeSettlementDayPlusOneHour",
     0,
     8,
     At(5, 7),
     At(6, 7),
     {"2026-01-05:23-24", "2026-01-05:1-23"}},
    {"HourlyStartAtSettlementEndsItsRow",
     0,
     8,
     At(5, 8),
     At(6, 9),
     {"2026-01-05:24-24", "2026-01-05:1-24", "2026-01-06:1-1"}},
    {"HourlyMidnightSettlement", 0, 0, At(5, 0), At(6, 0), {"2026-01-05:24-24", "2026-01-05:1-24"}},
    {"EightHourStartAt20", 1, 0, At(5, 20), At(7, 4), {"2026-01-05:2-3", "2026-01-06:1-3"}},
    {"EightHourStartAt05DatedTheDayBefore",
     1,
     0,
     At(5, 5),
     At(6, 5),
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
     {"2026-01-06:1-2", "2026-01-07:1-1"}},
};

TEST(CReportLayout, PeriodReportsHoldEveryPeriodOnce) {
    for (const LayoutCase& c : kPeriodCases) {
        SCOPED_TRACE(c.name);
        CReportLayout layout(c.type, c.settle, 0);
        const int period = layout.PeriodSeconds();
        layout.Build(2, c.start, c.end, PeriodIndex(c.start, c.end, c.start, period));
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
        const int64_t periods = (c.end - c.start) / period + 1;
        ASSERT_EQ(static_cast<int64_t>(cells.size()), periods);
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], static_cast<int64_t>(i) + 1);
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
        const int64_t offset = c.settle == 0 ? 86400 : 172800;
        const int64_t first = LocalTime(2000, 1, 1, 0, 0, 0);
        layout.Build(1, c.start, c.end, [&](int, int64_t t, double* total) {
            EXPECT_LE(t, c.end);
            *total = static_cast<double>((t - offset - first) / 86400);
            return true;
        });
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

TEST(CReportLayout, DailyRangeOverTwoYearEnds) {
    CReportLayout layout(3, 0, 0);
    layout.Build(1, At(15, 0, 12, 2025), At(10, 0, 1, 2027), nullptr);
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
    layout.Build(1, At(5, 9), At(5, 10), [](int, int64_t, double*) { return false; });
    EXPECT_EQ(layout.CellText(1, 1), "0.000");
    EXPECT_EQ(layout.CellText(2, 1), "0.000");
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
    EXPECT_EQ(layout.Decimals(), 9);
    EXPECT_EQ(layout.Titles()[1], "1点");
    layout.Build(file.GetChannelCount(), file.GetStartTime(), file.GetEndTime(),
                 CReportLayout::ReaderOf(file));
    // 2026-01-05 08:00 is the first record: column 8 counted from midnight.
    EXPECT_EQ(layout.CellText(1, 0), "2026-01-05");
    EXPECT_EQ(layout.CellText(1, 8), "0.000100000");
    EXPECT_FALSE(layout.CellValue(1, 7, nullptr));
    CheckBlocks(layout, false);
}

TEST(CReportLayout, PagesHoldWholeRows) {
    CReportLayout layout(0, 8, 0);
    layout.Build(3, At(5, 10), At(5, 11), nullptr);
    ASSERT_EQ(layout.RowCount(), 12);
    EXPECT_EQ(layout.PageCount(5), 3);
    EXPECT_EQ(layout.PageCount(12), 1);
    EXPECT_EQ(layout.PageCount(0), 12);
}

}  // namespace
