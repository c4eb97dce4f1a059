#pragma once
// The table of a cumulative report over a time range: column titles, one block of rows per
// channel (a title row, the period rows, the sum row and an empty row) and the cell values.
// The report view shows it, exports it and prints it; it computes everything once per range.
//
// A record of a report file is stamped at the end of its period. The table takes every record
// whose period holds a time of the range (daily: every record stamped in the range), once: a row
// per settlement day (from s:00 to s:00 the next day, dated by the day it starts on) with a column
// per period counted from the settlement hour, or, for the daily report, a column per calendar
// month and a row per day of the month. The first record of the range goes where the report's
// formula puts it: under the period boundary at or before the time the formula reads it at (its
// stamp, plus the offset of the range start into its record when the range starts inside one), a
// daily record under the day whose next midnight (settlement at 0) or the one after (any other
// settlement hour) it holds. Without a clock change every later record follows from the same
// formula. Across one, an hourly record stays under its own wall-clock hour (the skipped hour's
// cell stays empty; the repeated hour's two records share its cell, which holds their sum); a
// record of eight hours or more takes the period after the one before it, settlement days following
// each other through the calendar, so no period is left empty or filled twice. Sums add the
// cells shown, exactly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reports/CumulativeTotals.h"

class CQFile;

// The texts of the report tables, from the language library.
struct ReportTexts {
    std::string date = "日期";
    std::string hour = "%d点";
    std::string hours = "%d点-%d点";
    std::string channel = "通道%d";
    std::string sum = "合计";
};

class CReportLayout {
  public:
    enum class Kind { Hourly, EightHour, TwelveHour, Daily };
    // The total of channel ch (value x 10^decimals) in the record that contains t; false when
    // it cannot be read (the cell then counts as 0).
    using TotalReader = std::function<bool(int ch, int64_t t, int64_t* total)>;
    // The records of a report: record k is stamped origin + k periods.
    struct Totals {
        int64_t origin = 0;
        TotalReader read;
    };

    // The report type, settlement hour and decimal count as a report file stores them: any
    // type above 2 is daily, the hour is taken modulo 24.
    CReportLayout(int type, int settleHour, int decimals, ReportTexts texts = {});

    // The layout of a report file's type, settlement hour and decimals, and its records.
    static CReportLayout ForFile(const CQFile& file, ReportTexts texts = {});
    static Totals TotalsOf(CQFile& file);

    Kind GetKind() const { return m_kind; }
    int SettleHour() const { return m_settle; }
    int Decimals() const { return m_decimals; }
    // The period of a report cell in seconds.
    int PeriodSeconds() const;

    // Builds the table of the range [start, end] for channels 0 .. channels - 1.
    void Build(int channels, int64_t start, int64_t end, const Totals& totals);

    // Column titles: "日期" and the period titles, or an empty title and the months "%Y-%m".
    // Before any Build a daily report has no month columns.
    const std::vector<std::string>& Titles() const { return m_titles; }
    int ColumnCount() const { return static_cast<int>(m_titles.size()); }
    // Pixel widths of the columns on screen.
    int ColumnWidth(int column) const;
    int RowCount() const { return static_cast<int>(m_rowTitles.size()); }
    // Column 0 is the row's title (channel, date, day number, sum); the other cells are empty
    // or a value divided by 10^decimals, printed with the decimals (at most 9 of them).
    std::string CellText(int row, int column) const;
    // The raw value of a cell (total x 10^decimals, or a sum of them); false for an empty cell.
    bool CellValue(int row, int column, ExactSum* value) const {
        if (row < 0 || row >= RowCount() || column < 1 || column >= ColumnCount())
            return false;
        const ExactSum v =
            m_cells[static_cast<size_t>(row) * static_cast<size_t>(ColumnCount() - 1) +
                    static_cast<size_t>(column - 1)];
        if (v == kEmpty)
            return false;
        if (value)
            *value = v;
        return true;
    }
    // The sum rows, one per channel block.
    const std::vector<int>& SumRows() const { return m_sumRows; }
    // Pages of the printout when a page holds rowsPerPage rows (at least one page).
    int PageCount(int rowsPerPage) const;

  private:
    // No sum of 64-bit totals comes near it.
    static constexpr ExactSum kEmpty = -(ExactSum{1} << 126);

    void SetPeriodTitles();
    void SetMonthTitles(int firstMonth, int lastMonth);
    void AddRow(std::string title);
    ExactSum& Cell(int row, int column);
    // What every channel's block holds between its title row and its sum row: the row titles
    // and the cells with a time inside the record of each; the same for every channel, so
    // planned once. A cell planned twice holds the sum of its records.
    struct PlannedCell {
        int row;  // counted from the block's first row after its title
        int column;
        int64_t t;
    };
    struct BlockPlan {
        std::vector<std::string> rows;
        std::vector<PlannedCell> cells;
        int firstMonth = 0;  // daily: the months of the first and last columns, from year 0
        int lastMonth = 0;
    };
    // The settlement day (days since 1970-01-01 of its calendar date) and the column of a
    // record; the daily report's column is that of the day's month.
    struct Slot {
        int64_t day;
        int column;
    };
    BlockPlan Plan(int64_t start, int64_t end, int64_t origin) const;
    void AddBlock(int ch, const BlockPlan& plan, const TotalReader& read);
    Slot SlotAt(int64_t t) const;
    Slot NextSlot(Slot slot) const;

    Kind m_kind;
    int m_settle;
    int m_decimals;
    ReportTexts m_texts;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_rowTitles;
    std::vector<int> m_sumRows;
    std::vector<ExactSum> m_cells;  // RowCount() x (ColumnCount() - 1); kEmpty for no value
};
