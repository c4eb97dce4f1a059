// The time-range export job, with an in-memory writer and with real workbooks.
#include "reports/CExcelExportJob.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>

#include "FakeExcel.h"
#include "FakeSource.h"
#include "TempFolder.h"
#include "WorkbookText.h"
#include "charts/ValueText.h"
#include "platform/Numeric.h"
#include "reports/CCancelEvent.h"
#include "reports/CExcelExportWorker.h"

namespace {

constexpr int64_t kStart = 1700000000;  // 2023-11-14 22:13:20 UTC

struct ExportJob : testing::Test {
    ExportJob() : file(3, 200, 10, kStart) {}

    // The plan takes its step and column names from the file at this moment, so a test changes
    // file before it calls Plan. Language 1 gives the English headings.
    ExcelExportPlan Plan(int64_t start, int64_t end, int64_t recordStep = 1) {
        return CExcelExportJob::MakePlan(file, 1, false, start, end, recordStep,
                                         folder.File("out.xlsx"));
    }
    // Accepts any CDhExcel, so the same helper drives the in-memory fake and a real writer.
    // progress is cleared first, so it holds the calls of the latest run.
    ExcelExportEnd Run(const ExcelExportPlan& plan, CDhExcel& writer) {
        progress.clear();
        return CExcelExportJob(plan, file).Run(writer, cancel, [this](int64_t r) {
            progress.push_back(r);
        });
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    FakeSource file;
    TempFolder folder;
    CCancelEvent cancel;
    FakeExcel fake;
    std::vector<int64_t> progress;
};

}  // namespace

TEST_F(ExportJob, StartEqualToEndGivesOneRowNumberedOne) {
    // 50 s at 10 s a record is record 5, at 22:13:20 + 50 s = 22:14:10, and the fake file's values
    // equal the record's index.
    ASSERT_EQ(Run(Plan(kStart + 50, kStart + 50), fake), ExcelExportEnd::Done);
    ASSERT_EQ(fake.sheets.size(), 1u);
    EXPECT_EQ(fake.sheets[0].name, "sheet1");
    EXPECT_EQ(fake.sheets[0].names,
              (std::vector<std::string>{"[No]", "[Time]", "[Ch1(C)]", "[Ch2(C)]", "[Ch3(C)]"}));
    EXPECT_EQ(fake.sheets[0].types,
              (std::vector<std::string>{"SHORT", "TEXT", "SHORT", "SHORT", "SHORT"}));
    EXPECT_EQ(fake.sheets[0].rows, (std::vector<std::vector<std::string>>{
                                       {"n:1", "s:2023-11-14 22:14:10", "n:5", "n:5", "n:5"}}));
    EXPECT_TRUE(fake.closed);
    // The range is (end - start) / step, one less than the number of rows, so a single row gives
    // 0.
    EXPECT_EQ(CExcelExportJob::ProgressRange(Plan(kStart + 50, kStart + 50)), 0);
}

TEST_F(ExportJob, A65536RowRangeFillsSheetOneAndPutsTheLastRowOnSheetTwo) {
    file.records = 70000;
    file.interval = 1;
    file.channels.resize(1);
    // Both ends count, so 65535 s at one record a second makes 65536 rows, one more than a sheet
    // takes below its headings.
    ASSERT_EQ(Run(Plan(kStart, kStart + 65535), fake), ExcelExportEnd::Done);
    ASSERT_EQ(fake.sheets.size(), 2u);
    EXPECT_EQ(fake.sheets[0].name, "sheet1");
    EXPECT_EQ(fake.sheets[1].name, "sheet2");
    EXPECT_EQ(fake.sheets[0].rows.size(), 65535u);
    ASSERT_EQ(fake.sheets[1].rows.size(), 1u);
    EXPECT_EQ(fake.sheets[1].names, fake.sheets[0].names);
    EXPECT_EQ(fake.sheets[0].rows.back()[0], "n:65535");
    EXPECT_EQ(fake.sheets[1].rows[0][0], "n:65536");
    EXPECT_EQ(progress.size(), 65536u);
}

TEST_F(ExportJob, RecordStepMultipliesTheIntervalAndSetsTheProgressRange) {
    // Three records of 10 s make a step of 30 s; 100 / 30 gives 3 whole steps, hence rows at 0,
    // 30, 60 and 90 s. Progress reports 1 to 4, one past the range.
    const ExcelExportPlan plan = Plan(kStart, kStart + 100, 3);
    EXPECT_EQ(plan.step, 30);
    EXPECT_EQ(CExcelExportJob::ProgressRange(plan), 3);
    ASSERT_EQ(Run(plan, fake), ExcelExportEnd::Done);
    std::vector<std::string> times;
    for (const auto& row : fake.sheets.at(0).rows)
        times.push_back(row[1]);
    EXPECT_EQ(times, (std::vector<std::string>{"s:2023-11-14 22:13:20", "s:2023-11-14 22:13:50",
                                               "s:2023-11-14 22:14:20", "s:2023-11-14 22:14:50"}));
    EXPECT_EQ(progress, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(ExportJob, OffChannelsHaveNoColumnHiddenOnesHaveAndMissingValuesReadError) {
    // State 2 takes the channel out of the plan; state 0 keeps its column although the channel is
    // hidden.
    file.channels[0].state = 2;
    file.channels[1].state = 0;
    file.channels[2].name = "Ch2";  // a duplicate of the hidden channel's name
    // Record 1 is the second row; its two values become the text ReadError, with the row's number
    // and time kept.
    file.missing = {1};
    ASSERT_EQ(Run(Plan(kStart, kStart + 10), fake), ExcelExportEnd::Done);
    const auto& sheet = fake.sheets.at(0);
    EXPECT_EQ(sheet.names, (std::vector<std::string>{"[No]", "[Time]", "[Ch2(C)]", "[Ch2(C)-1]"}));
    EXPECT_EQ(sheet.rows.at(1), (std::vector<std::string>{"n:2", "s:2023-11-14 22:13:30",
                                                          "s:ReadError", "s:ReadError"}));
    EXPECT_EQ(CExcelExportJob::MakePlan(file, 0, true, kStart, kStart, 1, "x").names[0], "[编号]");
    // names[3] is the third channel: number, time and Ch2 come before it, as channel 0 is off. The
    // simplified name in GBK comes out in traditional characters.
    file.channels[2].name = "\xCE\xC2\xB6\xC8";  // "温度" in GBK
    EXPECT_EQ(CExcelExportJob::MakePlan(file, 2, false, kStart, kStart, 1, "x").names[3],
              "[溫度(C)]")
        << "the Traditional Chinese interface";
}

TEST_F(ExportJob, StepBelowOneIsRefusedAndAStepBeyondTheRangeGivesOneRow) {
    EXPECT_EQ(Run(Plan(kStart, kStart + 100, 0), fake), ExcelExportEnd::StepRefused);
    EXPECT_EQ(fake.opens, 0);
    file.interval = 0;
    EXPECT_EQ(Run(Plan(kStart, kStart + 100), fake), ExcelExportEnd::StepRefused);
    file.interval = 10;
    // A step whose int product would wrap.
    const ExcelExportPlan far = Plan(kStart, kStart + 100, 1'000'000'000);
    // 1,000,000,000 records of 10 s exceed 2,147,483,647, the top of a 32-bit int, so the product
    // has to be formed in 64 bits.
    EXPECT_EQ(far.step, 10'000'000'000);
    ASSERT_EQ(Run(far, fake), ExcelExportEnd::Done);
    EXPECT_EQ(fake.sheets.at(0).rows.size(), 1u);
}

TEST_F(ExportJob, CancelOrARefusedRowLeavesNoFileAndTheOldOneIntact) {
    WriteText(folder.File("out.xlsx"), "older workbook");
    {
        CDhExcel writer;
        const ExcelExportPlan plan = Plan(kStart, kStart + 1000);
        progress.clear();
        // Built here without the Run helper because the callback has to set the cancel. The range
        // holds 101 rows, so row 40 falls well inside the run.
        const auto end = CExcelExportJob(plan, file).Run(writer, cancel, [this](int64_t r) {
            if (r == 40)
                cancel.Set();
        });
        EXPECT_EQ(end, ExcelExportEnd::Cancelled);
    }
    EXPECT_EQ(ReadText(folder.File("out.xlsx")), "older workbook");
    EXPECT_EQ(Files(), std::vector<std::string>{"out.xlsx"});
    // A cancel left set would end the next Run, which uses the same event, as Cancelled instead of
    // WriteFailed.
    EXPECT_FALSE(cancel.Take()) << "the cancel was taken";

    // Refuses the seventh row after six real ones, so the job fails with a workbook partly
    // written.
    struct RefusingExcel : CDhExcel {
        int InsertCells(const std::vector<ExcelCell>& cells) override {
            return ++rows == 7 ? 0 : CDhExcel::InsertCells(cells);
        }
        int rows = 0;
    } refusing;
    EXPECT_EQ(Run(Plan(kStart, kStart + 1000), refusing), ExcelExportEnd::WriteFailed);
    EXPECT_EQ(ReadText(folder.File("out.xlsx")), "older workbook");
    // refusing is still alive here, so it is the failed job that leaves no extra file, not the
    // writer's destructor.
    EXPECT_EQ(Files(), std::vector<std::string>{"out.xlsx"});

    fake.openOk = false;
    EXPECT_EQ(Run(Plan(kStart, kStart), fake), ExcelExportEnd::OpenFailed);
}

TEST_F(ExportJob, WorkerResetsACancelSetBeforeTheStartAndWritesTheWorkbook) {
    file.channels[0].name = "it's";
    // Start has to clear this old cancel, or the job would stop before finishing.
    cancel.Set();
    CExcelExportWorker worker;
    // Begins as a value other than the expected one, so Done proves that the callback ran.
    ExcelExportEnd result = ExcelExportEnd::Cancelled;
    ASSERT_TRUE(worker.Start(std::make_unique<CExcelExportJob>(Plan(kStart, kStart + 20), file),
                             std::make_unique<CDhExcel>(), cancel, nullptr,
                             [&](ExcelExportEnd end) { result = end; }));
    worker.Wait();
    EXPECT_FALSE(worker.Running());
    EXPECT_EQ(result, ExcelExportEnd::Done);
    EXPECT_EQ(WorkbookText(folder.File("out.xlsx")),
              "== sheet1\n"
              "s:No\ts:Time\ts:it's(C)\ts:Ch2(C)\ts:Ch3(C)\n"
              "n:1\ts:2023-11-14 22:13:20\tn:0\tn:0\tn:0\n"
              "n:2\ts:2023-11-14 22:13:30\tn:1\tn:1\tn:1\n"
              "n:3\ts:2023-11-14 22:13:40\tn:2\tn:2\tn:2\n");
}

// Each value column hands on the number its shown text reads as, to the last bit, in every
// format; a value whose text is no number goes on as that text, and a column the plan types
// TEXT gets the shown texts.
TEST_F(ExportJob, ValuesGoOnAsTheNumbersOfTheirShownTexts) {
    const float values[] = {0.25f,     -0.001f, 1.005f, 2.5f, 0.1f,    3.4028235e38f,
                            12345.67f, -7.125f, 1e-7f,  NAN,  INFINITY};
    constexpr int kRecords = sizeof values / sizeof values[0];
    file.records = kRecords;
    // The channel is ignored, so the three value columns show the same float in three formats.
    file.valueOf = [&](int, int r) { return values[r]; };
    ExcelExportPlan plan = Plan(kStart, kStart + (kRecords - 1) * 10);
    plan.formats = {"%.1f", "%.3E", "%.9f"};
    // Columns 0 and 1 are number and time, so type 4 belongs to the third value column. The
    // spellings also check that case does not matter.
    plan.types[0] = "text";
    plan.types[4] = "Text";
    ASSERT_EQ(Run(plan, fake), ExcelExportEnd::Done);
    const auto& rows = fake.sheets.at(0).rows;
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRecords));
    for (int r = 0; r < kRecords; ++r) {
        EXPECT_EQ(rows[r][0], "s:" + std::to_string(r + 1));
        for (size_t c = 0; c < 3; ++c) {
            const std::string shown = FormatChartValue(plan.formats[c], values[r]);
            double number = 0.0;
            std::string expected = "s:" + shown;
            // The third value column is typed TEXT and keeps its text. nan and inf fail the strict
            // parse and stay texts too; 12345.67 under "%.3E" shows as 1.235E+04 and goes on as
            // 12350.
            if (c < 2 && ParseDoubleStrict(shown, number)) {
                char digits[32];
                // to_chars writes the shortest digits that read back as the same double, so equal
                // texts mean equal numbers to the last bit.
                expected =
                    "n:" + std::string(digits, std::to_chars(digits, digits + 32, number).ptr);
            }
            EXPECT_EQ(rows[r][c + 2], expected) << "record " << r << " column " << c;
        }
    }
    EXPECT_EQ(rows[1][2], "n:-0") << "-0.001 shows as -0.0";
    EXPECT_EQ(rows[9][2], "s:nan");
    EXPECT_EQ(rows[10][3], "s:inf");
}
