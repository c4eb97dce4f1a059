// Byte places of both header families, the values ring, the temporary file and saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "ByteReads.h"
#include "RunReads.h"
#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/MappedFile.h"
#include "platform/ProgramSettings.h"

using mkfixture::NativeSpec;

namespace {

// The ring is full, so record k lies at position (ringStart + k) mod 1000, and with a one-second
// interval k is also its offset in seconds.
NativeSpec FourChannels(const std::string& model, uint32_t ringStart) {
    NativeSpec spec;
    spec.model = model;
    spec.channels = 4;
    spec.valueSize = 2;
    spec.capacity = 1000;
    spec.records = 1000;
    spec.ringStart = ringStart;
    spec.interval = 1;
    return spec;
}

}  // namespace

// Every value of the file is 0 (range low) except the two bytes at `offset`, which hold full
// scale (range high); the record that reads range high shows where the reader looks.
TEST(Layout, ValueOfRecordLiesWhereTheFormatSays) {
    struct Case {
        const char* why;
        const char* model;
        uint32_t ringStart;  // records
        size_t offset;
        int channel;
        int record;
    };
    // Two layouts are at work. In the 256-byte family each channel has its own block of 2000
    // bytes, so record 5 of channel 2 is at 896 + 2 x 2000 + 5 x 2 = 4906. In the 'K' family a
    // record holds all four channels in 8 bytes, so record 3 of channel 1 is at 896 + 3 x 8 + 1 x
    // 2 = 922.
    const Case cases[] = {
        {"256-byte family: values area at 896", "RZP4HN", 0, 896, 0, 0},
        {"256-byte family: channel 2's block at 4896", "RZP4HN", 0, 4896, 2, 0},
        {"256-byte family: record 5 of channel 2", "RZP4HN", 0, 4906, 2, 5},
        {"ring start 10: record 0 is position 10", "RZP4HN", 10, 916, 0, 0},
        {"ring start 10: record C - 10 is position 0", "RZP4HN", 10, 896, 0, 990},
        {"'K' family: values area at 896", "RZK4JN7", 0, 896, 0, 0},
        {"'K' family: record-major, record 3 channel 1", "RZK4JN7", 0, 922, 1, 3},
        {"'K' ring start of one record: index 0 is the second stored", "RZK4JN7", 1, 904, 0, 0},
        {"'K' ring start of one record: last index wraps to the first", "RZK4JN7", 1, 896, 0, 999},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        const NativeSpec spec = FourChannels(c.model, c.ringStart);
        std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
        std::fill(bytes.begin() + 896, bytes.begin() + 896 + 4 * 2 * 1000, 0);
        bytes[c.offset] = bytes[c.offset + 1] = 0xFF;
        const std::string path = dir.File("layout.plr");
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        CQFile file;
        ASSERT_TRUE(file.Open(path)) << c.why;
        const int64_t t = file.GetStartTime() + c.record;
        float value = 0;
        ASSERT_TRUE(file.GetValue(c.channel, t, &value, nullptr)) << c.why;
        EXPECT_EQ(value, file.GetRangeHigh(c.channel)) << c.why;
        // A neighbouring record must read range low; otherwise a reader that returned full scale
        // everywhere would pass. Record 0 has no predecessor, so its successor is used.
        const int64_t other = c.record == 0 ? t + 1 : t - 1;
        ASSERT_TRUE(file.GetValue(c.channel, other, &value, nullptr));
        EXPECT_EQ(value, file.GetRangeLow(c.channel)) << c.why;
    }
}

