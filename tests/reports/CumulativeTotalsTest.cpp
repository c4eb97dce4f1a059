// Total texts, listed channels and the clipboard text of the cumulative totals dialog.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "datafile/CQFile.h"
#include "mkfixture/Fixture.h"
#include "reports/CumulativeTotals.h"

namespace {

struct TotalCase {
    const char* name;
    const char* model;
    bool extended;
    int64_t total;
    const char* text;
};

// The seventh model character '3' gives tenths, but RZK77U3 and the extended RZK89J3 also have it
// and expect no decimals and two, so neither may fall into that rule. 9007199254740993 is 2^53 +
// 1, which a double cannot hold, and INT64_MIN has no positive counterpart in int64_t.
const TotalCase kTotalCases[] = {
    {"OutsideKFamilyWholeAbove32Bits", "RZP4HN", false, 3000000000LL, "3000000000"},
    {"K77U3WholeThoughK", "RZK77U3", false, 12345, "12345"},
    {"KSeventhThreeTenths", "RZK9HN3", false, 12345, "1234.5"},
    {"KSeventhNotThreeHundredths", "RZK4HN7", false, 12345, "123.45"},
    {"ExtendedModelHundredths", "RZK89J3", true, 12345, "123.45"},
    {"AboveTwoToThe53Exact", "RZK4HN7", false, 9007199254740993LL, "90071992547409.93"},
    {"NegativeTenths", "RZK9HN3", false, -5, "-0.5"},
    {"NegativeHundredths", "RZK4HN7", false, -123456, "-1234.56"},
    {"MostNegativeWhole", "RZP4HN", false, INT64_MIN, "-9223372036854775808"},
    {"MostNegativeHundredths", "RZK4HN7", false, INT64_MIN, "-92233720368547758.08"},
};

TEST(TotalText, FollowsTheModelCode) {
    for (const TotalCase& c : kTotalCases)
        EXPECT_EQ(TotalText(c.model, c.extended, c.total), c.text) << c.name;
}

// More than nine decimals keep their scale and print nine digits, rounded.
TEST(TotalText, ScaledTextPadsTheFractionAndLimitsDecimals) {
    EXPECT_EQ(ScaledText(5, 2), "0.05");
    EXPECT_EQ(ScaledText(-7, 3), "-0.007");
    EXPECT_EQ(ScaledText(1234567890123, 9), "1234.567890123");
    EXPECT_EQ(ScaledText(-11111108, 12), "-0.000011111");
    // 0.999999999995 is cut to nine decimals; the dropped 995 rounds up and the carry runs through
    // into the whole part.
    EXPECT_EQ(ScaledText(999999999995, 12), "1.000000000");
    EXPECT_EQ(ScaledText(99999999995, 10), "10.000000000") << "the carry adds a digit";
    EXPECT_EQ(ScaledText(15, 10), "0.000000002") << "half rounds away from zero";
    // 922337203.6854775808 loses its last digit 8, which rounds the ninth decimal up from 0 to 1.
    EXPECT_EQ(ScaledText(INT64_MIN, 10), "-922337203.685477581");
    // 10 to the 200th does not fit 64 bits, so the scale cannot simply be multiplied out.
    EXPECT_EQ(ScaledText(1, 200), "0.000000000");
    EXPECT_EQ(ScaledText(42, 0), "42");
}

// Channels 1 and 3 of a 'K' file whose seventh model character is '3', channel 2 switched off.
class ListedChannelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mkfixture::NativeSpec spec;
        spec.model = "RZK9HN3";
        spec.channels = 3;
        spec.records = 10;
        for (int i = 0; i < 3; ++i) {
            spec.channel.push_back(mkfixture::DefaultChannel(i));
            spec.channel[i].name = std::string("Flow ") + char('A' + i);
            // Totals 10, 21 and 32: as tenths, channel index 2 reads "3.2".
            spec.channel[i].total = 10 * (i + 1) + i;
        }
        spec.channel[0].state = kChannelHidden;
        spec.channel[1].state = kChannelOff;
        ASSERT_TRUE(mkfixture::WriteNativeFile(m_folder.File("t.plr"), spec));
        ASSERT_TRUE(m_file.Open(m_folder.File("t.plr")));
    }

    // Declared before m_file and so destroyed after it: the file object goes while the folder
    // object still stands.
    TempFolder m_folder;
    CQFile m_file;
};

TEST_F(ListedChannelsTest, HiddenListedSwitchedOffSkipped) {
    EXPECT_EQ(ListedChannels(m_file), (std::vector<int>{0, 2}));
    EXPECT_EQ(ChannelTotalText(m_file, 2), "3.2");
}

TEST_F(ListedChannelsTest, CopyTextEndsEveryLineWithTabCrLf) {
    m_file.SetChannelTotal(2, 1234);
    // The first column is the channel's own number, index + 1, so the skipped channel leaves a gap
    // between 1 and 3.
    EXPECT_EQ(CumulativeCopyText(m_file), "1\tFlow A\t1.0\t\r\n2\tFlow C\t123.4\t\r\n");
}

}  // namespace
