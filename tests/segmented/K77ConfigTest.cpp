// The configuration adapters: the factory, and the four-channel recorder's image read through
// a real CONFIG segment.
#include <gtest/gtest.h>

#include <memory>

#include "SegTestSupport.h"
#include "datafile/CGrfFile.h"
#include "datafile/CK77U53Cfg.h"

namespace {

// Writes configurations for the four-channel recorder into real files and checks what the adapter
// reads back from them. A test fills in a configuration, Load stores its image as a CONFIG
// segment, reopens the file through m_container and hands that segment to an adapter made by the
// factory. The tests then compare alarms, signal ranges, plain fields and out-of-range requests
// with worked values. The fixture members are shared by the loads of one test, so the test that
// loads repeatedly closes the container in between. The factory and the base class are tested
// without the fixture.
class K77ConfigTest : public ::testing::Test {
  protected:
    // An adapter loaded from a file whose CONFIG segment holds the image of config.
    std::unique_ptr<CPGConfig> Load(const K77Config& config) {
        SegmentedFixture file;
        file.Add("CONFIG", "K77U35", SegmentedFixture::ConfigImage(config));
        WriteBytes(m_path, file.GetBytes());
        auto adapter = CPGConfig::CreateConfig("K77U35");
        // EXPECT is used because an ASSERT returns without a value, which a function returning an
        // adapter cannot do.
        EXPECT_TRUE(m_container.Open(m_path));
        EXPECT_TRUE(adapter->Load(m_container.FindSegment("CONFIG")));
        // m_container belongs to the fixture and stays open, so the segment behind the adapter
        // outlives this call.
        return adapter;
    }

    TempFolder m_folder;
    // Members are initialised in the order declared, so m_folder must stay above this line.
    std::string m_path = m_folder.File("config.rdz");
    CGrfFile m_container;
};

TEST(CreateConfigTest, OnlyTheExactTypeK77U35HasAnAdapter) {
    const auto adapter = CPGConfig::CreateConfig("K77U35");
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->GetKind(), 4);
    // Near misses: one character short, lower case, a different last digit, empty, and one
    // character too long. The whole text has to match, not a prefix of it.
    for (const char* type : {"K77U3", "k77u35", "K77U36", "", "K77U355"})
        EXPECT_EQ(CPGConfig::CreateConfig(type), nullptr) << type;
}

TEST_F(K77ConfigTest, SetPointAlarmsTakeTheSmallestOfTheirKindElseTheRangeEnd) {
    K77Config config;
    K77Channel& mixed = config.channels[0];
    // Kind 1 holds 50.0 and 45.0, and the smaller comes second, so taking the first one found
    // would fail. Kind 2 gives 10.0. The last entry has kind 0 and must not count, though its 5 is
    // the smallest figure.
    mixed.setPoints = {K77SetPoint{1, 500, 1}, K77SetPoint{1, 450, 1}, K77SetPoint{2, 100, 1},
                       K77SetPoint{0, 5, 0}};
    K77Channel& none = config.channels[1];
    none.rangeHigh = 1000;
    none.rangeLow = -200;
    none.decimals = 1;
    // Kinds 3 and 0 feed neither alarm, so both fall back to the range ends: 1000 and -200 with
    // one decimal are 100.0 and -20.0.
    none.setPoints = {K77SetPoint{3, 1, 0}, K77SetPoint{0, 2, 0}, {}, {}};
    K77Channel& decimals = config.channels[2];  // each set-point has its own decimal count
    // 2500 with two decimals is 25.0 and 30 with none is 30.0. The points must be compared after
    // scaling, as the raw figures would pick 30.
    decimals.setPoints = {K77SetPoint{2, 2500, 2}, K77SetPoint{2, 30, 0}, {}, {}};
    const auto adapter = Load(config);

    EXPECT_FLOAT_EQ(adapter->GetAlarmHighHigh(0), 45.0f);
    EXPECT_FLOAT_EQ(adapter->GetAlarmHigh(0), 45.0f);
    EXPECT_FLOAT_EQ(adapter->GetAlarmLowLow(0), 10.0f);
    EXPECT_FLOAT_EQ(adapter->GetAlarmLow(0), 10.0f);
    EXPECT_FLOAT_EQ(adapter->GetAlarmHigh(1), 100.0f) << "no kind 1: the range high";
    EXPECT_FLOAT_EQ(adapter->GetAlarmLow(1), -20.0f) << "no kind 2: the range low";
    EXPECT_FLOAT_EQ(adapter->GetAlarmLow(2), 25.0f);
}

