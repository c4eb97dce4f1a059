/*
 * Registers the Excel export command for history views, enabled while the view has a file. The
 * handler picks a time range and passes it with the file to CQExcel.
 */
#include "reports/RegisterExcelExport.h"

#include "app/CommandIds.h"
#include "charts/CHCView.h"
#include "platform/ProgramSettings.h"
#include "reports/CQExcel.h"

namespace {

void ExportHistoryView(CHCView& view) {
    const CChartSource* file = view.GetFile();
    if (!file)
        return;
    int64_t first = 0;
    int64_t second = 0;
    view.Chart().GetCursorRange(&first, &second);
    // The cursor range is used only in mode 1 with two different, nonzero times; otherwise the
    // whole file is exported.
    if (view.Chart().GetMode() != 1 || first == 0 || second == 0 || first == second) {
        first = file->GetStartTime();
        second = file->GetEndTime();
    }
    CQExcel excel;
    excel.SetFile(file);
    excel.SetRange(first, second);
    excel.ShowQWnd(GetInterfaceLanguage());
}

}  // namespace

void RegisterExcelExport() {
    HistoryCommandHooks::Set(cmd::kExcelExport,
                             {[](CHCView& v) { ExportHistoryView(v); },
                              [](const CHCView& v) { return v.GetFile() != nullptr; }});
}
