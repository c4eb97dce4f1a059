// The export worker on a real data file while the user-interface thread keeps reading it.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "TempFolder.h"
#include "WorkbookText.h"
#include "charts/CQFileSource.h"
#include "mkfixture/Fixture.h"
#include "reports/CCancelEvent.h"
#include "reports/CDhExcel.h"
#include "reports/CExcelExportWorker.h"

TEST(ExportThread, RunsWhileTheInterfaceThreadReadsTheFile) {
    TempFolder folder;
    mkfixture::NativeSpec spec;
    spec.records = 600;
    spec.capacity = 1024;
    const std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file is closed before Open reads it.
    std::ofstream(folder.File("data.plr"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    auto qfile = std::make_unique<CQFile>();
    ASSERT_TRUE(qfile->Open(folder.File("data.plr")));
    CQFileSource file(std::move(qfile));

    const int64_t start = file.GetStartTime();
    const int64_t end = file.GetEndTime();
    ExcelExportPlan plan =
        CExcelExportJob::MakePlan(file, 0, true, start, end, 1, folder.File("out.xlsx"));
    // The callbacks capture these locals by reference; declared before the worker, they are
    // destroyed after it.
    CCancelEvent cancel;
    std::atomic<int64_t> lastRow{0};
    std::atomic<bool> finished{false};
    // Starts as something other than Done, so that Done can come from the end callback alone.
    ExcelExportEnd result = ExcelExportEnd::Cancelled;
    CExcelExportWorker worker;
    ASSERT_TRUE(worker.Start(
        std::make_unique<CExcelExportJob>(plan, file), std::make_unique<CDhExcel>(), cancel,
        [&](int64_t row) { lastRow.store(row); },
        [&](ExcelExportEnd e) {
            // A plain variable, so it is written before the atomic flag: whoever sees finished as
            // true also sees the result.
            result = e;
            finished.store(true);
        }));
    EXPECT_FALSE(worker.Start(std::make_unique<CExcelExportJob>(plan, file),
                              std::make_unique<CDhExcel>(), cancel, nullptr, nullptr))
        << "one job at a time";
    // What the views do meanwhile: values, names, units and formats.
    int reads = 0;
    while (!finished.load()) {
        float value = 0.0f;
        for (int ch = 0; ch < file.GetChannelCount(); ++ch) {
            // Each non-empty text below adds one to reads, which moves the next read to another
            // record; % 600 wraps it within the records, so 601 reads record 1.
            file.GetValue(ch, start + (reads % 600) * spec.interval, &value, nullptr);
            reads += !file.GetChannelName(ch).empty() + !file.GetUnitText(ch).empty() +
                     !file.GetValueFormat(ch).empty();
        }
    }
    // The flag is set inside the callback, when the worker may still be running, so Wait comes
    // before the result and the workbook are checked.
    worker.Wait();
    EXPECT_EQ(result, ExcelExportEnd::Done);
    EXPECT_EQ(lastRow.load(), 600);
    const std::string text = WorkbookText(folder.File("out.xlsx"));
    // Two lines come on top of the 600 records.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1 + 600);
}
