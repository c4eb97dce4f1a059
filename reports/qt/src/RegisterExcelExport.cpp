#include "reports/RegisterExcelExport.h"

#include "charts/CHCView.h"
#include "platform/ProgramSettings.h"
#include "reports/CQExcel.h"

void RegisterExcelExport() {
    CHCView::SetExcelExporter([](CChartSource& file, int64_t start, int64_t end) {
        CQExcel excel;
        excel.SetFile(&file);
        excel.SetRange(start, end);
        excel.ShowQWnd(GetInterfaceLanguage());
    });
}
