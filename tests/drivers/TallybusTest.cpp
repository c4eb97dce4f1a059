// The station-polling plug-in, loaded from IO_Device, reading meters of different register
// maps that share one simulated line.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "CRecorderBench.h"
#include "drivers/CDriverModule.h"
#include "drivers/CStationDevice.h"
#include "recsim/DriverProfiles.h"

namespace {

// The total as the meter of that mode stores it and the plug-in converts it.
double StoredTotal(int mode, double total) {
    // Mode 0 stores a 32-bit float, so the expected total loses the same digits as the stored one.
    if (mode == 0)
        return static_cast<float>(total);
    // Modes 2 and 4 count signed hundredths: -20.25 is stored as -2025.
    if (mode == 2 || mode == 4)
        return static_cast<double>(std::llround(total * 100)) * 0.01;
    // The remaining modes count unsigned tenths, so 12.3 is stored as 123. A negative total has no
    // place in this form, and meters of modes 1 and 3 need totals of zero or more.
    return static_cast<double>(static_cast<uint32_t>(std::llround(total * 10))) * 0.1;
}

struct Request {
    bool ascii;
    uint8_t function;
    uint16_t address;
    uint16_t count;
    bool operator==(const Request&) const = default;
};

// Several meters share one line and one log, so the requests are picked by station number.
// Identity queries do not carry four data bytes and appear with address and count 0.
std::vector<Request> RequestsTo(CRecorderSim& sim, uint8_t station) {
    std::vector<Request> requests;
    for (const SimLogEntry& entry : sim.Log()) {
        const SimRequest& r = entry.request;
        if (r.station != station)
            continue;
        const bool registers = r.data.size() == 4;
        requests.push_back(
            {r.ascii, r.function,
             registers ? static_cast<uint16_t>(r.data[0] << 8 | r.data[1]) : uint16_t{0},
             registers ? static_cast<uint16_t>(r.data[2] << 8 | r.data[3]) : uint16_t{0}});
    }
    return requests;
}

class Tallybus {
  public:
    explicit Tallybus(const std::vector<SimMeter>& meters) : m_bench(Profiles(meters)) {
        m_device = m_module.LoadStation();
        if (m_device != nullptr)
            m_device->Attach(m_bench.Link());
    }
    // Has to be checked before Device(), which dereferences the pointer without a test.
    bool IsReady() const { return m_device != nullptr && m_bench.IsReady(); }
    CStationDevice& Device() { return *m_device; }
    CRecorderBench& Bench() { return m_bench; }

  private:
    // Static because it runs in the initialiser list, before any member exists.
    static std::vector<CRecorderProfile> Profiles(const std::vector<SimMeter>& meters) {
        std::vector<CRecorderProfile> profiles;
        for (const SimMeter& meter : meters)
            profiles.push_back(MakeMeterProfile(meter));
        return profiles;
    }

