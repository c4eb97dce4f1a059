#include "reports/CReportLayout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "charts/ValueText.h"
#include "datafile/CQFile.h"
#include "platform/Numeric.h"
#include "reports/CumulativeTotals.h"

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

// Calendar dates as days since 1970-01-01: a date is no local time, so no clock change enters.
int64_t CivilDay(const struct tm& tm) {
    const std::chrono::year_month_day date{std::chrono::year{tm.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(tm.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(tm.tm_mday)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

std::chrono::year_month_day CivilDate(int64_t day) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}};
}

// Months counted from year 0: a range across year ends keeps counting.
int MonthIndex(int year, int month) {
    return year * 12 + month - 1;
}

int MonthIndex(const struct tm& tm) {
    return MonthIndex(tm.tm_year + 1900, tm.tm_mon + 1);
}

int MonthIndex(const std::chrono::year_month_day& date) {
    return MonthIndex(static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}));
}

std::string DateText(int64_t day) {
    const std::chrono::year_month_day date = CivilDate(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  unsigned{date.month()}, unsigned{date.day()});
    return text;
}

int Wrap24(int hour) {
    return ((hour % 24) + 24) % 24;
}

}  // namespace

CReportLayout::CReportLayout(int type, int settleHour, int decimals, ReportTexts texts)
    : m_kind(type == 0   ? Kind::Hourly
             : type == 1 ? Kind::EightHour
             : type == 2 ? Kind::TwelveHour
                         : Kind::Daily),
      m_settle(Wrap24(settleHour)),
      m_decimals(std::max(decimals, 0)),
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

