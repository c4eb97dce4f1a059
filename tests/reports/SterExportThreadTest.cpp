// The sterilisation export on its worker thread over a generated run, read back by openpyxl.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "TempFolder.h"
#include "WorkbookText.h"
#include "charts/CQFileSource.h"
#include "mkfixture/Fixture.h"
#include "reports/CSterExportWorker.h"

namespace {

// Each test has a fresh run of 40 records, one a minute, and a job ready to start on it.
struct SterExportThreadFixture : testing::Test {
    SterExportThreadFixture() {
        mkfixture::NativeSpec spec;
        spec.channels = 1;
        spec.records = 40;
        spec.interval = 60;
        spec.start = 1700000000;
        spec.sterilisation = true;
        mkfixture::ChannelSpec t = mkfixture::DefaultChannel(0);
        t.setting[kRangeLow] = mkfixture::Packed(0, 1);
        t.setting[kRangeHigh] = mkfixture::Packed(1500, 1);
        spec.channel = {t};
        EXPECT_TRUE(mkfixture::WriteNativeFile(folder.File("run.plr"), spec));
        auto qfile = std::make_unique<CQFile>();
        EXPECT_TRUE(qfile->Open(folder.File("run.plr")));
        file = std::make_unique<CQFileSource>(std::move(qfile));
        // The job holds a plain pointer; the fixture owns the source and keeps it for the whole
        // export.
        job.source = file.get();
        // Td equals the hold's 121.10, so each minute of the hold adds 1.00 to F.
        job.params.td = 121.1f;
        job.params.z = 10;
        job.params.trip = 100;
        job.start = file->GetStartTime();
        job.end = file->GetEndTime();
        // The brackets belong to the names handed to the writer; the header read back has none.
        job.columns = {"[序号]", "[时间]", "[温度('C)]", "[结果(F)]"};
    }
    // Runs the export and waits for its end, as the dialog does through its signals.
    SterExportResult Run(const std::string& path, long cancelAt = -1) {
        std::mutex m;
        std::condition_variable ended;
        std::optional<SterExportResult> result;
        EXPECT_TRUE(worker.Start(
            job, path, cancel,
            [&](long k) {
                // The cancel is set inside the progress call for row k, so the row at which the
                // export stops does not depend on thread timing.
                if (k == cancelAt)
                    cancel.Set();
            },
            [&](SterExportResult r) {
                std::lock_guard lock(m);
                result = r;
                // Notified with the lock held: the waiter cannot see the result and leave,
                // destroying these locals, until the callback lets go of the mutex.
                ended.notify_one();
            }));
        std::unique_lock lock(m);
        // The predicate covers an export that ends before the wait begins, and spurious wake-ups.
        ended.wait(lock, [&] { return result.has_value(); });
        lock.unlock();
        // The callbacks refer to locals of this function, so the worker is waited for before they
        // go out of scope.
        worker.Wait();
        return *result;
    }

    TempFolder folder;
    std::unique_ptr<CQFileSource> file;
    SterExportJob job;
    CCancelEvent cancel;
    // Declared last and so destroyed first, before the cancel event, the job and the source it
    // works with.
    CSterExportWorker worker;
};

TEST_F(SterExportThreadFixture, WritesTheHeaderAndEveryRecord) {
    ASSERT_EQ(Run(folder.File("out.xlsx")), SterExportResult::Done);
    const std::string text = WorkbookText(folder.File("out.xlsx"));
    // Up to the second line end the text is the sheet's name and the column titles.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "== sheet1\ns:序号\ts:时间\ts:温度('C)\ts:结果(F)\n");
    // Row 11 is the first record of the hold: 1.00 on top of the 0.11 the heating added.
    EXPECT_NE(text.find("s:11\ts:2023-11-14 22:23:20\ts:121.10\ts:1.11\n"), std::string::npos)
        << text;
    // One line for the sheet name, one for the titles and 40 for the records.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1 + 40);
}

TEST_F(SterExportThreadFixture, ACancelKeepsTheRowsWrittenBeforeIt) {
    // Progress for row 7 comes after that row is written, and the cancel takes effect before row
    // 8.
    ASSERT_EQ(Run(folder.File("out.xlsx"), 7), SterExportResult::Cancelled);
    const std::string text = WorkbookText(folder.File("out.xlsx"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 1 + 7);  // rows 1 to 7
    // The export has already taken the flag, so a later run would not be cancelled by it.
    EXPECT_FALSE(cancel.Take());
}

TEST_F(SterExportThreadFixture, AWorkbookThatCannotBeCreatedFails) {
    EXPECT_EQ(Run(folder.File("missing/out.xlsx")), SterExportResult::Failed);
    EXPECT_FALSE(Exists(folder.File("missing/out.xlsx")));
}

}  // namespace