    // The order of these members matters. They are destroyed from last to first, so the module
    // goes before the bench whose link the device was given. The device pointer comes from the
    // module and is not deleted here.
    CRecorderBench m_bench;
    CDriverModule m_module;
    CStationDevice* m_device = nullptr;
};

// Returns void because the ASSERT macros leave the function with a plain return; a failure there
// ends this helper but not the calling test. The buffers hold 64 channels, the most a meter passed
// in may have.
void ExpectMeterRead(CStationDevice& device, const SimMeter& meter) {
    const auto count = static_cast<int16_t>(meter.values.size());
    std::array<uint32_t, 64> words{};
    ASSERT_EQ(device.ReadInstantValues(meter.station, count, words.data()), 1);
    std::array<double, 64> totals{};
    ASSERT_EQ(device.ReadTotals(meter.station, 0, count, totals.data()), 1);
    for (int c = 0; c < count; ++c) {
        // The words carry the bit pattern of a float, not a number to convert, hence the bit_cast.
        EXPECT_EQ(std::bit_cast<float>(words[c]), meter.values[c]) << "channel " << c;
        EXPECT_DOUBLE_EQ(totals[c], StoredTotal(meter.mode, meter.totals[c])) << "channel " << c;
    }
}

TEST(Tallybus, ThreeMetersOfDifferentModesInOnePollCycle) {
    const std::vector<SimMeter> meters = StandardMeters();
    Tallybus tallybus(meters);
    ASSERT_TRUE(tallybus.IsReady());
    for (const SimMeter& meter : meters) {
        SCOPED_TRACE("station " + std::to_string(meter.station));
        ExpectMeterRead(tallybus.Device(), meter);
        // 10 is no known mode, so the next meter is detected afresh. Without this the plug-in
        // would keep the mode of the previous station and read the next one from the wrong
        // registers.
        tallybus.Device().SetReadMode(10);
    }
    CRecorderSim& line = tallybus.Bench().Sim();  // every recorder sees the whole line
    const std::vector<Request> mode0{{true, 0x41, 0, 0}, {false, 3, 192, 8}, {false, 3, 320, 8}};
    // The ASCII query gets no answer here, so a second one follows in the other framing. The mode
    // found is kept for the totals, which therefore need no query of their own. Four channels of
    // two registers make the count of 8; mode 4 totals take four registers each, hence 16.
    const std::vector<Request> mode1{
        {true, 0x41, 0, 0}, {false, 0x41, 0, 0}, {false, 3, 0, 8}, {false, 3, 36, 8}};
    const std::vector<Request> mode4{
        {true, 0x41, 0, 0}, {false, 0x41, 0, 0}, {false, 3, 0, 8}, {false, 3, 10, 16}};
    EXPECT_EQ(RequestsTo(line, 1), mode0) << "a meter that answers in ASCII is read in mode 0";
    EXPECT_EQ(RequestsTo(line, 2), mode1);
    EXPECT_EQ(RequestsTo(line, 3), mode4);
}

TEST(Tallybus, EveryModeFoundFromItsMeterAndItsTotalsFromAFirstChannel) {
    struct Case {
        int mode;
        std::vector<Request> expected;  // after the identity queries
    };
    // Totals start at channel 1, so each address is one total past the mode's first register: 320
    // + 2 for mode 0, 36 + 2 and 36 + 4 for modes 1 and 2, 10 + 2 and 10 + 4 for modes 3 and 4.
    const Case cases[] = {
        {0, {{false, 3, 192, 6}, {false, 3, 322, 4}}}, {1, {{false, 3, 0, 6}, {false, 3, 38, 4}}},
        {2, {{false, 3, 0, 6}, {false, 3, 40, 8}}},    {3, {{false, 3, 0, 6}, {false, 3, 12, 4}}},
        {4, {{false, 3, 0, 6}, {false, 3, 14, 8}}},
    };
    // Meters are added in the order of the cases, so a meter's index equals its mode; the loop
    // below relies on that.
    std::vector<SimMeter> meters;
    for (const Case& c : cases)
        meters.push_back({static_cast<uint8_t>(10 + c.mode),
                          c.mode,
                          {1.5f, -2.5f, 3.25f},
                          {4294967295.0 * 0.1, 12.3, -7.5}});
    meters[1].totals[2] = 7.5;  // unsigned in modes 1 and 3
    meters[3].totals[2] = 7.5;
    Tallybus tallybus(meters);
    ASSERT_TRUE(tallybus.IsReady());
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        const SimMeter& meter = meters[c.mode];
        std::array<uint32_t, 3> words{};
        ASSERT_EQ(tallybus.Device().ReadInstantValues(meter.station, 3, words.data()), 1);
        std::array<double, 2> totals{};
        ASSERT_EQ(tallybus.Device().ReadTotals(meter.station, 1, 2, totals.data()), 1);
        tallybus.Device().SetReadMode(10);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<float>(words[i]), meter.values[i]);
        EXPECT_DOUBLE_EQ(totals[0], StoredTotal(c.mode, meter.totals[1]));
        EXPECT_DOUBLE_EQ(totals[1], StoredTotal(c.mode, meter.totals[2]));
        std::vector<Request> requests = RequestsTo(tallybus.Bench().Sim(), meter.station);
        // The number of identity queries differs between modes, so they are removed and only the
        // register reads are compared.
        std::erase_if(requests, [](const Request& r) { return r.function == 0x41; });
        EXPECT_EQ(requests, c.expected);
    }
}

TEST(Tallybus, StoredModeIsItsLowByte) {
    const std::vector<SimMeter> meters = StandardMeters();
    Tallybus tallybus({meters[2]});
    ASSERT_TRUE(tallybus.IsReady());
    // 260 is 0x104 and stands for mode 4, the mode of this meter. The read succeeds only if the
    // plug-in reduces the number before using it.
    tallybus.Device().SetReadMode(260);
    ExpectMeterRead(tallybus.Device(), meters[2]);
    for (const Request& request : RequestsTo(tallybus.Bench().Sim(), 3))
        EXPECT_NE(request.function, 0x41) << "mode 4 was set, nothing to detect";
}

