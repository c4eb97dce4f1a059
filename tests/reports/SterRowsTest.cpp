// The sterilisation rows and the export job over a fake writer.
#include <gtest/gtest.h>

#include <cstdio>

#include "FakeSource.h"
#include "ZoneScope.h"
#include "reports/SterRows.h"

namespace {

// 2023-11-14 22:13:20 UTC. The tests that expect this clock time set no zone of their own, so they
// need UTC as the local zone.
constexpr int64_t kStart = 1700000000;

// Takes the place of the workbook writer. It has no base class: WriteSterRows needs no more of a
// writer than these two calls.
struct FakeWriter {
    struct Table {
        std::string name;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> rows;
    };
    bool CreateTable(const std::string& name, const std::vector<std::string>& names,
                     const std::vector<std::string>& types) {
        EXPECT_EQ(types, std::vector<std::string>(4, "TEXT"));
        tables.push_back({name, names, {}});
        return true;
    }
    bool InsertRow(const std::vector<std::string>& values) {
        // Counts attempts from 1 over all tables, so a rejectAt of -1 never matches. A rejected
        // row is counted but not stored.
        if (++inserts == rejectAt)
            return false;
        // Rows go to the newest table, so a table must have been created before the first insert.
        tables.back().rows.push_back(values);
        return true;
    }
    std::vector<Table> tables;
    long inserts = 0;
    long rejectAt = -1;
};

SterExportJob Job(const FakeSource& file) {
    SterExportJob job;
    // The job only points to the source, which must outlive it.
    job.source = &file;
    job.params.td = 121;
    job.params.z = 10;
    job.params.trip = 100;
    job.start = file.GetStartTime();
    job.end = file.GetEndTime();
    job.columns = {"[序号]", "[时间]", "[温度('C)]", "[结果(F)]"};
    return job;
}

// The constant 121 equals the Td that Job sets, so each readable one-minute record adds exactly
// 1.00 to F.
FakeSource HoldAt121(int records) {
    FakeSource file(1, records, 60, kStart);
    file.valueOf = [](int, int) { return 121.0f; };
    return file;
}

TEST(SterRows, UnreadableRecordsKeepTheirNumberAndEmptyCells) {
    FakeSource file = HoldAt121(4);
    // Record indices count from 0 and row numbers from 1, so this gap shows in row 2. It adds
    // nothing to F: row 3 reads 2.00, not 3.00.
    file.missing = {1};
    const CSterRun run(file, Job(file).params, kStart, file.GetEndTime());
    EXPECT_EQ(MakeSterRow(1, run.Records()[0]),
              (SterRow{"1", "2023-11-14 22:13:20", "121.00", "1.00"}));
    EXPECT_EQ(MakeSterRow(2, run.Records()[1]), (SterRow{"2", "2023-11-14 22:14:20", "", ""}));
    EXPECT_EQ(MakeSterRow(3, run.Records()[2]),
              (SterRow{"3", "2023-11-14 22:15:20", "121.00", "2.00"}));
    // The count covers unreadable records too.
    EXPECT_EQ(SterRecordCount(file, kStart, file.GetEndTime()), 4);
}

// The list's times are local clock times: the repeated hour of a change back shows its times
// twice, a jump leaves an hour out, and numbers and F run on record by record.
TEST(SterRows, TimesOnTheClockChangeDays) {
    struct Case {
        const char* name;
        const char* zone;
        int month;
        int day;
        std::vector<std::string> clock;  // "%H:%M" of the records from 01:00, half an hour apart
    } const cases[] = {
        {"Berlin autumn",
         zones::kBerlin,
         10,
         27,
         {"01:00", "01:30", "02:00", "02:30", "02:00", "02:30", "03:00"}},
        {"Berlin spring",
         zones::kBerlin,
         3,
         31,
         {"01:00", "01:30", "03:00", "03:30", "04:00", "04:30", "05:00"}},
        {"Adelaide falls back",
         zones::kAdelaide,
         4,
         7,
         {"01:00", "01:30", "02:00", "02:30", "02:00", "02:30", "03:00"}},
        {"Adelaide jumps",
         zones::kAdelaide,
         10,
         6,
         {"01:00", "01:30", "03:00", "03:30", "04:00", "04:30", "05:00"}},
    };
    for (const Case& c : cases) {
        // The zone must be in force before the start is computed and until the last row is
        // formatted.
        CZoneScope zone(c.zone);
        const int64_t start = zones::LocalTime(2024, c.month, c.day, 1);
        // Seven records half an hour apart span three real hours: from 01:00 the clock ends at
        // 03:00 when an hour repeats and at 05:00 when one is skipped.
        FakeSource file(1, 7, 1800, start);
        file.valueOf = [](int, int) { return 121.0f; };
        const SterParams params = Job(file).params;
        const CSterRun run(file, params, start, file.GetEndTime());
        ASSERT_EQ(run.Records().size(), c.clock.size()) << c.name;
        char date[16];
        std::snprintf(date, sizeof date, "2024-%02d-%02d", c.month, c.day);
        for (size_t k = 0; k < c.clock.size(); ++k) {
            // Half an hour at Td adds 30 a record.
            const SterRow want{std::to_string(k + 1), std::string(date) + " " + c.clock[k] + ":00",
                               "121.00", std::to_string(30 * (k + 1)) + ".00"};
            EXPECT_EQ(MakeSterRow(static_cast<long>(k + 1), run.Records()[k]), want)
                << c.name << ", record " << k;
        }
    }
}

// Unlike the list, the export leaves an unreadable record out, but its number stays used: without
// record 3 the third row written is number 4, with F at 3.00.
TEST(SterExport, WritesTheReadableRowsWithGapsInTheNumbering) {
    FakeSource file = HoldAt121(5);
    file.missing = {2};
    FakeWriter writer;
    CCancelEvent cancel;
    std::vector<long> progress;
    EXPECT_EQ(WriteSterRows(Job(file), writer, cancel, [&](long k) { progress.push_back(k); }),
              SterExportResult::Done);
    ASSERT_EQ(writer.tables.size(), 1u);
    EXPECT_EQ(writer.tables[0].name, "sheet1");
    EXPECT_EQ(writer.tables[0].names[2], "[温度('C)]");
    ASSERT_EQ(writer.tables[0].rows.size(), 4u);
    EXPECT_EQ(writer.tables[0].rows[2],
              (std::vector<std::string>{"4", "2023-11-14 22:16:20", "121.00", "3.00"}));
    // Progress is reported for each record, the unreadable one included: five calls for four rows.
    EXPECT_EQ(progress, (std::vector<long>{1, 2, 3, 4, 5}));
}

TEST(SterExport, ACancelKeepsTheRowsWrittenAndResetsTheFlag) {
    FakeSource file = HoldAt121(10);
    FakeWriter writer;
    CCancelEvent cancel;
    EXPECT_EQ(WriteSterRows(Job(file), writer, cancel,
                            [&](long k) {
                                // Row 3 is already written when its progress call sets the flag,
                                // so three rows remain.
                                if (k == 3)
                                    cancel.Set();
                            }),
              SterExportResult::Cancelled);
    EXPECT_EQ(writer.tables[0].rows.size(), 3u);
    // WriteSterRows takes the flag when it stops, so it reads as unset here and the next export
    // can run.
    EXPECT_FALSE(cancel.Take());
}

TEST(SterExport, ARejectedRowFailsTheExport) {
    FakeSource file = HoldAt121(10);
    FakeWriter writer;
    // The fourth insert is refused: the export ends as failed at once, and the three rows before
    // it stay.
    writer.rejectAt = 4;
    CCancelEvent cancel;
    EXPECT_EQ(WriteSterRows(Job(file), writer, cancel, [](long) {}), SterExportResult::Failed);
    EXPECT_EQ(writer.tables[0].rows.size(), 3u);
}

TEST(SterExport, RowsBeyondOneSheetGoOnInTheNext) {
    // One record more than a sheet takes: 65535 records go below the titles of the first, 65536
    // lines in all.
    FakeSource file = HoldAt121(65536);
    FakeWriter writer;
    CCancelEvent cancel;
    EXPECT_EQ(WriteSterRows(Job(file), writer, cancel, [](long) {}), SterExportResult::Done);
    ASSERT_EQ(writer.tables.size(), 2u);
    EXPECT_EQ(writer.tables[0].rows.size(), 65535u);
    EXPECT_EQ(writer.tables[1].name, "sheet2");
    ASSERT_EQ(writer.tables[1].rows.size(), 1u);
    // Numbering runs on across sheets instead of starting again at 1.
    EXPECT_EQ(writer.tables[1].rows[0][0], "65536");
}

}  // namespace
