/*
 * Exports rows to a workbook and reports how it ended. A failed write discards the workbook;
 * otherwise it is closed, and a failed close turns even a completed or cancelled result into
 * Failed.
 */
#include "reports/SterWorkbook.h"

#include "reports/CDhExcel.h"

SterExportResult ExportSterWorkbook(const SterExportJob& job, const std::string& path,
                                    CCancelEvent& cancel,
                                    const std::function<void(long)>& progress) {
    CDhExcel excel;
    if (!excel.Open(path))
        return SterExportResult::Failed;
    const SterExportResult result = WriteSterRows(job, excel, cancel, progress);
    if (result == SterExportResult::Failed) {
        excel.Discard();
        return result;
    }
    // A cancelled workbook keeps the rows written before the cancel.
    return excel.Close() ? result : SterExportResult::Failed;
}
