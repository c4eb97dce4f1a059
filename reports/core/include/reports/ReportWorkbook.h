#pragma once
// A cumulative report table as a workbook: one sheet "sheet1" whose first row holds the column
// titles and whose other rows are the table's rows, cell for cell, every cell a text.
#include <string>

class CDhExcel;
class CReportLayout;

// The first column is titled dateTitle (the daily report's table leaves it untitled). False
// when the writer refuses the workbook, the sheet, a row or the closing; the workbook is then
// discarded and a file that was at the path stays as it was.
bool WriteReportWorkbook(CDhExcel& excel, const std::string& path, const CReportLayout& layout,
                         const std::string& dateTitle);

// The file name the export suggests: the device name (stored bytes) with ".xlsx"; a "/", which
// no file name may hold, becomes "_".
std::string SuggestedWorkbookName(std::string device);
