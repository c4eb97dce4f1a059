// Acquire into the temporary file, save, reopen: every value comes back; failed saves leave
// nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "ByteReads.h"
#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "ZoneScope.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/ProgramSettings.h"

namespace {

// Three channels of 40 records with 2-byte values make 3 * 40 * 2 = 240 bytes of samples, a number
// the expected file sizes below build on.
constexpr int kChannels = 3;
constexpr int kRecords = 40;

class Acquisition : public ::testing::Test {
  protected:
    // The temporary file is made in the program folder, so pointing that at m_dir keeps temp.tmp
    // inside the folder the tests look through.
    void SetUp() override { SetProgramFolder(m_dir.Path()); }
    // The setting outlives the fixture, so it is reset before m_dir goes away.
    void TearDown() override { SetProgramFolder({}); }

    // Fills the header fields, then follows the order of an acquisition: temporary file, header,
    // and for each record its sample before the time stamps. With records at 0 the loop is skipped
    // and no time is set, so the caller has to set both.
    void Acquire(const char* model, int records = kRecords) {
        std::strcpy(m_file.m_szModel, model);
        std::strcpy(m_file.m_szDevice, "Line 4");
        m_file.m_nChannels = kChannels;
        m_file.m_nValueSize = 2;
        // Room for 100 records although at most 40 are written, so the tests can see a save cut
        // the capacity down to what was recorded.
        m_file.m_nCapacity = 100;
        m_file.m_nInterval = 2;
        for (int ch = 0; ch < kChannels; ++ch) {
            // m_file is used again for the next model, so each channel starts from an empty entry.
            m_file.m_Chnl[ch] = {};
            m_file.m_Chnl[ch].bfSetting[kRangeLow] = mkfixture::Packed(-100, 1);
            m_file.m_Chnl[ch].bfSetting[kRangeHigh] = mkfixture::Packed(4000, 0);
            m_file.m_Chnl[ch].nState = kChannelShown;
        }
        ASSERT_TRUE(m_file.CreateTempFile());
        ASSERT_TRUE(m_file.WriteHeader());
        for (int r = 0; r < records; ++r) {
            uint8_t sample[2 * kChannels];
            for (int ch = 0; ch < kChannels; ++ch) {
                // All 120 raw values differ, so a swapped record or channel shows up. Record 39 of
                // channel 2 gives 62439 + 40022 = 102461, which the mask brings to 36925.
                const uint32_t raw = (r * 1601u + ch * 20011u) & 0xFFFF;
                // Low byte first: 36925 is 0x903D and is stored as 3D 90.
                sample[2 * ch] = static_cast<uint8_t>(raw);
                sample[2 * ch + 1] = static_cast<uint8_t>(raw >> 8);
            }
            m_file.WriteSample(sample, r);
            if (r == 0)
                m_file.SetStartTime(mkfixture::LocalTime(2021, 10, 31, 1, 30, 0));
            // The argument is 0 for each record, yet the tests expect an end 78 s after the start,
            // in step with the records written.
            m_file.SetEndTime(0);
        }
    }

    // Collects value and percent, record by record and channel by channel, into 40 * 3 * 2 = 240
    // floats, so that two files compare with one ==. The step of 2 is the interval Acquire sets.
    // EXPECT is used because a gtest ASSERT needs a function returning void.
    std::vector<float> AllValues(const CQFile& file) const {
        std::vector<float> values;
        for (int r = 0; r < kRecords; ++r) {
            for (int ch = 0; ch < kChannels; ++ch) {
                float value = 0;
                float percent = 0;
                EXPECT_TRUE(file.GetValue(ch, file.GetStartTime() + 2 * r, &value, &percent));
                values.push_back(value);
                values.push_back(percent);
            }
        }
        return values;
    }

    TempFolder m_dir;
    // Declared after m_dir and so destroyed first, while the folder still exists.
    CQFile m_file;
};

}  // namespace