CReportLayout::Totals CReportLayout::TotalsOf(CQFile& file) {
    return {file.GetStartTime(), [&file](int ch, int64_t t, int64_t* total) {
                return file.GetPeriodTotal(ch, t, total);
            }};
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

void CReportLayout::SetMonthTitles(int firstMonth, int lastMonth) {
    m_titles = {std::string()};
    for (int m = firstMonth; m <= lastMonth; ++m) {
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

ExactSum& CReportLayout::Cell(int row, int column) {
    return m_cells[static_cast<size_t>(row) * static_cast<size_t>(ColumnCount() - 1) +
                   static_cast<size_t>(column - 1)];
}

std::string CReportLayout::CellText(int row, int column) const {
    if (column == 0)
        return row >= 0 && row < RowCount() ? m_rowTitles[static_cast<size_t>(row)] : std::string();
    ExactSum v = 0;
    return CellValue(row, column, &v) ? ScaledText(v, m_decimals) : std::string();
}

int CReportLayout::PageCount(int rowsPerPage) const {
    rowsPerPage = std::max(rowsPerPage, 1);
    return std::max(1, (RowCount() + rowsPerPage - 1) / rowsPerPage);
}

void CReportLayout::Build(int channels, int64_t start, int64_t end, const Totals& totals) {
    m_rowTitles.clear();
    m_sumRows.clear();
    m_cells.clear();
    const BlockPlan plan = Plan(start, end, totals.origin);
    if (m_kind == Kind::Daily)
        SetMonthTitles(plan.firstMonth, plan.lastMonth);
    m_rowTitles.reserve(static_cast<size_t>(channels) * (plan.rows.size() + 3));
    m_cells.reserve(m_rowTitles.capacity() * static_cast<size_t>(ColumnCount() - 1));
    for (int ch = 0; ch < channels; ++ch)
        AddBlock(ch, plan, totals.read);
}

namespace {

int64_t ReadCell(const CReportLayout::TotalReader& read, int ch, int64_t t) {
    int64_t total = 0;
    return read && read(ch, t, &total) ? total : 0;
}

}  // namespace

// The channel's title row, the planned rows with their cells, the sum row (the whole block in
// column 1, or each month's sum in its column for the daily report) and an empty row.
void CReportLayout::AddBlock(int ch, const BlockPlan& plan, const TotalReader& read) {
    AddRow(FillNumbers(m_texts.channel, {ch + 1}));
    const int first = RowCount();
    for (const std::string& title : plan.rows)
        AddRow(title);
    std::vector<ExactSum> sums(static_cast<size_t>(ColumnCount()), 0);
    for (const PlannedCell& planned : plan.cells) {
        const int64_t value = ReadCell(read, ch, planned.t);
        ExactSum& cell = Cell(first + planned.row, planned.column);
        cell = cell == kEmpty ? value : cell + value;
        sums[m_kind == Kind::Daily ? static_cast<size_t>(planned.column) : 1] += value;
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

// The formula's place of a record read at t. Daily: t is the record's stamp, the record covers
// a day from it, and its day is the one before the first midnight it covers (settlement at 0)
// or two before (any other settlement hour). Otherwise the boundary at or before t's wall-clock
// time ends the record's period; boundaries lie at the settlement hour and every period after it,
// and the one at the settlement hour ends the row of the day before, in its last column.
CReportLayout::Slot CReportLayout::SlotAt(int64_t t) const {
    const struct tm tm = LocalTm(t);
    const int64_t wall = int64_t{tm.tm_hour} * kHour + tm.tm_min * 60 + tm.tm_sec;
    if (m_kind == Kind::Daily)
        return {CivilDay(tm) - (wall == 0 ? 1 : 0) - (m_settle != 0 ? 1 : 0), 0};
    const int64_t period = PeriodSeconds();
    const int64_t settle = int64_t{m_settle} * kHour;
    const int64_t day = CivilDay(tm) - (wall < settle ? 1 : 0);
    const int column = static_cast<int>(((wall - settle) % kDay + kDay) % kDay / period);
    if (column == 0)
        return {day - 1, static_cast<int>(kDay / period)};
    return {day, column};
}

CReportLayout::Slot CReportLayout::NextSlot(Slot slot) const {
    if (m_kind == Kind::Daily || slot.column == kDay / PeriodSeconds())
        return {slot.day + 1, 1};
    return {slot.day, slot.column + 1};
}

// The records of the range, each read at a time of the range: those whose periods hold one; for
// the daily report those stamped in it, since a record holding a start between two stamps is
// the total of a day wholly before that start. The formula reads the record holding the range
// start at the start, and every later one as far into its period; hourly records keep to their
// wall-clock hours, the others follow each other.
CReportLayout::BlockPlan CReportLayout::Plan(int64_t start, int64_t end, int64_t origin) const {
    BlockPlan plan;
    const bool daily = m_kind == Kind::Daily;
    if (daily) {
        for (int u = 1; u <= kDayRows; ++u)
            plan.rows.push_back(std::to_string(u));
        plan.rows.emplace_back();
        plan.firstMonth = MonthIndex(LocalTm(start));
        plan.lastMonth = MonthIndex(LocalTm(end));
    }
    const int64_t period = PeriodSeconds();
    const int64_t firstRecord =
        daily ? CeilDiv(start - origin, period) : FloorDiv(start - origin, period);
    const int64_t offset = daily ? 0 : start - (origin + firstRecord * period);
    int64_t rowDay = INT64_MIN;
    Slot slot{};
    for (int64_t k = firstRecord; k <= FloorDiv(end - origin, period); ++k) {
        const int64_t stamp = origin + k * period;
        slot = k == firstRecord || m_kind == Kind::Hourly ? SlotAt(stamp + offset) : NextSlot(slot);
        const int64_t t = std::max(stamp, start);
        if (daily) {
            const std::chrono::year_month_day date = CivilDate(slot.day);
            if (k == firstRecord)
                plan.firstMonth = std::min(plan.firstMonth, MonthIndex(date));
            plan.lastMonth = std::max(plan.lastMonth, MonthIndex(date));
            plan.cells.push_back({static_cast<int>(unsigned{date.day()}) - 1,
                                  MonthIndex(date) - plan.firstMonth + 1, t});
            continue;
        }
        if (slot.day != rowDay) {
            rowDay = slot.day;
            plan.rows.push_back(DateText(rowDay));
        }
        plan.cells.push_back({static_cast<int>(plan.rows.size()) - 1, slot.column, t});
    }
    return plan;
}
