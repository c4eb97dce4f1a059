// Files whose readings span a clock change: a span up to an hour longer than the capacity's
// opens with the records the capacity holds, and an end reading of the repeated hour stands
// for the time that shows every record when the file's capacity or requested record count
// says so; otherwise for the earlier one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ByteReads.h"
#include "TempFolder.h"
#include "ZoneScope.h"
#include "datafile/CQFile.h"
#include "datafile/TimeRecord.h"
#include "mkfixture/Fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kUtc = "UTC";
constexpr int64_t kAutumn2026 = 1792891800;      // 2026-10-25 01:30 UTC
constexpr int64_t kAutumnMidnight = 1729980000;  // 2024-10-27 00:00 in Berlin, summer time
constexpr int64_t kRepeatedEnd = 1729992600;     // 2024-10-27 02:30 in Berlin, winter time
constexpr int64_t kSummer0240 = 1729989600;      // 2024-10-27 02:40 in Berlin, summer time
constexpr int64_t kJanuary0800 = 1767600000;     // 2026-01-05 08:00 UTC
constexpr size_t kRequested = 86;                // in the 256-byte header
constexpr size_t kNativeEndRecord = 54;          // in the 256-byte header
constexpr size_t kReportEndRecord = 128 + 2 * 64 + 6;

// A native file of n records at 60 s from start, its local-time records written in the zone.
Bytes Native(const char* zone, int channels, uint32_t records, uint32_t capacity, int64_t start) {
    CZoneScope scope(zone);
    mkfixture::NativeSpec spec;
    spec.channels = channels;
    spec.records = records;
    spec.capacity = capacity;
    spec.interval = 60;
    spec.start = start;
    return mkfixture::BuildNativeFile(spec);
}

Bytes WithRequested(Bytes bytes, uint32_t requested) {
    WriteU32(&bytes[kRequested], requested);
    return bytes;
}

// The end record an hour later: the span is the capacity's and an hour (one second more is
// refused, see the refusal tests).
Bytes EndAnHourLater(Bytes bytes) {
    CZoneScope scope(kUtc);
    int64_t end = 0;
    EXPECT_TRUE(TimeFromRecord(&bytes[kNativeEndRecord], end));
    RecordFromTime(end + 3600, &bytes[kNativeEndRecord]);
    return bytes;
}

Bytes Report(const char* zone, uint32_t records, uint32_t capacity, int64_t start) {
    CZoneScope scope(zone);
    mkfixture::ReportSpec spec;
    spec.records = records;
    spec.capacity = capacity;
    spec.start = start;
    return mkfixture::BuildReportFile(spec);
}

struct Case {
    const char* why;
    std::function<Bytes()> build;
    const char* readIn;
    int records;
    int64_t start;  // the end lies records - 1 periods later
};

bool IsReport(const CQFile& file) {
    return file.GetStoredPeriods() > 0;
}

// The last record reads back as the one written last, and one record later there is none.
void ExpectLastRecordRead(CQFile& file, const Case& c) {
    const int64_t end = file.GetEndTime();
    if (IsReport(file)) {
        int64_t total = 0;
        EXPECT_TRUE(file.GetPeriodTotal(1, end, &total));
        EXPECT_EQ(total, mkfixture::ReportTotal(1, static_cast<uint32_t>(c.records - 1)));
        EXPECT_FALSE(file.GetPeriodTotal(1, end + file.GetInterval(), nullptr));
        return;
    }
    mkfixture::NativeSpec spec;
    float percent = -1;
    EXPECT_TRUE(file.GetValue(0, end, nullptr, &percent));
    const uint32_t raw = mkfixture::SampleRaw(spec, 0, static_cast<uint32_t>(c.records - 1));
    // The percent carries the channel's decimals; neighbouring records lie 0.3 % and more apart.
    EXPECT_NEAR(percent, raw * 100.0 / 65535.0, 0.06);
    EXPECT_FALSE(file.GetValue(0, end + file.GetInterval(), nullptr, nullptr));
}

}  // namespace

