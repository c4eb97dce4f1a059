/*
 * Picks the Excel export dialog that belongs to an interface language and runs it modally on the
 * stored file and time range. SetFile resets the range to the whole file, so a narrower SetRange
 * has to come after it.
 */
#include "reports/CQExcel.h"

#include <memory>

#include "charts/CChartSource.h"
#include "reports/CEngExcelDlg.h"
#include "reports/CExportDlg.h"

void CQExcel::SetFile(CChartSource* file) {
    m_pFile = file;
    if (file)
        SetRange(file->GetStartTime(), file->GetEndTime());
}

void CQExcel::SetRange(int64_t start, int64_t end) {
    m_tStart = start;
    m_tEnd = end;
}

void CQExcel::ShowQWnd(int language) {
    std::unique_ptr<CExcelDlg> dialog;
    if (language == 0)
        dialog = std::make_unique<CExportDlg>();
    else if (language == 1 || language == 2)
        dialog = std::make_unique<CEngExcelDlg>(language);
    else
        return;
    dialog->SetFile(m_pFile);
    dialog->SetRange(m_tStart, m_tEnd);
    dialog->exec();
}
