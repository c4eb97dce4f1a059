#pragma once
// The time-range export of a data file into a workbook: a running number, the time and one
// value column per channel that is not switched off, one row per step from start to end, a
// new sheet every 65535 rows. Everything but the values is copied from the file on the
// user-interface thread (MakePlan); the job itself only reads values, so it may run on a
// worker thread while the interface keeps using the file.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCancelEvent;
class CChartSource;
class CDhExcel;
struct ExcelCell;

enum class ExcelExportEnd {
    Done,
    Cancelled,    // no message
    OpenFailed,   // the workbook could not be started
    WriteFailed,  // a sheet, a row or the closing was refused
    StepRefused,  // a step below one second defines no rows: nothing is written
};

struct ExcelExportPlan {
    std::string path;
    std::vector<std::string> names;  // every column: number, time, then the channels
    std::vector<std::string> types;
    std::vector<int> channels;  // the channel of each value column
    std::vector<std::string> formats;
    int64_t start = 0;
    int64_t end = 0;
    int64_t step = 1;  // seconds between rows, at least 1
};

class CExcelExportJob {
  public:
    static constexpr int64_t kRowsPerSheet = 65535;

    // The plan for an export of file between start and end at every recordStep-th record, in
    // the interface language; the Chinese dialog names its first columns in Chinese.
    static ExcelExportPlan MakePlan(const CChartSource& file, int language, bool chinese,
                                    int64_t start, int64_t end, int recordStep,
                                    const std::string& path);
    // The last progress position: (end - start) / step.
    static int64_t ProgressRange(const ExcelExportPlan& plan);

    CExcelExportJob(ExcelExportPlan plan, const CChartSource& file);

    // Writes the workbook with writer; progress gets each row's number before it is written.
    // The cancel event is tested once per row. Any end but Done leaves no file and a file that
    // was at the path as it was.
    ExcelExportEnd Run(CDhExcel& writer, CCancelEvent& cancel,
                       const std::function<void(int64_t)>& progress) const;

    const ExcelExportPlan& Plan() const { return m_plan; }

  private:
    // The cells of a row, each of the type its column was given: a number column gets the
    // shown value's number, a TEXT column the shown text.
    void FillCells(int64_t row, int64_t t, std::vector<ExcelCell>& cells) const;
    void FillValue(size_t column, float value, ExcelCell& cell) const;

    ExcelExportPlan m_plan;
    const CChartSource& m_file;
    std::vector<bool> m_textColumns;  // decided once from the plan's types
};