// Curves read a run of samples at once: the run gives exactly what reading its samples one by
// one gives, across the ring's wrap, both layouts, one-byte values, marks of missing values, a
// logarithmic channel and times before, after and between the file's samples.
TEST(Layout, RunOfPercentsEqualsValueByValueReads) {
    struct Case {
        const char* why;
        const char* model;
        uint32_t ringStart;
        uint8_t valueSize;
    };
    const Case cases[] = {
        {"256-byte family, ring wrapped", "RZP4HN", 613, 2},
        {"'K' family, ring wrapped", "RZK4JN7", 1, 2},
        {"one-byte values", "RZP4HN", 500, 1},
        {"four-channel model with marks", "RZK77U3", 0, 2},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        NativeSpec spec = FourChannels(c.model, c.ringStart);
        spec.valueSize = c.valueSize;
        // With ten seconds between samples, a run starting 25 seconds early asks for times before
        // the file and between its samples.
        spec.interval = 10;
        spec.channel = {mkfixture::DefaultChannel(0), mkfixture::DefaultChannel(1)};
        spec.channel[1].type = kSignalLog1;
        std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(spec);
        if (std::string(c.model) == "RZK77U3")
            for (size_t record : {3, 4, 998})  // channel 0's "no value" marks
                bytes[896 + record * 4 * 2] = bytes[896 + record * 4 * 2 + 1] = 0x80;
        const std::string path = dir.File("run.plr");
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        CQFile file;
        ASSERT_TRUE(file.Open(path)) << c.why;
        // Channel 0 is linear, 1 logarithmic, and 4 lies past the last channel, where the run and
        // the single reads must still agree.
        for (int ch : {0, 1, 3, 4})
            ExpectRunEqualsValueReads(file, ch, file.GetStartTime() - 25, 1010, c.why);
        ExpectRunEqualsValueReads(file, 0, file.GetStartTime() + 990, 5, c.why);
        ExpectRunEqualsValueReads(file, 0, file.GetEndTime() + 1, 3, c.why);
    }
}

// A file cut short by another program while it is shown: the run gives the samples still in
// the file and none beyond, never a fault.
TEST(Layout, RunOfPercentsStopsWhereAFileWasCut) {
    NativeSpec spec = FourChannels("RZP4HN", 0);
    spec.capacity = spec.records = 20000;
    TempFolder dir;
    const std::string path = dir.File("cut.plr");
    ASSERT_TRUE(mkfixture::WriteBytes(path, mkfixture::BuildNativeFile(spec)));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    // The cut leaves 7000 two-byte values of channel 0. Channel 1's block would start at 896 +
    // 40000, so nothing of it remains.
    ASSERT_EQ(truncate(path.c_str(), 896 + 2 * 7000), 0);
    // The mapping looks at the file's length again only after this interval, so the wait makes the
    // next read notice the cut. Touching mapped pages that lie wholly beyond the end of a file
    // raises SIGBUS.
    std::this_thread::sleep_for(MappedFile::kSizeRecheckInterval + std::chrono::milliseconds(5));
    std::vector<float> percents(20000);
    std::vector<uint8_t> readable(20000);
    file.GetPercents(0, file.GetStartTime(), 20000, percents.data(), readable.data());
    EXPECT_EQ(std::count(readable.begin(), readable.end(), 1), 7000);
    EXPECT_TRUE(
        std::all_of(readable.begin(), readable.begin() + 7000, [](uint8_t r) { return r; }));
    ExpectRunEqualsValueReads(file, 0, file.GetStartTime(), 20000, "cut at record 7000");
    ExpectRunEqualsValueReads(file, 1, file.GetStartTime(), 20000, "a channel wholly cut off");
}

