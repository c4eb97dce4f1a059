// Header fields are checked before use: a file whose header cannot be true is refused and left
// exactly as it was.
#include <gtest/gtest.h>

#include <functional>

#include "ByteReads.h"
#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// N = 2, L = 2, C = 10, 2 labels; 256-byte family unless the model says 'K'.
Bytes Native(const char* model) {
    // Eight records at 60 seconds run from 08:00 to 08:07, two short of the ten that the capacity
    // holds. The span cases below count on these numbers: adding 3 to the end minute gives 08:10,
    // which is eleven records, one more than fit.
    mkfixture::NativeSpec spec;
    spec.model = model;
    spec.channels = 2;
    spec.capacity = 10;
    spec.records = 8;
    spec.interval = 60;
    const int64_t start = mkfixture::StartOf(spec);
    spec.labels = {{start, "a"}, {start + 60, "b"}};
    return mkfixture::BuildNativeFile(spec);
}

// Places in the 'K' family with N = 2: block 1 at 64, block 3 at 512.
constexpr size_t kKTime = 192 + 2 * 160;

}  // namespace

// The first two cases spoil nothing, as the model handed to the fixture is already wrong. The
// others write to absolute byte offsets, so a change to the fixture's layout, its channel count of
// 2 or its two labels shifts what they hit, and a case could then be refused for another reason
// than its text gives.
TEST(Refusal, ImpossibleHeadersAreRefusedAndLeftUntouched) {
    struct Case {
        const char* why;
        const char* model;
        std::function<void(Bytes&)> spoil;
    };
    // The 256-byte header keeps the start at byte 48 and the end at byte 54, each as year, month,
    // day, hour, minute, second in one byte apiece: b[49] is the start month, b[57] the end hour.
    // In the 'K' family the end has the same order from kKTime + 6.
    const Case cases[] = {
        {"model begins with R but not RZ", "RXP4HN", [](Bytes&) {}},
        {"'K' model begins with R but not RZ", "RXK4JN7", [](Bytes&) {}},
        {"record-size marker not 160", "RZP4HN", [](Bytes& b) { b[99] = 161; }},
        {"interval 0", "RZP4HN", [](Bytes& b) { b[61] = 0; }},
        {"'K' interval 0", "RZK4JN7", [](Bytes& b) { b[98] = b[99] = 0; }},
        {"channel count above 64", "RZP4HN", [](Bytes& b) { b[62] = 65; }},
        {"'K' channel count above 64", "RZK4JN7", [](Bytes& b) { b[96] = 200; }},
        {"end before start", "RZP4HN", [](Bytes& b) { b[54] -= 1; }},
        {"'K' end before start", "RZK4JN7", [](Bytes& b) { b[kKTime + 6 + 2] -= 1; }},
        {"start record no date (month 13)", "RZP4HN", [](Bytes& b) { b[49] = 13; }},
        {"end record no time (hour 24)", "RZP4HN", [](Bytes& b) { b[57] = 24; }},
        {"shorter than header and channel records", "RZP4HN",
         [](Bytes& b) { b.resize(256 + 2 * 160 - 1); }},
        {"'K' shorter than its blocks", "RZK4JN7", [](Bytes& b) { b.resize(600); }},
        {"label area beyond the file", "RZP4HN", [](Bytes& b) { b[64] = 3; }},
        {"'K' label area beyond the file", "RZK4JN7", [](Bytes& b) { b[102] = 3; }},
        {"values beyond the file", "RZP4HN", [](Bytes& b) { b[94] = 200; }},
        {"'K' values beyond the file", "RZK4JN7", [](Bytes& b) { b[kKTime + 23] = 1; }},
        {"bytes per value 0", "RZP4HN", [](Bytes& b) { b[98] = 0; }},
        {"'K' bytes per value 3", "RZK4JN7", [](Bytes& b) { b[kKTime + 24] = 3; }},
        {"span of ten years over a capacity of ten", "RZP4HN", [](Bytes& b) { b[54] += 10; }},
        {"'K' span of ten years over a capacity of ten", "RZK4JN7",
         [](Bytes& b) { b[kKTime + 6] += 10; }},
        {"span one record beyond the capacity's, no clock change: 08:00 to 08:10", "RZP4HN",
         [](Bytes& b) { b[58] += 3; }},
        {"'K' span one record beyond the capacity's, no clock change", "RZK4JN7",
         [](Bytes& b) { b[kKTime + 6 + 4] += 3; }},
        {"span an hour and a second beyond the capacity's: 08:00:00 to 09:09:01", "RZP4HN",
         [](Bytes& b) {
             // The end moves from 08:07:00 to 09:09:01. Ten records reach 08:09:00, so even after
             // allowing a full hour for a clock change one second is left over.
             b[57] += 1;
             b[58] += 2;
             b[59] += 1;
         }},
        {"empty file", "RZP4HN", [](Bytes& b) { b.clear(); }},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        Bytes bytes = Native(c.model);
        c.spoil(bytes);
        const std::string path = dir.File("refused.plr");
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        {
            // The object has its own block so that it is destroyed before the bytes are compared;
            // a write made while closing would then show up too.
            CQFile file;
            EXPECT_FALSE(file.Open(path)) << c.why;
            // After a refusal the object must behave as one without a file, or a later header
            // write could still reach the file it turned down.
            EXPECT_EQ(file.GetRecordCount(), -1) << c.why;
            float value;
            EXPECT_FALSE(file.GetValue(0, file.GetStartTime(), &value, nullptr)) << c.why;
            EXPECT_FALSE(file.WriteHeader()) << c.why;
        }
        EXPECT_EQ(ReadBytes(path), bytes) << c.why;
    }
}

TEST(Refusal, ReportFilesAreCheckedToo) {
    struct Case {
        const char* why;
        std::function<void(Bytes&)> spoil;
    };
    // With two channels the time block of a report starts at 128 + 2 * 64 = 256. Cutting to 200
    // bytes therefore removes it whole, and byte 256 + 6 is the year of the end.
    const Case cases[] = {
        {"model begins with R but not RZ", [](Bytes& b) { b[1] = 'X'; }},
        {"channel count above 64", [](Bytes& b) { b[96] = 65; }},
        {"time block missing", [](Bytes& b) { b.resize(200); }},
        {"end before start", [](Bytes& b) { b[256 + 6] -= 1; }},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        Bytes bytes = mkfixture::BuildReportFile({});
        c.spoil(bytes);
        const std::string path = dir.File("refused.arf");
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        {
            CQFile file;
            EXPECT_FALSE(file.Open(path)) << c.why;
        }
        EXPECT_EQ(ReadBytes(path), bytes) << c.why;
    }
}

TEST(Refusal, MissingFileAndEmptyPath) {
    TempFolder dir;
    CQFile file;
    // Neither failure may leave anything behind: the last check catches an Open that creates the
    // file it was asked to find.
    EXPECT_FALSE(file.Open(""));
    EXPECT_FALSE(file.Open(dir.File("none.plr")));
    EXPECT_FALSE(Exists(dir.File("none.plr")));
}
