#include "reports/CReportLayout.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "charts/ValueText.h"
#include "datafile/CQFile.h"
#include "platform/Numeric.h"
#include "reports/CumulativeTotals.h"
#include "reports/ReportRange.h"

namespace {

constexpr int kHour = 3600;
constexpr int kDay = 86400;
constexpr int kDayRows = 31;

struct tm LocalTm(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    localtime_r(&tt, &tm);
    return tm;
}

// 00:00 local time of a day; month counted from 0.
int64_t LocalMidnight(int year, int month, int day) {
    return LocalDateTime(year, month + 1, day, 0, 0, 0);
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : kDays[month];
}

// Months counted from year 0: a range across year ends keeps counting.
int MonthIndex(const struct tm& tm) {
    return (tm.tm_year + 1900) * 12 + tm.tm_mon;
}

int Wrap24(int hour) {
    return ((hour % 24) + 24) % 24;
}

int64_t AddSaturating(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN + 1;
    return std::max(sum, INT64_MIN + 1);
}

}  // namespace

CReportLayout::CReportLayout(int type, int settleHour, int decimals, ReportTexts texts)
    : m_kind(type == 0   ? Kind::Hourly
             : type == 1 ? Kind::EightHour
             : type == 2 ? Kind::TwelveHour
                         : Kind::Daily),
      m_settle(Wrap24(settleHour)),
      m_decimals(std::clamp(decimals, 0, kMaxDecimals)),
      m_texts(std::move(texts)) {
    if (m_kind == Kind::Daily)
        m_titles = {std::string()};
    else
        SetPeriodTitles();
}

CReportLayout CReportLayout::ForFile(const CQFile& file, ReportTexts texts) {
    return CReportLayout(file.m_nReportType, file.m_nSettleHour, file.m_nReportDecimals,
                         std::move(texts));
}

CReportLayout::TotalReader CReportLayout::ReaderOf(CQFile& file) {
    return [&file](int ch, int64_t t, double* total) { return file.GetPeriodTotal(ch, t, total); };
}

int CReportLayout::PeriodSeconds() const {
    switch (m_kind) {
        case Kind::Hourly:
            return kHour;
        case Kind::EightHour:
            return 8 * kHour;
        case Kind::TwelveHour:
            return 12 * kHour;
        case Kind::Daily:
            break;
    }
    return kDay;
}

// Column j (from 1) of an hourly report ends at hour s + j; the first keeps s + 1 unwrapped
// (24 when s is 23). A shift column runs from its first hour to the next one's.
void CReportLayout::SetPeriodTitles() {
    m_titles = {m_texts.date};
    const int hours = PeriodSeconds() / kHour;
    for (int j = 1; j <= 24 / hours; ++j) {
        if (m_kind == Kind::Hourly)
            m_titles.push_back(
                FillNumbers(m_texts.hour, {j == 1 ? m_settle + 1 : Wrap24(m_settle + j)}));
        else
            m_titles.push_back(FillNumbers(
                m_texts.hours, {Wrap24(m_settle + (j - 1) * hours), Wrap24(m_settle + j * hours)}));
    }
}

void CReportLayout::SetMonthTitles(int64_t start, int64_t end) {
    m_titles = {std::string()};
    const int first = MonthIndex(LocalTm(start));
    const int last = MonthIndex(LocalTm(end));
    for (int m = first; m <= last; ++m) {
        char title[32];
        std::snprintf(title, sizeof title, "%d-%02d", m / 12, m % 12 + 1);
        m_titles.push_back(title);
    }
}

int CReportLayout::ColumnWidth(int column) const {
    if (column == 0)
        return m_kind == Kind::Daily ? 45 : 120;
    switch (m_kind) {
        case Kind::EightHour:
            return 100;
        case Kind::TwelveHour:
            return 120;
        default:
            return 60;
    }
}

void CReportLayout::AddRow(std::string title) {
    m_rowTitles.push_back(std::move(title));
    m_cells.resize(m_cells.size() + static_cast<size_t>(ColumnCount() - 1), kEmpty);
}

int64_t& CReportLayout::Cell(int row, int column) {
    return m_cells[static_cast<size_t>(row) * static_cast<size_t>(ColumnCount() - 1) +
                   static_cast<size_t>(column - 1)];
}

bool CReportLayout::CellValue(int row, int column, int64_t* value) const {
    if (row < 0 || row >= RowCount() || column < 1 || column >= ColumnCount())
        return false;
    const int64_t v = m_cells[static_cast<size_t>(row) * static_cast<size_t>(ColumnCount() - 1) +
                              static_cast<size_t>(column - 1)];
    if (v == kEmpty)
        return false;
    if (value)
        *value = v;
    return true;
}

std::string CReportLayout::CellText(int row, int column) const {
    if (column == 0)
        return row >= 0 && row < RowCount() ? m_rowTitles[static_cast<size_t>(row)] : std::string();
    int64_t v = 0;
    return CellValue(row, column, &v) ? ScaledText(v, m_decimals) : std::string();
}

int CReportLayout::PageCount(int rowsPerPage) const {
    rowsPerPage = std::max(rowsPerPage, 1);
    return std::max(1, (RowCount() + rowsPerPage - 1) / rowsPerPage);
}

