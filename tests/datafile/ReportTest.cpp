/*
 * Checks how a data file object reads report files, which hold one 8-byte total per channel and
 * period instead of sampled values. Most tests build a report from a spec, sometimes patch or cut
 * its bytes, write it to a temporary folder and open it. Times are then turned into period
 * numbers, and reads are limited by the span, the capacity and the bytes really present. Reports
 * are read-only, so the file's bytes are compared again once the object is gone. The last test
 * looks from the other side, at a native file asked for totals.
 */
#include <gtest/gtest.h>

#include "ByteReads.h"
#include "TempFolder.h"
#include "ZoneScope.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"

using mkfixture::ReportSpec;

TEST(Report, DailyReportPeriodsAndRecordCount) {
    TempFolder dir;
    ReportSpec spec;
    // Type 5 makes each period a day, so the interval reads back as 86400 seconds. The end is the
    // start of the last period, not its close: 31 records from 1 January end on 31 January at
    // 00:00, 30 days after the start.
    spec.type = 5;
    spec.records = 31;
    spec.capacity = 31;
    spec.start = mkfixture::LocalTime(2014, 1, 1, 0, 0, 0);
    const std::string path = dir.File("day.arf");
    ASSERT_TRUE(mkfixture::WriteReportFile(path, spec));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.GetInterval(), 86400);
    EXPECT_EQ(file.GetEndTime(), mkfixture::LocalTime(2014, 1, 31, 0, 0, 0));
    EXPECT_EQ(file.GetRecordCount(), 31);
    EXPECT_EQ(file.m_nReportType, 5);
    // The spec does not set these three, so the expected numbers follow the fixture's own defaults
    // and have to change with them.
    EXPECT_EQ(file.m_nSettleHour, 8);
    EXPECT_EQ(file.m_nReportDecimals, 2);
    EXPECT_EQ(file.m_nRingCount, 10);
}

// A fixture report starting in the repeated hour: the start its spec names is the start the
// file reads back, whatever was converted before.
TEST(Report, StartInTheRepeatedHourReadsBackAsNamed) {
    CZoneScope zone(zones::kBerlin);
    TempFolder dir;
    for (const int before : zones::kMonthsBefore) {
        SCOPED_TRACE("after a conversion in month " + std::to_string(before));
        // On this date 02:30 comes twice in Berlin, at 00:30 and at 01:30 UTC. The C library may
        // settle such a time by what it converted last, so each pass first converts a day in
        // another month to put it in a different state.
        zones::ConvertADayIn(before);
        ReportSpec spec;
        spec.start = mkfixture::LocalTime(2024, 10, 27, 2, 30, 0);
        EXPECT_EQ(spec.start, 1729989000);  // the summer-time 02:30
        const std::string path = dir.File("repeated.arf");
        ASSERT_TRUE(mkfixture::WriteReportFile(path, spec));
        CQFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_EQ(file.GetStartTime(), spec.start);
    }
}

TEST(Report, PeriodTotalsAcrossTheSpan) {
    TempFolder dir;
    ReportSpec spec;  // hourly, 2 channels: totals from byte 320
    const std::string path = dir.File("hour.arf");
    std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
    ASSERT_EQ(bytes.size(), 320u + 16 * spec.capacity);
    // Records are 2 * 8 = 16 bytes, so record 3 starts at 320 + 48 = 368 and its channel 1 at 376.
    // The total is little-endian: 0x2A in the first byte and zeros in the other seven give 42.
    bytes[376] = 0x2A;  // channel 1 of record 3
    for (int i = 377; i < 384; ++i)
        bytes[i] = 0;
    ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    const int64_t start = file.GetStartTime();
    int64_t total = 0;
    // A time inside a period counts for that period: 3 hours and 59 seconds after the start is
    // still record 3.
    ASSERT_TRUE(file.GetPeriodTotal(1, start + 3 * 3600 + 59, &total));
    EXPECT_EQ(total, 42);
    ASSERT_TRUE(file.GetPeriodTotal(0, start + 90 * 60, &total)) << "90 minutes: record 1";
    EXPECT_EQ(total, mkfixture::ReportTotal(0, 1));
    ASSERT_TRUE(file.GetPeriodTotal(1, file.GetEndTime(), &total)) << "exactly the end";
    EXPECT_EQ(total, mkfixture::ReportTotal(1, spec.records - 1));
    // The span includes its end, where the last record begins, but not one second more, although
    // that last period would run on for an hour.
    EXPECT_FALSE(file.GetPeriodTotal(1, file.GetEndTime() + 1, &total));
    EXPECT_FALSE(file.GetPeriodTotal(0, start - 1, nullptr));
    EXPECT_TRUE(file.GetPeriodTotal(0, start, nullptr)) << "out may be null";
    EXPECT_EQ(file.m_nValueSize, 8);
}

