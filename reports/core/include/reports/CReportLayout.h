#pragma once
// The table of a cumulative report over a time range: column titles, one block of rows per
// channel (a title row, the period rows, the sum row and an empty row) and the cell values.
// The report view shows it, exports it and prints it; it computes everything once per range.
//
// Hourly, eight-hour and twelve-hour reports walk the periods from the range start to its end
// and put each under the column of its hour counted from the settlement hour s; a row ends
// with the settlement period. The daily report has a column per calendar month and a row per
// day number. Sums add the cells shown.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // The total of channel ch in the period that contains t; false when it cannot be read (the
    // cell then counts as 0).
    using TotalReader = std::function<bool(int ch, int64_t t, double* total)>;

    static constexpr int kMaxDecimals = 9;

    // The report type, settlement hour and decimal count as a report file stores them: any
    // type above 2 is daily, the hour is taken modulo 24, the decimals are limited to 9.
    CReportLayout(int type, int settleHour, int decimals, ReportTexts texts = {});

    // The layout of a report file's type, settlement hour and decimals, and its total reader.
    static CReportLayout ForFile(const CQFile& file, ReportTexts texts = {});
    static TotalReader ReaderOf(CQFile& file);

    Kind GetKind() const { return m_kind; }
    int SettleHour() const { return m_settle; }
    int Decimals() const { return m_decimals; }
    // The period of a report cell in seconds.
    int PeriodSeconds() const;

    // Builds the table of the range [start, end] (local time) for channels 0 .. channels - 1.
    void Build(int channels, int64_t start, int64_t end, const TotalReader& read);

    // Column titles: "日期" and the period titles, or an empty title and the months "%Y-%m".
    // Before any Build a daily report has no month columns.
    const std::vector<std::string>& Titles() const { return m_titles; }
    int ColumnCount() const { return static_cast<int>(m_titles.size()); }
    // Pixel widths of the columns on screen.
    int ColumnWidth(int column) const;
    int RowCount() const { return static_cast<int>(m_rowTitles.size()); }
    // Column 0 is the row's title (channel, date, day number, sum); the other cells are empty
    // or a value printed with the report's decimals.
    std::string CellText(int row, int column) const;
    // The raw value of a cell (total x 10^decimals); false for an empty cell.
    bool CellValue(int row, int column, int64_t* value) const;
    // The sum rows, one per channel block.
    const std::vector<int>& SumRows() const { return m_sumRows; }
    // Pages of the printout when a page holds rowsPerPage rows (at least one page).
    int PageCount(int rowsPerPage) const;

  private:
    static constexpr int64_t kEmpty = INT64_MIN;

    void SetPeriodTitles();
    void SetMonthTitles(int64_t start, int64_t end);
    void AddRow(std::string title);
    int64_t& Cell(int row, int column);
    // What every channel's block holds between its title row and its sum row: the row titles
    // and the cells with the time of each; the same for every channel, so planned once.
    struct PlannedCell {
        int row;  // counted from the block's first row after its title
        int column;
        int64_t t;
    };
    struct BlockPlan {
        std::vector<std::string> rows;
        std::vector<PlannedCell> cells;
    };
    BlockPlan PlanPeriods(int64_t start, int64_t end) const;
    BlockPlan PlanDays(int64_t start, int64_t end) const;
    void AddBlock(int ch, const BlockPlan& plan, const TotalReader& read);
    int ColumnOfHour(int hour) const;
    std::string RowDate(int64_t t) const;

    Kind m_kind;
    int m_settle;
    int m_decimals;
    ReportTexts m_texts;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_rowTitles;
    std::vector<int> m_sumRows;
    std::vector<int64_t> m_cells;  // RowCount() x (ColumnCount() - 1); kEmpty for no value
};