TEST(Tallybus, TotalsFromAFirstChannelOn) {
    const SimMeter meter{4, 2, {1, 2, 3, 4}, {10.5, -20.25, 30.75, 1.0e9}};
    Tallybus tallybus({meter});
    ASSERT_TRUE(tallybus.IsReady());
    // Setting the mode beforehand skips detection, so the single request for totals is all the log
    // may hold.
    tallybus.Device().SetReadMode(2);
    std::array<double, 2> totals{};
    ASSERT_EQ(tallybus.Device().ReadTotals(4, 2, 2, totals.data()), 1);
    EXPECT_DOUBLE_EQ(totals[0], StoredTotal(2, 30.75));
    EXPECT_DOUBLE_EQ(totals[1], StoredTotal(2, 1.0e9));
    // Mode 2 totals start at 36 with four registers each: channel 2 is at 36 + 2 * 4 = 44, and two
    // channels take 8 registers.
    const std::vector<Request> expected{{false, 3, 44, 8}};
    EXPECT_EQ(RequestsTo(tallybus.Bench().Sim(), 4), expected);
}

TEST(Tallybus, NothingToReadAndNobodyToAsk) {
    Tallybus tallybus(StandardMeters());
    ASSERT_TRUE(tallybus.IsReady());
    CStationDevice& device = tallybus.Device();
    tallybus.Bench().TakeRequestCount();
    // No channels still asks who is there: a silent station is not connected.
    EXPECT_EQ(device.ReadInstantValues(9, 0, nullptr), 0) << "no meter at station 9";
    EXPECT_EQ(device.ReadTotals(9, 0, 0, nullptr), 0);
    EXPECT_EQ(tallybus.Bench().TakeRequestCount(), 4u) << "both identity queries, twice";
    EXPECT_EQ(device.ReadInstantValues(2, 0, nullptr), 1);
    EXPECT_EQ(device.ReadTotals(2, 0, 0, nullptr), 1);
    // Station 2 ignores the ASCII query and answers the second one, which makes two requests.
    // ReadTotals adds none, because the mode is known by then and no channels are wanted.
    EXPECT_EQ(tallybus.Bench().TakeRequestCount(), 2u) << "the identity once, no registers";
    // Forgets the mode of station 2, so the calls for station 9 have to start with detection.
    device.SetReadMode(10);

    std::array<uint32_t, 4> words{7, 7, 7, 7};
    EXPECT_EQ(device.ReadInstantValues(9, 4, words.data()), 0) << "no meter at station 9";
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(tallybus.Bench().TakeRequestCount(), 2u) << "both identity queries";
    std::array<double, 4> totals{};
    EXPECT_EQ(device.ReadTotals(9, 0, 4, totals.data()), 0);
    EXPECT_EQ(tallybus.Bench().TakeRequestCount(), 2u) << "an unknown mode is detected again";

    // Refused before anything is sent, although the mode is unknown at this point and would
    // otherwise be detected. The limit applies to first channel plus count: 62 + 3 = 65 is one too
    // many.
    EXPECT_EQ(device.ReadInstantValues(2, 65, words.data()), 0);
    EXPECT_EQ(device.ReadTotals(2, 62, 3, totals.data()), 0);
    EXPECT_EQ(device.ReadTotals(2, -1, 3, totals.data()), 0);
    EXPECT_EQ(tallybus.Bench().TakeRequestCount(), 0u);
}

TEST(Tallybus, IdentityOfNoKnownModeIsNotRead) {
    SimMeter meter{5, 1, {1}, {1}};
    CRecorderProfile profile = MakeMeterProfile(meter);
    // The seventh character is neither 3 nor 7, so the meter answers but gives no mode. The
    // profile is changed by hand, which is why this test builds bench and module itself; the bench
    // comes first so that it outlives the module.
    profile.identity = "RZK4HN5555";
    CRecorderBench bench({profile});
    CDriverModule module;
    CStationDevice* device = module.LoadStation();
    ASSERT_NE(device, nullptr);
    device->Attach(bench.Link());
    uint32_t word = 7;
    EXPECT_EQ(device->ReadInstantValues(5, 1, &word), 0);
    EXPECT_EQ(word, 7u);
}

TEST(Tallybus, SixtyFourChannelsInFullPages) {
    SimMeter meter{6, 0, {}, {}};
    // At two registers per channel, 64 channels make 128 registers each for values and totals.
    // Multiples of 1.5 and whole numbers from 1000 to 1063 are exact in a float, so a difference
    // means a misplaced channel, not rounding.
    for (int c = 0; c < 64; ++c) {
        meter.values.push_back(static_cast<float>(c) * 1.5f);
        meter.totals.push_back(1000.0 + c);
    }
    Tallybus tallybus({meter});
    ASSERT_TRUE(tallybus.IsReady());
    ExpectMeterRead(tallybus.Device(), meter);
}

}  // namespace