TEST_F(K77ConfigTest, SignalRangeDecimalsFollowTheSignalType) {
    struct Case {
        uint8_t type;
        float high;
        float low;
    };
    // Raw 200 and 40 in every case.
    const Case cases[] = {
        {0, 0.2f, 0.04f},  {6, 0.2f, 0.04f}, {7, 2.0f, 0.4f},   {8, 20.0f, 4.0f}, {20, 20.0f, 4.0f},
        {27, 20.0f, 4.0f}, {28, 200, 40},    {29, 20.0f, 4.0f}, {30, 200, 40},    {31, 0.2f, 0.04f},
        {34, 0.2f, 0.04f}, {35, 200, 40},    {255, 200, 40}};
    for (const Case& c : cases) {
        K77Config config;
        config.channels[3].signalType = c.type;
        config.channels[3].signalHigh = 200;
        config.channels[3].signalLow = 40;
        const auto adapter = Load(config);
        float low = 0, high = 0;
        ASSERT_TRUE(adapter->GetSignalRange(3, &low, &high));
        EXPECT_FLOAT_EQ(high, c.high) << "type " << int(c.type);
        EXPECT_FLOAT_EQ(low, c.low) << "type " << int(c.type);
        // The next pass opens the same container on a rewritten file, so it is closed once the
        // adapter has answered.
        m_container.Close();
    }
}

TEST_F(K77ConfigTest, ImageFieldsAreReadInPlace) {
    K77Config config;
    config.alias = "Boiler 3";
    config.interval = 30;
    config.channelCount = 3;
    config.station = 12;
    config.deviceOption = 5;
    // The range is upside down: high end -500, low end 1200, two decimals. It must come back as
    // 12.0 low and -5.0 high, so a reader that sorted the ends would fail.
    config.channels[1] = K77Channel{"Flow", "m3/h", 9, 4, 200, 40, -500, 1200, 2};
    config.channels[1].enable = 0;
    const auto adapter = Load(config);

    EXPECT_EQ(adapter->GetAlias(), "Boiler 3");
    EXPECT_EQ(adapter->GetRecordInterval(), 30);
    EXPECT_EQ(adapter->GetChannelCount(), 3);
    EXPECT_EQ(adapter->GetStationAddress(), 12);
    EXPECT_EQ(adapter->GetDeviceOption(), 5);
    EXPECT_EQ(adapter->GetChannelName(1), "Flow");
    EXPECT_EQ(adapter->GetChannelUnit(1), "m3/h");
    EXPECT_EQ(adapter->GetSignalType(1), 9);
    EXPECT_EQ(adapter->GetChannelOption(1), 4);
    EXPECT_EQ(adapter->GetDecimals(1), 2);
    EXPECT_EQ(adapter->GetChannelEnable(1), 0);
    EXPECT_EQ(adapter->GetChannelEnable(2), 1);
    // A cleared enable flag does not make the channel count as off; the two answers are separate.
    EXPECT_EQ(adapter->IsChannelOff(1), 0);
    float low = 0, high = 0;
    ASSERT_TRUE(adapter->GetRange(1, &low, &high));
    EXPECT_FLOAT_EQ(low, 12.0f);
    EXPECT_FLOAT_EQ(high, -5.0f);
}

TEST_F(K77ConfigTest, CountsAndTextsStayInsideTheImage) {
    K77Config config;
    config.channelCount = 900;
    config.channels[0].name = std::string(16, 'N');  // fills its field without a zero
    config.channels[0].unit = std::string(12, 'U');
    const auto adapter = Load(config);
    EXPECT_EQ(adapter->GetChannelCount(), CK77U53Cfg::kChannels);
    EXPECT_EQ(adapter->GetChannelName(0), std::string(16, 'N'));
    EXPECT_EQ(adapter->GetChannelUnit(0), std::string(12, 'U'));
    // Channels run from 0 to 3. Outside them a name is empty, a range is refused and an alarm is
    // 0.
    EXPECT_EQ(adapter->GetChannelName(4), "");
    float low = 1, high = 2;
    EXPECT_FALSE(adapter->GetRange(-1, &low, &high));
    EXPECT_FLOAT_EQ(adapter->GetAlarmHigh(7), 0.0f);
}

TEST_F(K77ConfigTest, ShortImageIsNotLoaded) {
    SegmentedFixture file;
    // The second segment makes the file go on behind the short image, so the refusal must come
    // from the segment's own size and not from the end of the file.
    file.Add("CONFIG", "K77U35", Bytes(675, 1)).Add("GRFTYPE", "X", Bytes(100, 2));
    WriteBytes(m_path, file.GetBytes());
    ASSERT_TRUE(m_container.Open(m_path));
    EXPECT_FALSE(CPGConfig::CreateConfig("K77U35")->Load(m_container.FindSegment("CONFIG")));
}

TEST(PGConfigTest, BaseGivesTheGenericAnswers) {
    // Nothing is loaded here, so these answers are the defaults a caller gets without a
    // configuration.
    const CPGConfig base;
    EXPECT_EQ(base.GetKind(), 0);
    EXPECT_EQ(base.GetAlias(), "Alias");
    EXPECT_EQ(base.GetChannelCount(), 12);
    EXPECT_EQ(base.GetStationAddress(), 8);
    EXPECT_EQ(base.GetDeviceOption(), 2);
    EXPECT_EQ(base.GetChannelEnable(0), 1);
    float low = 0, high = 0;
    EXPECT_TRUE(base.GetSignalRange(0, &low, &high));
    EXPECT_FLOAT_EQ(low, 4.0f);
    EXPECT_FLOAT_EQ(high, 20.0f);
}

}  // namespace
