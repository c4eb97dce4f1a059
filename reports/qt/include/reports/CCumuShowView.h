#pragma once
// The cumulative report view: a report file's device, settlement hour, type and span, the
// range pickers, and the report table of the chosen range, which the view exports to a
// workbook and prints. The view owns its report file.
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "CFrameView.h"
#include "reports/CReportLayout.h"
#include "reports/CReportTableModel.h"

class CQFile;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPainter;
class QPrinter;
struct ChartRect;
class QPushButton;
class QTableView;
class QTimeEdit;

class CCumuShowView : public QWidget, public CFrameView {
    Q_OBJECT
  public:
    explicit CCumuShowView(QWidget* parent = nullptr);
    ~CCumuShowView() override;

    // A view over the report file ("ARF") at the path; null when it does not open or its span
    // holds more periods than it stores.
    static std::unique_ptr<CCumuShowView> OpenFile(const QString& path, QString* reason = nullptr);

    // Binds the file (owned from then on) and fills the header fields and the columns.
    void LoadReport(std::unique_ptr<CQFile> file);
    // Checks the range of the pickers and fills the table.
    void OnStatistics();
    // Writes the table of the last range to a workbook the user names.
    void OnExcelExport();
    // Writes that workbook to the path and says how it went; true when it was written.
    bool ExportWorkbook(const QString& path);
    // Prints the header fields and the table of the last range, paged; the number of pages,
    // 0 when not every page was printed.
    int PrintReport(QPrinter& printer);

    bool OnCommand(uint32_t id) override;
    bool OnUpdateCommand(uint32_t id, CommandState& state) override;

    // The range of the last statistics (the whole file before the first).
    int64_t RangeStart() const { return m_rangeStart; }
    int64_t RangeEnd() const { return m_rangeEnd; }
    // The table of that range, built when first asked for.
    const CReportLayout& RangeLayout();
    QTableView* Table() const { return m_table; }
    QDateEdit* StartDate() const { return m_startDate; }
    QTimeEdit* StartTime() const { return m_startTime; }
    QDateEdit* EndDate() const { return m_endDate; }
    QTimeEdit* EndTime() const { return m_endTime; }
    QPushButton* StatisticsButton() const { return m_statistics; }
    QPushButton* ExportButton() const { return m_export; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowLayout(const CReportLayout* layout);
    std::vector<int> ColumnNeeds(const CReportLayout& layout, bool spannedSums) const;
    void SetPickers(int64_t start, int64_t end);
    void OnPrint(bool preview);
    // The table rows a printed page of the printer holds.
    static int ReportPrintRows(const QPrinter& printer);
    void PrintReportPage(QPainter& painter, const ChartRect& area, int page);

    QLineEdit* m_device;
    QLineEdit* m_settle;
    QLineEdit* m_type;
    QLabel* m_range;
    QDateEdit* m_startDate;
    QTimeEdit* m_startTime;
    QDateEdit* m_endDate;
    QTimeEdit* m_endTime;
    int64_t m_shownStart = 0;  // the times the pickers were last given
    int64_t m_shownEnd = 0;
    QPushButton* m_statistics;
    QPushButton* m_export;
    QWidget* m_fields;
    QTableView* m_table;
    CReportTableModel m_model;
    std::unique_ptr<CQFile> m_file;
    std::optional<CReportLayout> m_columns;  // the columns alone, shown before any statistics
    std::optional<CReportLayout> m_layout;   // the table of the range
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
};
