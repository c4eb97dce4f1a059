/*
 * Checks adding, renaming, deleting and storing labels, which follow the recorded values as
 * 20-byte entries, and opens a larger sample file end to end. The tests build a file from a spec
 * or record a temporary one, change labels through CQFile, and compare both the reported labels
 * and the file's length. Length matters because a deletion leaves the file long until it is
 * closed, which is why the checks fall on either side of the object's scope.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ByteReads.h"
#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "platform/ProgramSettings.h"

namespace {

mkfixture::NativeSpec Spec(const char* model) {
    mkfixture::NativeSpec spec;
    spec.model = model;
    spec.channels = 4;
    spec.valueSize = 2;
    spec.capacity = 1000;
    spec.records = 1000;
    spec.interval = 1;
    return spec;
}

// The buffer is expected to be filled even for an index past the last label, where the text is
// empty. The length is bounded at 16 so that a text without a terminator cannot be read past its
// end.
std::string Text(const CQFile& file, int k, int64_t* time = nullptr) {
    char text[16];
    const int64_t t = file.GetLabel(k, text);
    if (time)
        *time = t;
    return std::string(text, strnlen(text, 16));
}

}  // namespace

TEST(Labels, AddRenameDeleteReopenAndCloseAtTheLabelAreaEnd) {
    // The two models stand for the two header families, which place labels at the same offset for
    // this spec.
    for (const char* model : {"RZP4HN", "RZK4JN7"}) {
        TempFolder dir;
        const std::string path = dir.File("labels.plr");
        ASSERT_TRUE(mkfixture::WriteNativeFile(path, Spec(model)));
        // Four channels of 1000 two-byte values and a 160-byte record each, plus 1024, make 9664
        // bytes. Three labels bring the file to 9724.
        const uint64_t labelArea = 4 * (2 * 1000 + 160) + 1024;
        int64_t start = 0;
        {
            CQFile file;
            ASSERT_TRUE(file.Open(path));
            start = file.GetStartTime();
            EXPECT_FALSE(file.AddLabel(start - 1, "early")) << model;
            EXPECT_FALSE(file.AddLabel(file.GetEndTime() + 1, "late")) << model;
            ASSERT_TRUE(file.AddLabel(start, "first"));
            ASSERT_TRUE(file.AddLabel(start + 10, "ABCDEFGHIJKLMN\xCE\xC2"));
            ASSERT_TRUE(file.AddLabel(file.GetEndTime(), "third"));
            EXPECT_EQ(SizeOf(path), labelArea + 3 * 20) << model;
            EXPECT_EQ(Text(file, 1), "ABCDEFGHIJKLMN") << "half a character is dropped";
            ASSERT_TRUE(file.RenameLabel(2, "\xBF\xAA\xBB\xFA"));
            ASSERT_TRUE(file.DeleteLabel(0));
            // Deleting label 0 moved the others down, leaving indexes 0 and 1, so 2 no longer
            // exists.
            EXPECT_FALSE(file.DeleteLabel(2));
            EXPECT_EQ(file.GetLabelCount(), 2);
            EXPECT_EQ(SizeOf(path), labelArea + 3 * 20) << "length kept until Close";
        }
        EXPECT_EQ(SizeOf(path), labelArea + 2 * 20) << model << ": cut after the last label";
        CQFile again;
        ASSERT_TRUE(again.Open(path));
        ASSERT_EQ(again.GetLabelCount(), 2);
        int64_t t = 0;
        EXPECT_EQ(Text(again, 0, &t), "ABCDEFGHIJKLMN");
        EXPECT_EQ(t, start + 10);
        EXPECT_EQ(Text(again, 1, &t), "\xBF\xAA\xBB\xFA");
        // The rename of the third label changed only its text; its time is still the end of the
        // file.
        EXPECT_EQ(t, again.GetEndTime());
        EXPECT_EQ(Text(again, 2), "") << "beyond the label count";
    }
}

TEST(Labels, TheOneByteLabelCountIsNeverExceeded) {
    TempFolder dir;
    mkfixture::NativeSpec spec = Spec("RZP4HN");
    spec.records = spec.capacity = 10;
    const int64_t start = mkfixture::StartOf(spec);
    // 255 is the most a one-byte count can hold; one more would wrap it to 0 and lose every label
    // on the next open.
    for (int k = 0; k < 255; ++k)
        spec.labels.push_back({start, "x"});
    const std::string path = dir.File("full.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, spec));
    const uint64_t size = SizeOf(path);
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.GetLabelCount(), 255);
    EXPECT_FALSE(file.AddLabel(start, "one more"));
    EXPECT_EQ(file.GetLabelCount(), 255);
    EXPECT_EQ(SizeOf(path), size);
}

TEST(Labels, TemporaryFileTakesLabelsBeyondItsMapping) {
    TempFolder dir;
    SetProgramFolder(dir.Path());
    CQFile file;
    std::strcpy(file.m_szModel, "RZP4HN");
    file.m_nChannels = 2;
    file.m_nValueSize = 2;
    file.m_nCapacity = 50;
    file.m_nInterval = 5;
    ASSERT_TRUE(file.CreateTempFile());
    // One sample holds two bytes for each of the two channels, channel 0 first.
    const uint8_t sample[4] = {1, 2, 3, 4};
    file.WriteSample(sample, 0);
    file.WriteSample(sample, 1);
    file.SetStartTime(1'700'000'000);
    file.SetEndTime(0);
    // Two records five seconds apart end at start + 5, so this label sits on the last valid time.
    // Its bytes go past the mapped values, and the GetValue call below checks that the mapping
    // survived.
    ASSERT_TRUE(file.AddLabel(1'700'000'005, "mark"));
    EXPECT_EQ(Text(file, 0), "mark");
    float value = 0;
    EXPECT_TRUE(file.GetValue(1, 1'700'000'005, &value, nullptr)) << "values still mapped";
    SetProgramFolder({});
}

TEST(SampleFile, TheDemonstrationFileOpensWithItsChannelsAndLabels) {
    TempFolder dir;
    const std::string path = dir.File("sample.plr");
    ASSERT_TRUE(mkfixture::WriteNativeFile(path, mkfixture::SampleSpec()));
    CQFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.GetChannelCount(), 8);
    EXPECT_EQ(file.GetRecordCount(), 2880);
    EXPECT_EQ(file.GetLabelCount(), 3);
    EXPECT_EQ(file.GetChannelName(0),
              "\xCE\xC2\xB6\xC8"
              "1");
    EXPECT_EQ(file.GetUnitText(0), "\xA1\xE6");
    EXPECT_FLOAT_EQ(file.GetRangeLow(0), -20.0f);
    EXPECT_FLOAT_EQ(file.GetRangeHigh(0), 150.0f);
    for (int ch = 0; ch < 8; ++ch) {
        float value = 0;
        // Reading the last record of each channel reaches the far end of the stored values; a
        // wrong layout or capacity would tend to fail here.
        ASSERT_TRUE(file.GetValue(ch, file.GetEndTime(), &value, nullptr));
        EXPECT_GE(value, file.GetRangeLow(ch));
        EXPECT_LE(value, file.GetRangeHigh(ch));
    }
}
