/*
 * Checks the functions that pick fields out of a K77Image configuration image. BlockImage starts
 * from zeros and writes test values at the byte offsets where the readers must find them; the
 * readers then get its raw pointer. Channel entries lie in two tables, one from byte 80 in steps
 * of 60, the other from byte 336 in steps of 44.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "BlockConfigImage.h"

namespace {

struct SetPoint {
    uint8_t kind;
    int16_t value;
    uint8_t decimals;
};

class BlockImage {
  public:
    BlockImage() : m_image(K77Image::kSize, 0) {}

    // Low byte first: -100 is 0xFF9C and goes in as 0x9C, 0xFF. The offset is not checked, so
    // offset + 1 must lie inside the image.
    void PutInt16(size_t offset, int16_t value) {
        m_image[offset] = static_cast<uint8_t>(value & 0xFF);
        m_image[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    // High comes before low, and one decimals byte serves both. Channel 2's entry starts at 200,
    // with high at 236, low at 238 and decimals at 240.
    void SetRange(int channel, int16_t low, int16_t high, uint8_t decimals) {
        const size_t entry = 80 + 60 * channel;
        PutInt16(entry + 36, high);
        PutInt16(entry + 38, low);
        m_image[entry + 40] = decimals;
    }
    // A set point takes 8 bytes and an entry has room for four: a fifth would put its kind at
    // entry + 34, where the hysteresis value lies.
    void SetSetPoints(int channel, const std::vector<SetPoint>& points) {
        const size_t entry = 336 + 44 * channel;
        for (size_t k = 0; k < points.size(); ++k) {
            m_image[entry + 2 + 8 * k] = points[k].kind;
            PutInt16(entry + 4 + 8 * k, points[k].value);
            m_image[entry + 6 + 8 * k] = points[k].decimals;
        }
    }
    uint8_t& At(size_t offset) { return m_image[offset]; }
    const uint8_t* Data() const { return m_image.data(); }

  private:
    std::vector<uint8_t> m_image;
};

int16_t Value(const _tagByteFloat& v) {
    // The cast restores the sign: 0x9C and 0xFF give 65436, which becomes -100.
    return static_cast<int16_t>(v.nLow | v.nHigh << 8);
}

struct AlarmCase {
    const char* name;
    std::vector<SetPoint> points;
    // low-low, low, high, high-high as {value, decimals}
    std::array<std::pair<int16_t, uint8_t>, 4> expected;
};

void PrintTo(const AlarmCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockAlarmTest : public testing::TestWithParam<AlarmCase> {};

// Kind 2 set points give the two low limits, smallest then largest; kind 1 gives the two high
// ones. A side without set points takes its range end, here -100 or 2000 with one decimal. A
// channel other than 0 makes a wrong entry step show.
TEST_P(BlockAlarmTest, LimitsFromSetPointsOrRange) {
    const AlarmCase& c = GetParam();
    BlockImage image;
    image.SetRange(2, -100, 2000, 1);
    image.SetSetPoints(2, c.points);
    const AlarmLimit limits[] = {AlarmLimit::LowLow, AlarmLimit::Low, AlarmLimit::High,
                                 AlarmLimit::HighHigh};
    for (size_t i = 0; i < 4; ++i) {
        const _tagByteFloat v = BlockAlarmLimit(image.Data(), 2, limits[i]);
        EXPECT_EQ(Value(v), c.expected[i].first) << "limit " << i;
        EXPECT_EQ(v.nDecimals, c.expected[i].second) << "limit " << i;
    }
}

// In the first case the low points 5 and 3 give 3 and 5, and the lone high point 40 fills both
// high limits. In the last, 50 with one decimal equals 5 with none, and the earlier 50 is kept for
// both.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockAlarmTest,
    testing::Values(AlarmCase{"SmallestAndLargestOfEachKind",
                              {{2, 5, 0}, {2, 3, 0}, {1, 40, 0}, {0, 1, 0}},
                              {{{3, 0}, {5, 0}, {40, 0}, {40, 0}}}},
                    AlarmCase{"ComparedByMeaningNotRawValue",
                              {{1, 500, 1}, {1, 45, 0}, {2, 100, 1}, {0, 0, 0}},
                              {{{100, 1}, {100, 1}, {45, 0}, {500, 1}}}},
                    AlarmCase{"LargeSetPointKeepsItsValue",
                              {{1, 30000, 0}, {2, -30000, 0}, {0, 0, 0}, {0, 0, 0}},
                              {{{-30000, 0}, {-30000, 0}, {30000, 0}, {30000, 0}}}},
                    AlarmCase{"NoSetPointsGiveRangeEnds",
                              {{0, 7, 0}, {3, 8, 0}, {0, 0, 0}, {0, 0, 0}},
                              {{{-100, 1}, {-100, 1}, {2000, 1}, {2000, 1}}}},
                    AlarmCase{"EqualMeaningKeepsEarlierSetPoint",
                              {{2, 50, 1}, {2, 5, 0}, {0, 0, 0}, {0, 0, 0}},
                              {{{50, 1}, {50, 1}, {2000, 1}, {2000, 1}}}}),
    [](const auto& info) { return info.param.name; });

TEST(BlockConfigImage, ChannelFieldsAndHeaderWords) {
    BlockImage image;
    image.PutInt16(44, 30);
    image.PutInt16(46, 4);
    image.SetRange(1, -50, 1500, 2);
    image.PutInt16(336 + 44 * 1 + 34, 15);
    image.At(336 + 44 * 1 + 36) = 1;
    image.At(80 + 60 * 1 + 2) = 'T';
    image.At(80 + 60 * 1 + 20) = 'U';
    EXPECT_EQ(BlockConfigWord(image.Data()), 30);
    EXPECT_EQ(BlockChannelCount(image.Data()), 4);
    EXPECT_EQ(*BlockChannelTag(image.Data(), 1), 'T');
    EXPECT_EQ(*BlockChannelUnit(image.Data(), 1), 'U');
    const _tagByteFloat low = BlockRange(image.Data(), 1, false);
    const _tagByteFloat high = BlockRange(image.Data(), 1, true);
    EXPECT_EQ(Value(low), -50);
    EXPECT_EQ(Value(high), 1500);
    EXPECT_EQ(low.nDecimals, 2);
    EXPECT_EQ(high.nDecimals, 2);
    const _tagByteFloat hysteresis = BlockHysteresis(image.Data(), 1);
    EXPECT_EQ(Value(hysteresis), 15);
    EXPECT_EQ(hysteresis.nDecimals, 1);
}

TEST(BlockConfigImage, SignalTypeFiveAndSixAreReportedAsOne) {
    BlockImage image;
    for (int code = 0; code < 10; ++code) {
        image.At(80 + 18) = static_cast<uint8_t>(code);
        EXPECT_EQ(BlockSignalType(image.Data(), 0), code == 5 || code == 6 ? 1 : 0) << code;
    }
}

TEST(BlockConfigImage, BlocksLieBackToBackOverTheImage) {
    size_t offset = 0;
    for (const K77Image::Block& block : K77Image::kBlocks) {
        // A gap or an overlap makes this offset differ from the sum of the sizes before it.
        EXPECT_EQ(block.imageOffset, offset);
        EXPECT_LT(block.bytes, 256) << "one page, stated by a one-byte count";
        offset += block.bytes;
    }
    EXPECT_EQ(offset, K77Image::kSize);
}

}  // namespace