TEST(Span, FilesAcrossTheAutumnChangeOpenWithEveryRecordTheyHold) {
    const Case cases[] = {
        {"a clock without the change: readings 01:30 to 03:09, read in UTC",
         [] { return Native(kUtc, 2, 100, 100, kAutumn2026); }, kUtc, 100, kAutumn2026},
        {"a clock without the change: 03:09 is an hour more than 100 records in Berlin, whose "
         "capacity holds them from 01:30 summer time on",
         [] { return Native(kUtc, 2, 100, 100, kAutumn2026); }, zones::kBerlin, 100,
         kAutumn2026 - 2 * 3600},
        {"readings up to the later 02:30, 211 requested: every record",
         [] { return Native(zones::kBerlin, 1, 211, 400, kAutumnMidnight); }, zones::kBerlin, 211,
         kAutumnMidnight},
        {"the same file in UTC: no hour repeated, 00:00 to 02:30",
         [] { return Native(zones::kBerlin, 1, 211, 400, kAutumnMidnight); }, kUtc, 151,
         kAutumnMidnight + 2 * 3600},
        {"the later 02:30 spans the capacity, nothing requested: every record",
         [] { return WithRequested(Native(zones::kBerlin, 1, 211, 211, kAutumnMidnight), 0); },
         zones::kBerlin, 211, kAutumnMidnight},
        {"neither capacity nor requested records say so: the earlier 02:30",
         [] { return WithRequested(Native(zones::kBerlin, 1, 211, 400, kAutumnMidnight), 0); },
         zones::kBerlin, 151, kAutumnMidnight},
        {"the later 02:30 spans more than the capacity: the earlier",
         [] { return Native(zones::kBerlin, 1, 211, 200, kAutumnMidnight); }, zones::kBerlin, 151,
         kAutumnMidnight},
        {"the earlier 02:20 lies before the 02:40 start: the later",
         [] { return WithRequested(Native(zones::kBerlin, 1, 41, 400, kSummer0240), 0); },
         zones::kBerlin, 41, kSummer0240},
        {"ten records at 60 s whose end lies an hour beyond the capacity's nine minutes",
         [] { return EndAnHourLater(Native(kUtc, 2, 10, 10, kJanuary0800)); }, kUtc, 10,
         kJanuary0800},
        {"a report's clock without the change: 24 of 24 hours from 00:00, read in UTC",
         [] { return Report(kUtc, 24, 24, kAutumn2026 - 5400); }, kUtc, 24, kAutumn2026 - 5400},
        {"a report's clock without the change: 24 of 24 hours span 25 in Berlin",
         [] { return Report(kUtc, 24, 24, kAutumn2026 - 5400); }, zones::kBerlin, 24,
         kAutumn2026 - 5400 - 2 * 3600},
        {"a report of 24 hours up to the later 02:00",
         [] { return Report(zones::kBerlin, 24, 48, kRepeatedEnd - 1800 - 23 * 3600); },
         zones::kBerlin, 24, kRepeatedEnd - 1800 - 23 * 3600},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        const Bytes bytes = c.build();
        const std::string path = dir.File("span");
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        CZoneScope zone(c.readIn);
        for (const int before : zones::kMonthsBefore) {
            SCOPED_TRACE(std::string(c.why) + ", after a conversion in month " +
                         std::to_string(before));
            zones::ConvertADayIn(before);
            size_t endRecord = 0;
            {
                CQFile file;
                ASSERT_TRUE(file.Open(path));
                EXPECT_EQ(file.GetRecordCount(), c.records);
                EXPECT_EQ(file.GetStartTime(), c.start);
                EXPECT_EQ(file.GetEndTime(), c.start + int64_t{c.records - 1} * file.GetInterval());
                ExpectLastRecordRead(file, c);
                EXPECT_EQ(file.WriteHeader(), !IsReport(file));
                endRecord = IsReport(file) ? kReportEndRecord : kNativeEndRecord;
            }
            const Bytes after = ReadBytes(path);
            EXPECT_TRUE(std::equal(&bytes[endRecord], &bytes[endRecord + 6], &after[endRecord]))
                << "the stored end record is kept";
        }
    }
}
