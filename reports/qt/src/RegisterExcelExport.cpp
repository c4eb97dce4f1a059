#include "reports/RegisterExcelExport.h"

#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "platform/ProgramSettings.h"
#include "reports/CQExcel.h"
#include "reports/CQListView.h"

namespace {

void Export(const CChartSource& file, int64_t start, int64_t end) {
    CQExcel excel;
    excel.SetFile(&file);
    excel.SetRange(start, end);
    excel.ShowQWnd(GetInterfaceLanguage());
}

void ExportHistoryView(CHCView& view) {
    const CChartSource* file = view.GetFile();
    if (!file)
        return;
    int64_t first = 0;
    int64_t second = 0;
    view.Chart().GetCursorRange(&first, &second);
    if (view.Chart().GetMode() != 1 || first == 0 || second == 0 || first == second) {
        first = file->GetStartTime();
        second = file->GetEndTime();
    }
    Export(*file, first, second);
}

void ExportListView(CQListView& view) {
    const CChartSource* file = view.File();
    if (!file)
        return;
    int64_t start = 0;
    int64_t end = 0;
    view.List().GetSelection(&start, &end);
    if (start < file->GetStartTime() || end > file->GetEndTime() || start == end) {
        start = file->GetStartTime();
        end = file->GetEndTime();
    }
    Export(*file, start, end);
}

}  // namespace

void RegisterExcelExport() {
    HistoryCommandHooks::Set(cmd::kExcelExport,
                             {[](CHCView& v) { ExportHistoryView(v); },
                              [](const CHCView& v) { return v.GetFile() != nullptr; }});
    ListCommandHooks::Set(cmd::kExcelExport,
                          {[](CQListView& v) { ExportListView(v); },
                           [](const CQListView& v) { return v.HasHistoryOwner(); }});
}