TEST_F(Acquisition, SavedFileHoldsEveryValue) {
    for (const char* model : {"RZP4HN", "RZK4JN7", "RZK9HN3"}) {
        Acquire(model);
        // Read before the save, so the reopened file is compared with the acquisition itself.
        const std::vector<float> acquired = AllValues(m_file);
        const std::string path = m_dir.File(std::string(model) + ".plr");
        ASSERT_TRUE(m_file.SaveAs(path));
        m_file.Close();
        EXPECT_FALSE(Exists(m_dir.File("temp.tmp"))) << "Close deletes the temporary file";
        // That is 256 + 480 + 240 = 976 bytes: the 60 unused records of the capacity take no room.
        EXPECT_EQ(SizeOf(path), 256u + 160 * kChannels + 2u * kChannels * kRecords) << model;

        CQFile saved;
        ASSERT_TRUE(saved.Open(path)) << model;
        EXPECT_EQ(saved.GetRecordCount(), kRecords);
        EXPECT_EQ(saved.m_nCapacity, uint32_t{kRecords});
        EXPECT_EQ(saved.m_nRingStart, 0u);
        EXPECT_EQ(saved.GetDeviceName(), "Line 4");
        // 40 records have 39 steps of 2 s between them, 78 s in all.
        EXPECT_EQ(saved.GetEndTime() - saved.GetStartTime(), 2 * (kRecords - 1));
        EXPECT_EQ(AllValues(saved), acquired) << model;
    }
}

// A saved file that claimed labels it does not carry would be refused when opened.
TEST_F(Acquisition, LabelsAddedWhileAcquiringAreSavedWithTheFile) {
    for (const char* model : {"RZP4HN", "RZK4JN7"}) {
        Acquire(model);
        const int64_t start = m_file.GetStartTime();
        ASSERT_TRUE(m_file.AddLabel(start + 4, "first"));
        // Bytes above 0x7F, placed on the last record, have to come back unchanged.
        ASSERT_TRUE(m_file.AddLabel(m_file.GetEndTime(), "\xBF\xAA\xBB\xFA"));
        const std::string path = m_dir.File(std::string(model) + "-labels.plr");
        ASSERT_TRUE(m_file.SaveAs(path));
        m_file.Close();
        // 3 * (80 + 160) + 1024 = 1744, and two labels of 20 bytes bring the file to 1784.
        const uint64_t labelArea = kChannels * (2u * kRecords + 160) + 1024;
        EXPECT_EQ(SizeOf(path), labelArea + 2 * 20) << model;

        CQFile saved;
        ASSERT_TRUE(saved.Open(path)) << model;
        ASSERT_EQ(saved.GetLabelCount(), 2) << model;
        char text[16];
        EXPECT_EQ(saved.GetLabel(0, text), start + 4);
        EXPECT_STREQ(text, "first");
        EXPECT_EQ(saved.GetLabel(1, text), saved.GetEndTime());
        EXPECT_STREQ(text, "\xBF\xAA\xBB\xFA");
        float value = 0;
        EXPECT_TRUE(saved.GetValue(2, saved.GetEndTime(), &value, nullptr)) << model;
    }
}

// Saved after the set-up and before the first record, as the engine leaves the file: capacity 0
// and both time records at time 0. The file opens with its one record time and no value in it.
TEST_F(Acquisition, ASavedAcquisitionWithoutRecordsOpensWithoutValues) {
    struct Case {
        const char* model;
        const char* zone;
    };
    const Case cases[] = {
        {"RZP4HN", "UTC"},
        {"RZK4JN7", "UTC"},
        {"RZP4HN", zones::kBerlin},
        {"RZK4JN7", zones::kAdelaide},
    };
    for (const Case& c : cases) {
        const std::string why = std::string(c.model) + " in " + c.zone;
        // Set before Acquire and kept to the end of the loop body, so the time records are written
        // and read in the same zone.
        CZoneScope zone(c.zone);
        Acquire(c.model, 0);
        m_file.SetStartTime(0);
        m_file.SetEndTime(0);
        const std::string path = m_dir.File(std::string(c.model) + "-empty.plr");
        ASSERT_TRUE(m_file.SaveAs(path)) << why;
        m_file.Close();
        EXPECT_EQ(SizeOf(path), 256u + 160 * kChannels) << why;

        CQFile saved;
        ASSERT_TRUE(saved.Open(path)) << why;
        EXPECT_EQ(saved.m_nCapacity, 0u) << why;
        // Start and end are equal, and a span of no length still counts as one record time.
        EXPECT_EQ(saved.GetRecordCount(), 1) << why;
        EXPECT_EQ(saved.GetEndTime(), saved.GetStartTime()) << why;
        float value = -1;
        EXPECT_FALSE(saved.GetValue(0, saved.GetStartTime(), &value, nullptr)) << why;
        float percent = -1;
        // 2 is neither answer, so a 0 afterwards must have been written by GetPercents.
        uint8_t readable = 2;
        saved.GetPercents(kChannels - 1, saved.GetStartTime(), 1, &percent, &readable);
        EXPECT_EQ(readable, 0) << why;
    }
}