TEST(Layout, KFamilyBlocksLieAroundTheChannelRecords) {
    TempFolder dir;
    const std::string path = dir.File("upload.plr");
    CQFile file;
    ASSERT_TRUE(file.Create(path));
    std::strcpy(file.m_szModel, "RZK4JN7");
    std::strcpy(file.m_szDevice, "Boiler");
    file.m_nChannels = 4;
    file.m_nInterval = 300;
    file.m_nValueSize = 2;
    file.m_nCapacity = 1000;
    // A label count is set but no label is written, so the expected size shows that the file is
    // still extended to hold seven 20-byte entries.
    file.m_nLabels = 7;
    file.m_nXMode = 1;
    file.m_nRingCount = 10;
    for (int i = 0; i < 4; ++i)
        file.m_Chnl[i].szName[0] = static_cast<char>('A' + i);
    // The start is built from local calendar fields because the header stores those fields, not a
    // count of seconds.
    file.SetStartTime(mkfixture::LocalTime(2014, 3, 4, 5, 6, 7));
    ASSERT_TRUE(file.WriteHeaderToFile());
    const uint8_t record[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(file.WriteRecords(record, sizeof record, 2));
    // The bytes are read back while the object is still open, so the file has to be committed
    // first.
    ASSERT_TRUE(file.Commit());
    const std::vector<uint8_t> b = ReadBytes(path);
    ASSERT_EQ(b.size(), 4u * (2 * 1000 + 160) + 1024 + 7 * 20) << "ends after its labels";
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[64]), "Boiler") << "block 1 at 64";
    EXPECT_EQ(b[96], 4);
    EXPECT_EQ(Read16(b, 98), 300);
    EXPECT_EQ(b[102], 7) << "label count at byte 102";
    EXPECT_EQ(b[128], 'A') << "channel records from 128";
    EXPECT_EQ(b[128 + 3 * 160], 'D');
    EXPECT_EQ(b[768], 1) << "block 2 at 768 begins with the X mode";
    EXPECT_EQ(b[768 + 23], 10);
    const uint8_t year2014[6] = {14, 3, 4, 5, 6, 7};
    EXPECT_EQ(std::memcmp(&b[832], year2014, 6), 0) << "block 3 at 832, year 2014 as 14";
    EXPECT_EQ(Read32(b, 832 + 20), 1000u);
    EXPECT_EQ(b[896 + 16], 1) << "record index 2 at 896 + 2 x 8";
}

// WriteHeader of an opened file sets the bytes its fields name and no other, and keeps the
// stored round-chart ring count (every opened file is drawn with 10 rings) until one is set.
TEST(Layout, WriteHeaderKeepsUnnamedBytesAndTheStoredRingCount) {
    struct Case {
        const char* why;
        const char* model;
        size_t ringCount;
        std::vector<size_t> unnamed;
    };
    // Block 2 follows the channel records: 128 + 4 x 160 = 768. The ring count is its byte 23.
    const size_t block2 = 128 + 4 * 160;  // 'K' family with four channels
    const Case cases[] = {
        {"256-byte family", "RZP4HN", 102, {136, 200, 255, 256 + 150, 256 + 3 * 160 + 159}},
        {"'K' family, extended records",
         "RZK4JN7",
         block2 + 23,
         {20, 64 + 50, 128 + 150, 128 + 3 * 160 + 159, block2 + 60, block2 + 64 + 40}},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = dir.File("kept.plr");
        std::vector<uint8_t> bytes = mkfixture::BuildNativeFile(FourChannels(c.model, 0));
        bytes[c.ringCount] = 7;
        // The marker 0xA5 goes into bytes that no field owns, so a writer that rebuilt the header
        // from zeros would be caught.
        for (size_t at : c.unnamed)
            bytes[at] = 0xA5;
        ASSERT_TRUE(mkfixture::WriteBytes(path, bytes));
        // The temporary object opens and closes the file within this statement. Taking the
        // reference bytes afterwards keeps that change of length out of the comparison.
        ASSERT_TRUE(CQFile().Open(path));  // closing sets the file's length once
        const std::vector<uint8_t> before = ReadBytes(path);
        ASSERT_EQ(before[c.ringCount], 7);
        const auto rewrite = [&path](std::optional<uint8_t> rings) {
            CQFile file;
            ASSERT_TRUE(file.Open(path));
            EXPECT_EQ(file.m_nRingCount, 10) << "drawn with 10 rings whatever it stores";
            if (rings)
                file.SetRingCount(*rings);
            ASSERT_TRUE(file.WriteHeader());
        };
        rewrite(std::nullopt);
        EXPECT_EQ(ReadBytes(path), before);
        rewrite(12);
        EXPECT_EQ(ReadBytes(path)[c.ringCount], 12);
        // The file holds 12 at this point, while a freshly opened object already has 10 in memory.
        // The writer therefore cannot decide by comparing with the default; it has to know that a
        // count was set.
        rewrite(10);
        EXPECT_EQ(ReadBytes(path)[c.ringCount], 10) << "a ring count of 10 set is written";
    }
}

