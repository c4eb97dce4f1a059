/*
 * Writes a report layout as text cells into one table of a workbook: open, create the table,
 * insert the rows, close. The first step to fail ends the export with false, and a failure after
 * the open discards the workbook.
 */
#include "reports/ReportWorkbook.h"

#include <algorithm>
#include <vector>

#include "reports/CDhExcel.h"
#include "reports/CReportLayout.h"

namespace {

bool WriteRows(CDhExcel& excel, const CReportLayout& layout, const std::string& dateTitle) {
    std::vector<std::string> names;
    // Column 0 takes dateTitle instead of the layout's own title; a title Flow becomes [Flow].
    for (int c = 0; c < layout.ColumnCount(); ++c)
        names.push_back("[" + (c == 0 ? dateTitle : layout.Titles()[static_cast<size_t>(c)]) + "]");
    if (!excel.CreateTable("sheet1", names, std::vector<std::string>(names.size(), "TEXT")))
        return false;
    std::vector<std::string> row(names.size());
    for (int r = 0; r < layout.RowCount(); ++r) {
        for (int c = 0; c < layout.ColumnCount(); ++c)
            row[static_cast<size_t>(c)] = layout.CellText(r, c);
        if (!excel.InsertRow(row))
            return false;
    }
    return true;
}

}  // namespace

bool WriteReportWorkbook(CDhExcel& excel, const std::string& path, const CReportLayout& layout,
                         const std::string& dateTitle) {
    if (!excel.Open(path))
        return false;
    if (!WriteRows(excel, layout, dateTitle)) {
        excel.Discard();
        return false;
    }
    return excel.Close() != 0;
}

std::string SuggestedWorkbookName(std::string device) {
    // A slash would act as a path separator in a file name: A/1 gives A_1.xlsx.
    std::replace(device.begin(), device.end(), '/', '_');
    return device + ".xlsx";
}
