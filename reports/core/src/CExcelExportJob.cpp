#include "reports/CExcelExportJob.h"

#include "charts/CChartSource.h"
#include "charts/ValueText.h"
#include "platform/TimeFormats.h"
#include "reports/CCancelEvent.h"
#include "reports/CDhExcel.h"
#include "reports/ExcelColumnNames.h"

ExcelExportPlan CExcelExportJob::MakePlan(const CChartSource& file, int language, bool chinese,
                                          int64_t start, int64_t end, int recordStep,
                                          const std::string& path) {
    ExcelExportPlan plan;
    plan.path = path;
    plan.start = start;
    plan.end = end;
    plan.step = int64_t{file.GetInterval()} * recordStep;
    plan.names = {chinese ? "[编号]" : "[No]", chinese ? "[时间]" : "[Time]"};
    plan.types = {"SHORT", "TEXT"};
    std::vector<ChannelTexts> texts;
    for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
        texts.push_back({ExportNameText(file.GetChannelName(ch), language),
                         ExportUnitText(BlankUnitMarkers(file.GetUnitText(ch)), language)});
    }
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
    return plan.step > 0 && plan.end >= plan.start ? (plan.end - plan.start) / plan.step : 0;
}

CExcelExportJob::CExcelExportJob(ExcelExportPlan plan, const CChartSource& file)
    : m_plan(std::move(plan)), m_file(file) {}

ExcelExportEnd CExcelExportJob::Run(CDhExcel& writer, CCancelEvent& cancel,
                                    const std::function<void(int64_t)>& progress) const {
    if (m_plan.step < 1)
        return ExcelExportEnd::StepRefused;
    if (!writer.Open(m_plan.path))
        return ExcelExportEnd::OpenFailed;
    const int64_t rows = ProgressRange(m_plan) + 1;
    for (int64_t row = 1; row <= rows; ++row) {
        if (cancel.Take()) {
            writer.Discard();
            return ExcelExportEnd::Cancelled;
        }
        const bool newSheet = (row - 1) % kRowsPerSheet == 0;
        const std::string sheet = "sheet" + std::to_string((row - 1) / kRowsPerSheet + 1);
        if (newSheet && !writer.CreateTable(sheet, m_plan.names, m_plan.types)) {
            writer.Discard();
            return ExcelExportEnd::WriteFailed;
        }
        if (progress)
            progress(row);
        if (!writer.InsertRow(RowValues(row, m_plan.start + (row - 1) * m_plan.step))) {
            writer.Discard();
            return ExcelExportEnd::WriteFailed;
        }
    }
    return writer.Close() ? ExcelExportEnd::Done : ExcelExportEnd::WriteFailed;
}

std::vector<std::string> CExcelExportJob::RowValues(int64_t row, int64_t t) const {
    std::vector<std::string> values;
    values.reserve(m_plan.names.size());
    values.push_back(std::to_string(row));
    values.push_back(FormatLocalTime(t, timefmt::kDateTime));
    for (size_t i = 0; i < m_plan.channels.size(); ++i) {
        float value = 0.0f;
        values.push_back(m_file.GetValue(m_plan.channels[i], t, &value, nullptr)
                             ? FormatChartValue(m_plan.formats[i], value)
                             : "ReadError");
    }
    return values;
}
