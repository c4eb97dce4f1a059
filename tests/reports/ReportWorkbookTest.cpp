// The cumulative report as a workbook, read back by openpyxl: the table cell for cell.
#include "reports/ReportWorkbook.h"

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "WorkbookText.h"
#include "mkfixture/Fixture.h"
#include "reports/CDhExcel.h"
#include "reports/CReportLayout.h"

namespace {

// The table as the workbook reader prints it: every cell a text, empty ones blank. A sheet
// ends with its last filled row, so the empty row closing the last block is not read back.
std::string TableText(const CReportLayout& layout, const std::string& dateTitle) {
    std::string text = "== sheet1\n";
    for (int r = -1; r < layout.RowCount() - 1; ++r) {
        for (int c = 0; c < layout.ColumnCount(); ++c) {
            const std::string cell =
                r < 0 ? (c == 0 ? dateTitle : layout.Titles()[c]) : layout.CellText(r, c);
            text += (c ? "\t" : "") + (cell.empty() ? "" : "s:" + cell);
        }
        text += "\n";
    }
    return text;
}

TEST(ReportWorkbook, HoldsTheTableCellForCellTwiceInARow) {
    TempFolder folder;
    const int64_t start = mkfixture::LocalTime(2026, 1, 30, 0, 0, 0);
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        CReportLayout layout(type, 8, 2);
        layout.Build(2, start, start + 3 * 86400, {start, [](int ch, int64_t t, int64_t* total) {
                                                       *total = ch * 1000 + t % 100000;
                                                       return true;
                                                   }});
        const std::string path = folder.File("report.xlsx");
        for (int round = 0; round < 2; ++round) {
            CDhExcel excel;
            ASSERT_TRUE(WriteReportWorkbook(excel, path, layout, "日期"));
            EXPECT_EQ(WorkbookText(path), TableText(layout, "日期"));
        }
    }
}

TEST(ReportWorkbook, AFailedWriteKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("report.xlsx");
    WriteText(path, "old");
    CReportLayout layout(0, 8, 2);
    const int64_t start = mkfixture::LocalTime(2026, 1, 1, 0, 0, 0);
    layout.Build(64, start, mkfixture::LocalTime(2026, 3, 1, 0, 0, 0), {start, nullptr});
    {
        FileSizeLimit limit(4096);
        CDhExcel excel;
        EXPECT_FALSE(WriteReportWorkbook(excel, path, layout, "日期"));
    }
    EXPECT_EQ(ReadText(path), "old");
    CDhExcel excel;
    EXPECT_FALSE(WriteReportWorkbook(excel, folder.File("missing/report.xlsx"), layout, "日期"));
}

TEST(ReportWorkbook, SuggestedNameHasNoSlash) {
    EXPECT_EQ(SuggestedWorkbookName("Line 1/2 \xC1\xF7\xC1\xBF"), "Line 1_2 \xC1\xF7\xC1\xBF.xlsx");
}

}  // namespace
