// Files whose readings span a clock change. A reading of the repeated hour stands for the time
// that alone gives the record count the header names; the end record, which the recorder wrote
// once, fixes the span when only the start is repeated. A span longer than the capacity opens
// only where it crosses a backward change, read as a clock that did not go back; any other is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "ByteReads.h"
#include "TempFolder.h"
#include "ZoneScope.h"
#include "datafile/CQFile.h"
#include "datafile/TimeRecord.h"
#include "mkfixture/Fixture.h"
#include "platform/TimeZone.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kUtc = "UTC";
constexpr const char* kSantiago = "America/Santiago";
constexpr const char* kKModel = "RZK4JN7";
constexpr int kRefused = 0;                      // as a record count: the file is refused
constexpr int64_t kAutumn2026 = 1792891800;      // 2026-10-25 01:30 UTC
constexpr int64_t kAutumnMidnight = 1729980000;  // 2024-10-27 00:00 in Berlin, summer time
constexpr int64_t kRepeatedEnd = 1729992600;     // 2024-10-27 02:30 in Berlin, winter time
constexpr int64_t kSummer0240 = 1729989600;      // 2024-10-27 02:40 in Berlin, summer time
constexpr int64_t kJanuary0800 = 1767600000;     // 2026-01-05 08:00 UTC
constexpr int64_t kBerlin0051 = 1792882260;      // 2026-10-25 00:51 in Berlin, summer time
constexpr int64_t kBerlin0230Winter = kAutumn2026;
constexpr int64_t kBerlin0230Summer = kAutumn2026 - 3600;
constexpr size_t kReportEndRecord = 128 + 2 * 64 + 6;

bool IsKFile(const Bytes& bytes) {
    return bytes[2] == 'K';
}

// The time block of a 'K' file: start record, end record, requested record count.
size_t KTimeBlock(const Bytes& bytes) {
    return 128 + size_t{160} * bytes[96] + 64;
}

size_t NativeEndRecord(const Bytes& bytes) {
    return IsKFile(bytes) ? KTimeBlock(bytes) + 6 : 54;
}

// A native file of n records from start (at 60 s unless said), its local-time records written
// in the zone.
Bytes Native(const char* zone, int channels, uint32_t records, uint32_t capacity, int64_t start,
             int interval = 60, const char* model = "RZP4HN") {
    CZoneScope scope(zone);
    mkfixture::NativeSpec spec;
    spec.model = model;
    spec.channels = channels;
    spec.records = records;
    spec.capacity = capacity;
    spec.interval = interval;
    spec.start = start;
    return mkfixture::BuildNativeFile(spec);
}

Bytes WithRequested(Bytes bytes, uint32_t requested) {
    WriteU32(&bytes[IsKFile(bytes) ? KTimeBlock(bytes) + 12 : 86], requested);
    return bytes;
}

