// [SterParam] of "Config.ini": defaults, write order and format, values read whole.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "reports/SterConfig.h"

namespace {

// The file exists and has another section, so the defaults stand in for the missing keys, not for
// a missing file.
TEST(SterConfig, MissingSectionGivesTheDefaults) {
    TempFolder folder;
    WriteText(folder.File("Config.ini"), "[LanguageSetting]\nLanguage=1\n");
    const SterParams p = ReadSterParams(folder.File("Config.ini"));
    EXPECT_EQ(p.channel, 0);
    EXPECT_EQ(p.td, 0.0f);
    EXPECT_EQ(p.z, 1.0f);
    EXPECT_EQ(p.trip, 0.0f);
    EXPECT_EQ(p.low, 0.0f);
    EXPECT_EQ(p.high, 30.0f);
}

TEST(SterConfig, WritesTheKeysInOrderWithTwoDecimalsIntoAMissingFile) {
    TempFolder folder;
    const std::string ini = folder.File("Config.ini");
    SterParams p;
    p.channel = 2;
    p.td = 121;
    p.z = 10;
    p.trip = 100.5f;
    // As text this is the 8 characters "-1234.56"; a buffer of 8 bytes would lose the last digit
    // to the terminator.
    p.low = -1234.56f;
    p.high = 60;
    ASSERT_TRUE(WriteSterParams(p, ini));
    // The whole file is compared, so key order, the two decimals and the line ends all count.
    EXPECT_EQ(ReadText(ini),
              "[SterParam]\nTChnl=2\nfTd=121.00\nfZ=10.00\nfTrip=100.50\nfLL=-1234.56\n"
              "fHH=60.00\n");
    const SterParams back = ReadSterParams(ini);
    EXPECT_EQ(back.channel, 2);
    EXPECT_FLOAT_EQ(back.td, 121.0f);
    EXPECT_FLOAT_EQ(back.trip, 100.5f);
    EXPECT_FLOAT_EQ(back.low, -1234.56f);  // read whole, not through 8 bytes
}

TEST(SterConfig, LongStoredValuesAreReadWhole) {
    TempFolder folder;
    // Cut to 7 characters, fHH would read as 1234567, far outside the few float steps
    // EXPECT_FLOAT_EQ allows.
    WriteText(folder.File("Config.ini"), "[SterParam]\nfTd=121.123456789\nfHH=123456789\n");
    const SterParams p = ReadSterParams(folder.File("Config.ini"));
    EXPECT_FLOAT_EQ(p.td, 121.123456789f);
    EXPECT_FLOAT_EQ(p.high, 123456789.0f);
}

}  // namespace