TEST(Layout, TwoHundredFiftySixByteHeaderFields) {
    TempFolder dir;
    const std::string path = dir.File("p.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, FourChannels("RZP4HN", 0)));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    // 200 still fits the one byte checked at offset 61 below.
    file.m_nInterval = 200;
    file.m_fYHigh = 250.5f;
    file.m_Chnl[3].nState = kChannelOff;
    ASSERT_TRUE(file.WriteHeader());
    file.Close();
    const std::vector<uint8_t> b = ReadBytes(path);
    EXPECT_EQ(b[61], 200);
    EXPECT_EQ(b[62], 4);
    EXPECT_EQ(Read32(b, 94), 1000u);
    EXPECT_EQ(b[98], 2);
    // The two bytes at 99 hold the size of a channel record.
    EXPECT_EQ(Read16(b, 99), 160);
    EXPECT_EQ(b[102], 10) << "ring count";
    // Channel records start at 256 with a stride of 160, and the normal form keeps the state at
    // byte 101, against 104 in the extended form.
    EXPECT_EQ(b[256 + 3 * 160 + 101], kChannelOff) << "normal-form state of channel 3";
    CQFile again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.m_fYHigh, 250.5f);
    EXPECT_EQ(again.GetInterval(), 200);
}

TEST(Layout, ParserAndWritersAgreeOnTheRecordFormOfEachModel) {
    struct Case {
        const char* model;
        bool extended;
    };
    const Case cases[] = {
        {"RZK9HN3", false}, {"RZK77U3", false}, {"RZK4HN3", false},
        {"RZK89J3", true},  {"RZK4JN7", true},  {"RZK9JJ3", true},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        NativeSpec spec = FourChannels(c.model, 0);
        spec.channel.push_back(mkfixture::DefaultChannel(0));
        // A total above 32 bits tells the forms apart: the extended one returns it whole, the
        // normal one only the low half, 17.
        spec.channel[0].total = (int64_t{3} << 32) + 17;
        const std::string path = dir.File("form.plr");
        ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));
        ASSERT_EQ(mkfixture::UsesExtendedRecords(spec), c.extended) << c.model;
        CQFile file;
        ASSERT_TRUE(file.Open(path)) << c.model;
        EXPECT_EQ(file.GetChannelTotal(0), c.extended ? spec.channel[0].total : 17) << c.model;
        EXPECT_EQ(file.m_Chnl[0].clrChnl, spec.channel[0].colour) << c.model;
        const std::vector<uint8_t> before = ReadBytes(path);
        ASSERT_TRUE(file.WriteHeader());
        file.Close();
        std::vector<uint8_t> after = ReadBytes(path);
        // Closing may change the file's length, so the size is evened out before the first 896
        // bytes, which hold the header and channel records, are compared.
        after.resize(before.size());
        EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 896),
                  std::vector<uint8_t>(before.begin(), before.begin() + 896))
            << c.model << ": the writer stores the form the reader took";
    }
}