// The end record some seconds later than the last record, read and written in UTC.
Bytes EndLater(Bytes bytes, int64_t seconds) {
    CZoneScope scope(kUtc);
    int64_t end = 0;
    EXPECT_TRUE(TimeFromRecord(&bytes[NativeEndRecord(bytes)], end));
    RecordFromTime(end + seconds, &bytes[NativeEndRecord(bytes)]);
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
    int records;    // kRefused: the file is refused and left untouched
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
        {"the full 100 of 100 records whose end stamp reads 03:09:30, between two records: the "
         "end is the last record held, 01:30 summer time plus 99 records, not the stamp an hour "
         "back",
         [] { return EndLater(Native(kUtc, 2, 100, 100, kAutumn2026), 30); }, zones::kBerlin, 100,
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
        {"ten records at 60 s whose end lies an hour beyond the capacity's nine minutes: no "
         "clock change explains it",
         [] { return EndLater(Native(kUtc, 2, 10, 10, kJanuary0800), 3600); }, kUtc, kRefused, 0},
        {"50 of 400 records at 10 s whose end lies 3601 s past the last record, in UTC",
         [] { return EndLater(Native(kUtc, 1, 50, 400, kJanuary0800, 10), 3601); }, kUtc, kRefused,
         0},
        {"the same file in Berlin in January, no clock change",
         [] { return EndLater(Native(kUtc, 1, 50, 400, kJanuary0800, 10), 3601); }, zones::kBerlin,
         kRefused, 0},
        {"100 of 160 records ending at the earlier 02:30, 100 requested: the earlier end",
         [] { return Native(zones::kBerlin, 1, 100, 160, kBerlin0051); }, zones::kBerlin, 100,
         kBerlin0051},
        {"the same file in UTC: 00:51 to 02:30",
         [] { return Native(zones::kBerlin, 1, 100, 160, kBerlin0051); }, kUtc, 100,
         kBerlin0051 + 2 * 3600},
        {"a clock without the change, 100 of 130 records: 03:09 in Berlin read as the clock "
         "that did not go back",
         [] { return Native(kUtc, 1, 100, 130, kAutumn2026); }, zones::kBerlin, 100,
         kAutumn2026 - 2 * 3600},
        {"the same file in UTC", [] { return Native(kUtc, 1, 100, 130, kAutumn2026); }, kUtc, 100,
         kAutumn2026},
        {"a clock without the change, 100 records over a capacity of 99: an hour back still "
         "spans more than it holds",
         [] { return Native(kUtc, 1, 100, 99, kAutumn2026); }, zones::kBerlin, kRefused, 0},
        {"a clock without the change, 100 of 200 records: the capacity to spare holds the hour "
         "of 03:09 too, read as the clock that did not go back",
         [] { return Native(kUtc, 1, 100, 200, kAutumn2026); }, zones::kBerlin, 100,
         kAutumn2026 - 2 * 3600},
        {"the same file in UTC", [] { return Native(kUtc, 1, 100, 200, kAutumn2026); }, kUtc, 100,
         kAutumn2026},
        {"a clock without the change, 100 of 100 records, nothing requested: the capacity "
         "says what the file holds",
         [] { return WithRequested(Native(kUtc, 1, 100, 100, kAutumn2026), 0); }, zones::kBerlin,
         100, kAutumn2026 - 2 * 3600},
        {"300 of 300 records up to 03:59 winter time whose end lies an hour late: read as the "
         "clock that did not go back",
         [] { return EndLater(Native(zones::kBerlin, 1, 300, 300, kAutumnMidnight), 3600); },
         zones::kBerlin, 300, kAutumnMidnight},
        {"the same records whose end stamp lies an hour and half a record late, between two "
         "records: the end is the last record held, not the stamp an hour back",
         [] { return EndLater(Native(zones::kBerlin, 1, 300, 300, kAutumnMidnight), 3630); },
         zones::kBerlin, 300, kAutumnMidnight},
        {"the same records whose end lies one record late: an hour back spans fewer than they",
         [] { return EndLater(Native(zones::kBerlin, 1, 300, 300, kAutumnMidnight), 60); },
         zones::kBerlin, kRefused, 0},
        {"the same records, nothing requested, whose end lies one record late",
         [] {
             return WithRequested(
                 EndLater(Native(zones::kBerlin, 1, 300, 300, kAutumnMidnight), 60), 0);
         },
         zones::kBerlin, kRefused, 0},
        {"300 of 303 records whose end lies an hour and a record late: an hour back spans one "
         "record never written",
         [] { return EndLater(Native(zones::kBerlin, 1, 300, 303, kAutumnMidnight), 3660); },
         zones::kBerlin, kRefused, 0},
        {"100 of 100 records from the later 02:30 to 04:09: the end fixes the span",
         [] { return Native(zones::kBerlin, 1, 100, 100, kBerlin0230Winter); }, zones::kBerlin, 100,
         kBerlin0230Winter},
        {"the same file in UTC: 02:30 to 04:09",
         [] { return Native(zones::kBerlin, 1, 100, 100, kBerlin0230Winter); }, kUtc, 100,
         kBerlin0230Winter + 3600},
        {"100 of 400 records from the later 02:30 to 04:09",
         [] { return Native(zones::kBerlin, 1, 100, 400, kBerlin0230Winter); }, zones::kBerlin, 100,
         kBerlin0230Winter},
        {"100 of 100 records from the later 02:30, nothing requested: the capacity decides",
         [] { return WithRequested(Native(zones::kBerlin, 1, 100, 100, kBerlin0230Winter), 0); },
         zones::kBerlin, 100, kBerlin0230Winter},
        {"100 of 103 records from the earlier 02:30 whose end lies 63 minutes late: from the "
         "later 02:30 it spans the capacity, not the 100 requested",
         [] { return EndLater(Native(zones::kBerlin, 1, 100, 103, kBerlin0230Summer), 3780); },
         zones::kBerlin, kRefused, 0},
        {"20 records from the earlier 02:30 to 02:49",
         [] { return Native(zones::kBerlin, 1, 20, 100, kBerlin0230Summer); }, zones::kBerlin, 20,
         kBerlin0230Summer},
        {"20 records from the later 02:30 to 02:49: the same bytes, read as the first pass",
         [] { return Native(zones::kBerlin, 1, 20, 100, kBerlin0230Winter); }, zones::kBerlin, 20,
         kBerlin0230Summer},
        {"a block upload of 4 hourly records up to the later 02:00 (3 requested, capacity 4)",
         [] {
             return WithRequested(Native(zones::kBerlin, 2, 4, 4, kAutumnMidnight, 3600, kKModel),
                                  3);
         },
         zones::kBerlin, 4, kAutumnMidnight},
        {"the same block upload in UTC: 00:00 to 02:00",
         [] {
             return WithRequested(Native(zones::kBerlin, 2, 4, 4, kAutumnMidnight, 3600, kKModel),
                                  3);
         },
         kUtc, 3, kAutumnMidnight + 2 * 3600},
        {"a report's clock without the change: 24 of 24 hours from 00:00, read in UTC",
         [] { return Report(kUtc, 24, 24, kAutumn2026 - 5400); }, kUtc, 24, kAutumn2026 - 5400},
        {"a report's clock without the change: 24 of 24 hours span 25 in Berlin",
         [] { return Report(kUtc, 24, 24, kAutumn2026 - 5400); }, zones::kBerlin, 24,
         kAutumn2026 - 5400 - 2 * 3600},
        {"a report's clock without the change: 24 of 48 hours, the capacity to spare",
         [] { return Report(kUtc, 24, 48, kAutumn2026 - 5400); }, zones::kBerlin, 24,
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
            if (c.records == kRefused) {
                {
                    CQFile file;
                    EXPECT_FALSE(file.Open(path));
                    EXPECT_EQ(file.GetRecordCount(), -1);
                }
                EXPECT_TRUE(ReadBytes(path) == bytes) << "a refused file is left untouched";
                continue;
            }
            size_t endRecord = 0;
            {
                CQFile file;
                ASSERT_TRUE(file.Open(path));
                EXPECT_EQ(file.GetRecordCount(), c.records);
                EXPECT_EQ(file.GetStartTime(), c.start);
                EXPECT_EQ(file.GetEndTime(), c.start + int64_t{c.records - 1} * file.GetInterval());
                ExpectLastRecordRead(file, c);
                EXPECT_EQ(file.WriteHeader(), !IsReport(file));
                endRecord = IsReport(file) ? kReportEndRecord : NativeEndRecord(bytes);
            }
            const Bytes after = ReadBytes(path);
            EXPECT_TRUE(std::equal(&bytes[endRecord], &bytes[endRecord + 6], &after[endRecord]))
                << "the stored end record is kept";
        }
    }
}