TEST_F(Acquisition, FailedSaveReportsAndLeavesNoHalfFile) {
    Acquire("RZP4HN");
    EXPECT_FALSE(m_file.SaveAs(m_dir.File("missing/folder/x.plr")));
    const std::string folder = m_dir.File("a-folder.plr");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    EXPECT_FALSE(m_file.SaveAs(folder)) << "the name is taken by a folder";
    // m_file is still open, so temp.tmp may remain beside the folder made above.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "temp.tmp" || name == "a-folder.plr") << "left behind: " << name;
    }
}

// A disk that fills up while saving: the save fails, leaves no half file behind and keeps an
// older file of that name whole.
TEST_F(Acquisition, SaveOntoAFullDiskFailsAndKeepsAnOlderFileWhole) {
    Acquire("RZP4HN");
    const std::string kept = m_dir.File("kept.plr");
    ASSERT_TRUE(m_file.SaveAs(kept));
    const std::vector<uint8_t> saved = ReadBytes(kept);
    {
        // Half of 976 is 488 bytes, which falls before the samples at 256 + 480 = 736. The inner
        // block ends the limit before the files are compared.
        FileSizeLimit full(saved.size() / 2);
        EXPECT_FALSE(m_file.SaveAs(m_dir.File("new.plr")));
        EXPECT_FALSE(m_file.SaveAs(kept));
    }
    EXPECT_EQ(ReadBytes(kept), saved);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "temp.tmp" || name == "kept.plr") << "left behind: " << name;
    }
}

TEST(UploadWriter, WritesChannelBlocksAtTheWritePosition) {
    TempFolder dir;
    const std::string path = dir.File("up.plr");
    CQFile file;
    ASSERT_TRUE(file.Create(path));
    std::strcpy(file.m_szModel, "RZP4HN");
    file.m_nChannels = 2;
    file.m_nValueSize = 2;
    file.m_nCapacity = 6;
    file.m_nInterval = 1;
    file.SetStartTime(mkfixture::LocalTime(2022, 2, 2, 0, 0, 0));
    file.SetEndTime(file.GetStartTime() + 5);
    // Writing starts at position 0, whatever span the two times above describe.
    file.m_nRecords = 0;
    ASSERT_TRUE(file.WriteHeaderToFile());
    const uint16_t first[4] = {1, 2, 3, 4};
    const uint16_t second[4] = {11, 12, 13, 14};
    EXPECT_FALSE(file.WriteRecords(first, 4, 2)) << "no channel 2";
    // Both channels are written at the same position; WriteRecords leaves it alone and
    // AdvanceWritePosition moves it once both are done.
    ASSERT_TRUE(file.WriteRecords(first, 4, 0));
    ASSERT_TRUE(file.WriteRecords(second, 4, 1));
    file.AdvanceWritePosition(4);
    // The values 3 and 4 go to positions 4 and 5, so channel 0 holds 1, 2, 3, 4, 3, 4 and fills
    // its capacity of 6.
    ASSERT_TRUE(file.WriteRecords(first + 2, 2, 0));
    ASSERT_TRUE(file.WriteRecords(second + 2, 2, 1));
    file.AdvanceWritePosition(2);
    EXPECT_EQ(file.GetRecordCount(), 6) << "a position equal to the capacity stays";
    file.AdvanceWritePosition(1);
    EXPECT_EQ(file.GetRecordCount(), 0) << "beyond the capacity it wraps to 0";
    ASSERT_TRUE(file.Commit());
    file.Close();
    const std::vector<uint8_t> b = ReadBytes(path);
    // The samples start at 576. Channel 0 ends with the value at 586, channel 1 starts at 588 and
    // ends with the one at 598.
    const size_t values = 256 + 2 * 160;
    EXPECT_EQ(Read16(b, values + 2 * 5), 4);
    EXPECT_EQ(Read16(b, values + 2 * 6), 11) << "channel 1's block after C values";
    EXPECT_EQ(Read16(b, values + 2 * 11), 14);
    EXPECT_EQ(b.size(), 2u * (2 * 6 + 160) + 1024) << "closed at the label area";
}

TEST(UploadWriter, CreateFailsForAFolderThatDoesNotExist) {
    TempFolder dir;
    CQFile file;
    EXPECT_FALSE(file.Create(dir.File("no/such/up.plr")));
    // With no file created, both writes have to report failure.
    EXPECT_FALSE(file.WriteHeaderToFile());
    EXPECT_FALSE(file.WriteRecords("x", 1, 0));
}
