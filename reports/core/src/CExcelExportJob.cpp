/*
 * Exports the channels of a data file over a time range into a workbook, one row per step.
 * MakePlan settles the columns, channels and value formats, and the constructor derives from the
 * plan which columns hold text. Run then opens the writer, begins a sheet whenever the last one is
 * full, has FillCells build each row and closes the writer. A cancel or a refused write discards
 * the whole workbook.
 */
#include "reports/CExcelExportJob.h"

#include "charts/CChartSource.h"
#include "charts/ValueText.h"
#include "platform/TimeFormats.h"
#include "reports/CCancelEvent.h"
#include "reports/CDhExcel.h"
#include "reports/ExcelColumnNames.h"

// Columns 0 and 1 are the row number and the time, so entry i of channels and formats belongs to
// column i + 2. That offset is relied on when the cells are filled.
ExcelExportPlan CExcelExportJob::MakePlan(const CChartSource& file, int language, bool chinese,
                                          int64_t start, int64_t end, int recordStep,
                                          const std::string& path) {
    ExcelExportPlan plan;
    plan.path = path;
    plan.start = start;
    plan.end = end;
    // Widened before multiplying so that the product cannot overflow an int. An interval of 2 with
    // a record step of 5 gives 10 between rows.
    plan.step = int64_t{file.GetInterval()} * recordStep;
    plan.names = {chinese ? "[编号]" : "[No]", chinese ? "[时间]" : "[Time]"};
    plan.types = {"SHORT", "TEXT"};
    std::vector<ChannelTexts> texts;
    for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
        texts.push_back({ExportNameText(file.GetChannelName(ch), language),
                         ExportUnitText(BlankUnitMarkers(file.GetUnitText(ch)), language)});
    }
    // Names are made for all channels, the ones left out below included, so that the list can be
    // indexed by channel number.
    const std::vector<std::string> names = ChannelColumnNames(texts);
    for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
        if (file.GetChannelState(ch) == 2)
            continue;
        plan.names.push_back(names[static_cast<size_t>(ch)]);
        plan.types.push_back("SHORT");
        plan.channels.push_back(ch);
        plan.formats.push_back(file.GetValueFormat(ch));
    }
    return plan;
}

int64_t CExcelExportJob::ProgressRange(const ExcelExportPlan& plan) {
    // Counts steps, not rows: a range from 0 to 25 with step 10 gives 2, and Run writes three
    // rows, at 0, 10 and 20.
    return plan.step > 0 && plan.end >= plan.start ? (plan.end - plan.start) / plan.step : 0;
}

CExcelExportJob::CExcelExportJob(ExcelExportPlan plan, const CChartSource& file)
    : m_plan(std::move(plan)), m_file(file) {
    for (const std::string& type : m_plan.types)
        m_textColumns.push_back(CDhExcel::IsTextType(type));
    // Gives every column an entry even if the plan has fewer types; a column without a type counts
    // as numeric.
    m_textColumns.resize(2 + m_plan.channels.size(), false);
}

ExcelExportEnd CExcelExportJob::Run(CDhExcel& writer, CCancelEvent& cancel,
                                    const std::function<void(int64_t)>& progress) const {
    // Tested before the writer is opened, so a refused step creates no file.
    if (m_plan.step < 1)
        return ExcelExportEnd::StepRefused;
    if (!writer.Open(m_plan.path))
        return ExcelExportEnd::OpenFailed;
    const int64_t rows = ProgressRange(m_plan) + 1;
    // One vector serves all rows. Old contents do no harm, as isNumber is set anew for each cell
    // and the writer reads just the member it selects.
    std::vector<ExcelCell> cells(m_textColumns.size());
    for (int64_t row = 1; row <= rows; ++row) {
        if (cancel.Take()) {
            writer.Discard();
            return ExcelExportEnd::Cancelled;
        }
        // With N rows per sheet, row 1 opens "sheet1" and row N + 1 opens "sheet2". Row numbers
        // and times run on across sheets.
        if ((row - 1) % kRowsPerSheet == 0 &&
            !writer.CreateTable("sheet" + std::to_string((row - 1) / kRowsPerSheet + 1),
                                m_plan.names, m_plan.types)) {
            writer.Discard();
            return ExcelExportEnd::WriteFailed;
        }
        if (progress)
            progress(row);
        FillCells(row, m_plan.start + (row - 1) * m_plan.step, cells);
        if (!writer.InsertCells(cells)) {
            writer.Discard();
            return ExcelExportEnd::WriteFailed;
        }
    }
    // No Discard is needed after a failed Close, which removes the temporary file itself.
    return writer.Close() ? ExcelExportEnd::Done : ExcelExportEnd::WriteFailed;
}

void CExcelExportJob::FillCells(int64_t row, int64_t t, std::vector<ExcelCell>& cells) const {
    cells[0].isNumber = !m_textColumns[0];
    if (cells[0].isNumber)
        cells[0].number = static_cast<double>(row);
    else
        cells[0].text = std::to_string(row);
    cells[1].isNumber = false;
    cells[1].text = FormatLocalTime(t, timefmt::kDateTime);
    for (size_t i = 0; i < m_plan.channels.size(); ++i) {
        float value = 0.0f;
        ExcelCell& cell = cells[i + 2];
        if (m_file.GetValue(m_plan.channels[i], t, &value, nullptr)) {
            FillValue(i + 2, value, cell);
        } else {
            // An unreadable record marks its own cell, and the export goes on.
            cell.isNumber = false;
            cell.text = "ReadError";
        }
    }
}

// A value whose text is no finite number (a NaN or an infinity in the file) is handed on as
// that text, which the writer keeps as text.
void CExcelExportJob::FillValue(size_t column, float value, ExcelCell& cell) const {
    const std::string& format = m_plan.formats[column - 2];
    // In a text column the number is not even tried, because the writer would refuse it and fail
    // the row.
    cell.isNumber = !m_textColumns[column] && ChartValueNumber(format, value, cell.number);
    if (!cell.isNumber)
        cell.text = FormatChartValue(format, value);
}