TEST(Report, TotalsBeyondTheFileFailAndTheFileIsNeverChanged) {
    TempFolder dir;
    ReportSpec spec;
    spec.records = 24;
    spec.capacity = 48;
    std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
    // This leaves 488 bytes. Channel 0 of record 10 fills bytes 480 to 487 and can be read, while
    // channel 1 would begin at 488. Stored periods count whole records only: 168 / 16 gives 10.
    bytes.resize(320 + 16 * 10 + 8);  // records 0 to 9 and channel 0 of record 10
    const std::string path = dir.File("short.arf");
    ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
    {
        CQFile file;
        ASSERT_TRUE(file.Open(path));
        const int64_t start = file.GetStartTime();
        EXPECT_TRUE(file.GetPeriodTotal(0, start + 10 * 3600, nullptr));
        EXPECT_FALSE(file.GetPeriodTotal(1, start + 10 * 3600, nullptr));
        EXPECT_FALSE(file.GetPeriodTotal(0, start + 11 * 3600, nullptr));
        EXPECT_EQ(file.GetStoredPeriods(), 10) << "the capacity cut at the end of the file";
    }
    EXPECT_EQ(ReadBytes(path), bytes) << "closing a report file does not resize it";
}

// Capacity 10 while the span and the bytes hold 12 hours: the file stores its capacity, and
// its span, two hours longer than the capacity's, is left for the report view to refuse.
TEST(Report, StoredPeriodsStopAtTheCapacity) {
    ReportSpec spec;
    spec.records = spec.capacity = 12;
    std::vector<uint8_t> bytes = mkfixture::BuildReportFile(spec);
    // With two channels this is byte 276. Only the low byte changes, which is enough to turn 12
    // into 10. Unlike a native file whose span exceeds its capacity, the report still opens, and
    // the record count still follows the span.
    bytes[128 + 64 * spec.channels + 20] = 10;  // the capacity
    TempFolder dir;
    const std::string path = dir.File("beyond.arf");
    ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.GetStoredPeriods(), 10);
    EXPECT_EQ(file.GetRecordCount(), 12);
}

// The report layout differs from the native one: a native write would land on the totals.
TEST(Report, WritesAreRefusedAndTheFileStaysAsItWas) {
    TempFolder dir;
    const std::string path = dir.File("kept.arf");
    ASSERT_TRUE(mkfixture::WriteReportFile(path, ReportSpec{}));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    {
        CQFile file;
        ASSERT_TRUE(file.Open(path));
        const int64_t start = file.GetStartTime();
        // Moving both times first gives the header something new to write, so a write that slipped
        // through would change the bytes compared below.
        file.SetStartTime(start + 60);
        file.SetEndTime(start + 7200);
        EXPECT_FALSE(file.WriteHeader());
        EXPECT_FALSE(file.WriteHeaderToFile());
        const _tagChnlRecord record{};
        // No result is checked here; only the byte comparison after the block shows that nothing
        // was written.
        file.WriteChannelRecord(&record, 0);
        EXPECT_FALSE(file.AddLabel(start + 3600, "mark"));
        EXPECT_FALSE(file.WriteRecords("12345678", 8, 0));
        EXPECT_EQ(file.GetLabelCount(), 0);
    }
    EXPECT_EQ(ReadBytes(path), bytes);

    // The same object opening a native file next writes to it as usual.
    mkfixture::NativeSpec native;
    native.records = native.capacity = 10;
    const std::string plr = dir.File("next.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(plr, native));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    // There is no Close in between: opening the native file must itself lift the refusal of writes
    // that came with the report.
    ASSERT_TRUE(file.Open(plr));
    EXPECT_TRUE(file.AddLabel(file.GetStartTime(), "mark"));
    EXPECT_TRUE(file.WriteHeader());
}

TEST(Report, NativeFilesHaveNoPeriodTotals) {
    TempFolder dir;
    mkfixture::NativeSpec spec;
    spec.records = spec.capacity = 10;
    spec.labels = {{mkfixture::StartOf(spec), "kept"}};
    const std::string path = dir.File("native.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));
    const std::vector<uint8_t> bytes = ReadBytes(path);
    {
        CQFile file;
        ASSERT_TRUE(file.Open(path));
        // The same time and channel give a value through GetValue but no total, so the refusal
        // comes from the kind of file and not from the time asked for.
        EXPECT_FALSE(file.GetPeriodTotal(0, file.GetStartTime(), nullptr));
        EXPECT_EQ(file.m_nValueSize, 2);
        EXPECT_TRUE(file.GetValue(0, file.GetStartTime(), nullptr, nullptr));
    }
    EXPECT_EQ(ReadBytes(path), bytes) << "the label area stays where it is";
}