TEST(Layout, TemporaryFileIsMappedAtExactlyHeaderRecordsAndValues) {
    TempFolder dir;
    SetProgramFolder(dir.Path());
    CQFile file;
    std::strcpy(file.m_szModel, "RZP4HN");
    file.m_nChannels = 8;
    file.m_nValueSize = 2;
    file.m_nCapacity = 262144;
    ASSERT_TRUE(file.CreateTempFile());
    // Eight channels of 524288 value bytes and a 160-byte record each, plus the 256-byte header,
    // make 4195840 bytes.
    EXPECT_EQ(SizeOf(dir.File("temp.tmp")), 8u * (262144 * 2 + 160) + 256);
    struct stat info {};
    ASSERT_EQ(stat(dir.File("temp.tmp").c_str(), &info), 0);
    // st_blocks counts units of 512 bytes actually allocated; a file merely extended to its length
    // would be sparse and report far less.
    EXPECT_GE(static_cast<uint64_t>(info.st_blocks) * 512, 8u * (262144 * 2 + 160) + 256)
        << "the disk space is taken at creation, not at the first write of each page";
    EXPECT_EQ(file.GetCapacity(), 262144u);
    file.Close();
    EXPECT_FALSE(Exists(dir.File("temp.tmp")));
    SetProgramFolder({});
}

TEST(Layout, SaveAsWritesHeaderRecordsAndTheRecordedValuesOnly) {
    TempFolder dir;
    SetProgramFolder(dir.Path());
    CQFile file;
    std::strcpy(file.m_szModel, "RZK9HN3");
    file.m_nChannels = 8;
    file.m_nValueSize = 2;
    file.m_nCapacity = 500;
    file.m_nInterval = 2;
    ASSERT_TRUE(file.CreateTempFile());
    uint8_t sample[16] = {};
    for (int i = 0; i < 10; ++i) {
        sample[0] = static_cast<uint8_t>(i);
        file.WriteSample(sample, i);
        // The start is set once, after the first sample, and the end is renewed after each one, so
        // saving halfway sees a consistent span.
        if (i == 0)
            file.SetStartTime(mkfixture::LocalTime(2020, 6, 1, 0, 0, 0));
        file.SetEndTime(0);
        if (i == 4) {
            ASSERT_TRUE(file.SaveAs(dir.File("five.plr")));
        }
    }
    // Header 256, eight records of 160 = 1280, and five samples of 16 bytes = 80. The unused
    // remainder of the 500-record capacity is not saved.
    EXPECT_EQ(SizeOf(dir.File("five.plr")), 256u + 1280 + 80);
    // Ten records have nine gaps of two seconds between them, so the last one is at start + 18.
    EXPECT_EQ(file.GetEndTime(), file.GetStartTime() + 18) << "10 records at interval 2";
    file.SetEndTime(12345);
    EXPECT_EQ(file.GetEndTime(), file.GetStartTime() + 18) << "whatever the argument";
    // SaveAs shrinks the capacity while it writes, so it must be put back or the recording could
    // not go on; the five samples after the save depend on it.
    EXPECT_EQ(file.m_nCapacity, 500u) << "capacity restored after saving";
    SetProgramFolder({});
}

TEST(Layout, TemporaryFileFailuresLeaveNothingOpen) {
    TempFolder dir;
    CQFile file;
    std::strcpy(file.m_szModel, "RZP4HN");
    file.m_nChannels = 2;
    file.m_nValueSize = 2;
    file.m_nCapacity = 10;
    SetProgramFolder(dir.File("missing"));
    EXPECT_FALSE(file.CreateTempFile()) << "the program folder does not exist";
    // With nothing open after the failure, a header write has to report false rather than use a
    // leftover handle.
    EXPECT_FALSE(file.WriteHeader());
    SetProgramFolder(dir.Path());
    file.m_nChannels = 0;
    EXPECT_FALSE(file.CreateTempFile()) << "no channels: no record size to divide by";
    // A failed creation also clears the capacity of 10 set above, so a caller that wants to retry
    // has to set it again.
    EXPECT_EQ(file.GetCapacity(), 0u);
    EXPECT_FALSE(Exists(dir.File("temp.tmp")));
    SetProgramFolder({});
}