namespace {

// A change of the local clock: the first second of the new offset, and the offset's step.
struct ClockChange {
    int64_t at;
    int32_t step;
};

// The changes of the zone in force during 2026, found from its offsets.
std::vector<ClockChange> ClockChangesIn2026() {
    constexpr int64_t kNewYear = 1767225600;  // 2026-01-01 00:00 UTC
    constexpr int64_t kDay = 86400;           // UTC days: no local calendar involved
    std::vector<ClockChange> changes;
    for (int64_t day = kNewYear; day < kNewYear + 365 * kDay; day += kDay) {
        int64_t before = day;
        int64_t after = day + kDay;
        if (GetUtcOffsetSeconds(before) == GetUtcOffsetSeconds(after))
            continue;
        while (after - before > 1) {
            const int64_t middle = before + (after - before) / 2;
            (GetUtcOffsetSeconds(middle) == GetUtcOffsetSeconds(before) ? before : after) = middle;
        }
        changes.push_back({after, GetUtcOffsetSeconds(after) - GetUtcOffsetSeconds(before)});
    }
    return changes;
}

// How the file came to be: uploaded, naming the records it requested, or a saved acquisition,
// full and naming none.
enum class Origin { Upload, SavedAcquisition };

struct SweptFile {
    const char* model;
    int interval;
    int64_t start;
    uint32_t records;
    bool full;
    Origin origin;
};

// A file that is not full has an hour's records free, so that the later time of a repeated end
// reading would span its capacity. At 3600 s that would be one record: capacity one above the
// requested count is the header of a block upload, which holds its capacity (see the table),
// so two are left free there.
uint32_t FreeRecords(int interval) {
    return static_cast<uint32_t>(std::max(3600 / interval, 2));
}

std::string Describe(const char* zone, const SweptFile& f) {
    return std::string(zone) + ", " + f.model + ", " + std::to_string(f.records) + " records at " +
           std::to_string(f.interval) + " s from " + std::to_string(f.start) +
           (f.full ? ", full" : ", an hour's records free") +
           (f.origin == Origin::SavedAcquisition ? ", saved, nothing requested" : ", uploaded");
}

// Opens the file as written and compares its span and every record's value at its own time.
void ExpectOpensExactly(const std::string& path, const SweptFile& f, const std::string& why) {
    mkfixture::NativeSpec spec;
    spec.model = f.model;
    spec.channels = 1;
    spec.interval = f.interval;
    spec.start = f.start;
    spec.records = f.records;
    spec.capacity = f.records + (f.full ? 0 : FreeRecords(f.interval));
    {
        // Written plainly: the files are many, and only their reading is under test.
        const Bytes built = mkfixture::BuildNativeFile(spec);
        const Bytes bytes = f.origin == Origin::SavedAcquisition ? WithRequested(built, 0) : built;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << why;
    }
    CQFile file;
    ASSERT_TRUE(file.Open(path)) << why;
    const int64_t end = f.start + int64_t{f.interval} * (f.records - 1);
    EXPECT_EQ(file.GetRecordCount(), static_cast<int>(f.records)) << why;
    EXPECT_EQ(file.GetStartTime(), f.start) << why;
    EXPECT_EQ(file.GetEndTime(), end) << why;
    std::vector<float> percents(f.records);
    std::vector<uint8_t> readable(f.records);
    file.GetPercents(0, f.start, f.records, percents.data(), readable.data());
    for (uint32_t r = 0; r < f.records; ++r) {
        const double written = mkfixture::SampleRaw(spec, 0, r) * 100.0 / 65535.0;
        if (!readable[r] || std::abs(percents[r] - written) > 0.06) {
            ADD_FAILURE() << why << ": record " << r << " reads " << percents[r] << ", written "
                          << written;
            break;
        }
    }
    EXPECT_FALSE(file.GetValue(0, end + f.interval, nullptr, nullptr)) << why;
}

}  // namespace