void CReportLayout::Build(int channels, int64_t start, int64_t end, const TotalReader& read) {
    m_rowTitles.clear();
    m_sumRows.clear();
    m_cells.clear();
    if (m_kind == Kind::Daily)
        SetMonthTitles(start, end);
    const BlockPlan plan = m_kind == Kind::Daily ? PlanDays(start, end) : PlanPeriods(start, end);
    m_rowTitles.reserve(static_cast<size_t>(channels) * (plan.rows.size() + 3));
    m_cells.reserve(m_rowTitles.capacity() * static_cast<size_t>(ColumnCount() - 1));
    for (int ch = 0; ch < channels; ++ch)
        AddBlock(ch, plan, read);
}

// The column of the period stamped at a local hour: counted from the settlement hour, the
// settlement period itself last.
int CReportLayout::ColumnOfHour(int hour) const {
    const int hours = PeriodSeconds() / kHour;
    return Wrap24(hour - m_settle - hours) / hours + 1;
}

std::string CReportLayout::RowDate(int64_t t) const {
    return FormatLocalTime(t, "%Y-%m-%d");
}

namespace {

int64_t ReadCell(const CReportLayout::TotalReader& read, int ch, int64_t t) {
    double total = 0.0;
    if (!read || !read(ch, t, &total))
        return 0;
    return std::max(SaturatingCast<int64_t>(total), INT64_MIN + 1);
}

}  // namespace

// The channel's title row, the planned rows with their cells, the sum row (the whole block in
// column 1, or each month's sum in its column for the daily report) and an empty row.
void CReportLayout::AddBlock(int ch, const BlockPlan& plan, const TotalReader& read) {
    AddRow(FillNumbers(m_texts.channel, {ch + 1}));
    const int first = RowCount();
    for (const std::string& title : plan.rows)
        AddRow(title);
    std::vector<int64_t> sums(static_cast<size_t>(ColumnCount()), 0);
    for (const PlannedCell& cell : plan.cells) {
        const int64_t value = ReadCell(read, ch, cell.t);
        Cell(first + cell.row, cell.column) = value;
        const size_t into = m_kind == Kind::Daily ? static_cast<size_t>(cell.column) : 1;
        sums[into] = AddSaturating(sums[into], value);
    }
    AddRow(m_texts.sum);
    const int sumRow = RowCount() - 1;
    m_sumRows.push_back(sumRow);
    if (m_kind == Kind::Daily) {
        for (int c = 1; c < ColumnCount(); ++c)
            Cell(sumRow, c) = sums[static_cast<size_t>(c)];
    } else {
        Cell(sumRow, 1) = sums[1];
    }
    AddRow(std::string());
}

// The periods from start to end, each under the column of its hour; a row ends with the
// settlement period. Hourly rows are dated by their first period. A shift report that starts in
// the settlement shift dates every row by its first period less one shift; a start before the
// settlement hour dates its first row by the first column's slot of that row, the settlement
// day it belongs to.
CReportLayout::BlockPlan CReportLayout::PlanPeriods(int64_t start, int64_t end) const {
    BlockPlan plan;
    const int period = PeriodSeconds();
    const int hours = period / kHour;
    const int last = ColumnCount() - 1;
    int64_t rowShift = 0;
    int previous = last;
    for (int64_t t = start; t <= end; t += period) {
        const int hour = LocalTm(t).tm_hour;
        const int column = ColumnOfHour(hour);
        if (t == start || column <= previous) {
            int64_t dated = t;
            if (m_kind != Kind::Hourly) {
                if (t == start && column == last && hour >= m_settle)
                    rowShift = period;
                dated = t == start && hour < m_settle
                            ? t - int64_t{Wrap24(hour - m_settle - hours)} * kHour
                            : t - rowShift;
            }
            plan.rows.push_back(RowDate(dated));
        }
        plan.cells.push_back({static_cast<int>(plan.rows.size()) - 1, column, t});
        previous = column;
    }
    return plan;
}

// Rows of the day numbers 1 to 31 and an empty row. Day u of month column i holds the total at
// 00:00 of that day plus one day (settlement at midnight) or two; days before the range start,
// missing days and days whose total lies after the range end stay empty.
CReportLayout::BlockPlan CReportLayout::PlanDays(int64_t start, int64_t end) const {
    BlockPlan plan;
    for (int u = 1; u <= kDayRows; ++u)
        plan.rows.push_back(std::to_string(u));
    plan.rows.emplace_back();
    const struct tm first = LocalTm(start);
    const int64_t offset = m_settle == 0 ? kDay : 2 * kDay;
    for (int i = 1; i < ColumnCount(); ++i) {
        const int month = MonthIndex(first) + i - 1;
        for (int u = 1; u <= DaysInMonth(month / 12, month % 12); ++u) {
            if (i == 1 && u < first.tm_mday)
                continue;
            const int64_t t = LocalMidnight(month / 12, month % 12, u) + offset;
            if (t > end)
                break;
            plan.cells.push_back({u - 1, i, t});
        }
    }
    return plan;
}