// A recorder whose clock follows the local changes writes files that open exactly: first and
// last records on each side of both changes and in both passes of the repeated hour, every
// interval, both header families, uploaded full or with an hour's records free, and saved
// acquisitions, which are full and name no requested count. A file whose readings both lie in
// the second pass has the bytes of one in the first pass, which it reads as (see the table
// above).
TEST(Span, EveryFileOfARecorderFollowingTheClockOpensExactly) {
    constexpr int64_t kPoints[] = {-7200, -3600, -1800, 0, 1800, 7200};
    struct Family {
        const char* model;
        int longestInterval;
    };
    constexpr Family kFamilies[] = {{"RZP4HN", 255}, {kKModel, 3600}};
    constexpr int kIntervals[] = {1, 10, 60, 600, 3600};
    constexpr std::pair<bool, Origin> kKinds[] = {
        {true, Origin::Upload}, {false, Origin::Upload}, {true, Origin::SavedAcquisition}};
    TempFolder dir;
    const std::string path = dir.File("swept.plr");
    int opened = 0;
    for (const char* zone : {zones::kBerlin, zones::kAdelaide, kSantiago}) {
        CZoneScope scope(zone);
        const std::vector<ClockChange> changes = ClockChangesIn2026();
        ASSERT_EQ(changes.size(), 2u) << zone;
        for (const ClockChange& change : changes) {
            for (const Family& family : kFamilies) {
                for (const int interval : kIntervals) {
                    if (interval > family.longestInterval)
                        continue;
                    for (const int64_t from : kPoints) {
                        for (const int64_t to : kPoints) {
                            if (to <= from)
                                continue;
                            const int64_t last = from + (to - from) / interval * interval;
                            const bool secondPassOnly =
                                change.step < 0 && from >= 0 && last < -change.step;
                            if (secondPassOnly)
                                continue;
                            for (const auto& [full, origin] : kKinds) {
                                const SweptFile f{family.model,
                                                  interval,
                                                  change.at + from,
                                                  static_cast<uint32_t>((to - from) / interval + 1),
                                                  full,
                                                  origin};
                                zones::ConvertADayIn(zones::kMonthsBefore[opened++ % 2]);
                                ExpectOpensExactly(path, f, Describe(zone, f));
                            }
                        }
                    }
                }
            }
        }
    }
}
