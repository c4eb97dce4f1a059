// The plug-ins' rules and failures seen from the host: recorder traffic, what a failed read
// leaves, and the limits of channel counts and indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "CLoadedPlugin.h"
#include "datafile/ChnlRecord.h"
#include "recsim/DriverProfiles.h"

namespace {

constexpr SimFault kSilence{SimFaultKind::Silence};

// Function, first address and count of every request the recorder received.
struct Request {
    uint8_t function;
    uint16_t address;
    uint16_t count;
    // Lets EXPECT_EQ compare whole vectors, and so the order of requests as well as their
    // contents.
    bool operator==(const Request&) const = default;
};

// Address and count are the first four data bytes, high byte first: 00 30 00 30 becomes address
// 48, count 48. Shorter requests carry no such pair and are left out, so the size of the result
// can be less than the number of log entries.
std::vector<Request> Requests(CRecorderSim& sim) {
    std::vector<Request> requests;
    for (const SimLogEntry& entry : sim.Log()) {
        const auto& d = entry.request.data;
        if (d.size() < 4)
            continue;
        requests.push_back({entry.request.function, static_cast<uint16_t>(d[0] << 8 | d[1]),
                            static_cast<uint16_t>(d[2] << 8 | d[3])});
    }
    return requests;
}

// Joins the two bytes and lets the cast restore the sign: 0x9C and 0xFF make 0xFF9C, which is
// -100.
int16_t Value(const _tagByteFloat& v) {
    return static_cast<int16_t>(v.nLow | v.nHigh << 8);
}

// One operation with its output in a 512-byte buffer.
using Operation = std::function<int32_t(CDevice&, uint8_t*)>;

struct OperationCase {
    const char* name;
    Operation call;
};

// Two tests run this table against a silent recorder. Total has to ask for channel 0, because that
// is the channel whose read fetches the totals table; other channels are answered from memory and
// would not fail.
const OperationCase kReadingOperations[] = {
    {"Values", [](CDevice& d, uint8_t* out) { return d.ReadValues(4, out); }},
    {"DeviceName",
     [](CDevice& d, uint8_t* out) { return d.ReadDeviceName(reinterpret_cast<char*>(out)); }},
    {"ChannelCount", [](CDevice& d, uint8_t*) { return int32_t{d.ReadChannelCount()}; }},
    {"Tag",
     [](CDevice& d, uint8_t* out) { return d.ReadChannelTag(1, reinterpret_cast<char*>(out)); }},
    {"Unit",
     [](CDevice& d, uint8_t* out) { return d.ReadChannelUnit(1, reinterpret_cast<char*>(out)); }},
    {"RangeLow",
     [](CDevice& d, uint8_t* out) {
         return d.ReadRangeLow(1, reinterpret_cast<_tagByteFloat*>(out));
     }},
    {"SignalType", [](CDevice& d, uint8_t* out) { return d.ReadSignalType(1, out); }},
    {"Total", [](CDevice& d,
                 uint8_t* out) { return d.ReadChannelTotal(0, reinterpret_cast<int64_t*>(out)); }},
    {"State", [](CDevice& d, uint8_t* out) { return d.ReadChannelState(1, out); }},
};

class NoReplyTest : public testing::TestWithParam<const char*> {};

// Each operation gets a buffer full of 0xAB, so a single changed byte shows that a failed read
// touched its output. A hundred queued silences are far more than the nine operations need, so
// none of them meets an answering recorder.
TEST_P(NoReplyTest, EveryReadGivesZeroAndLeavesItsOutput) {
    CLoadedPlugin plugin(GetParam());
    ASSERT_TRUE(plugin.IsReady());
    plugin.Sim().QueueFault(kSilence, 100);
    for (const OperationCase& op : kReadingOperations) {
        std::array<uint8_t, 512> out;
        out.fill(0xAB);
        EXPECT_EQ(op.call(plugin.Device(), out.data()), 0) << op.name;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xAB; }))
            << op.name << " wrote to its output";
    }
}

// The plug-in name becomes part of the test name, where GoogleTest accepts letters, digits and
// underscores but no other punctuation.
INSTANTIATE_TEST_SUITE_P(Plugins, NoReplyTest, testing::Values("P4HN3", "K4HN7", "K6HN7", "K4JN3"),
                         [](const auto& info) { return std::string(info.param); });

// Reading a tag fetches the channel's whole descriptor, from which later reads of the same channel
// are answered. A failed read for channel 1 must neither drop channel 0's descriptor nor mark
// channel 1 as present.
TEST(PluginRules, DescriptorCacheSurvivesAFailedRead) {
    CLoadedPlugin plugin("K4HN7");
    ASSERT_TRUE(plugin.IsReady());
    CDevice& device = plugin.Device();
    char text[kDeviceTextSize] = {};
    ASSERT_EQ(device.ReadChannelTag(0, text), 1);
    // One silence is enough to fail the read, since the plug-in does not repeat the request. It is
    // used up by then, so the later read of channel 1 succeeds.
    plugin.Sim().QueueFault(kSilence);
    EXPECT_EQ(device.ReadChannelTag(1, text), 0);
    // Empties the counter, so that the next count covers ReadRangeLow alone.
    plugin.Bench().TakeRequestCount();
    _tagByteFloat low{};
    EXPECT_EQ(device.ReadRangeLow(0, &low), 1);
    EXPECT_EQ(Value(low), -100);
    EXPECT_EQ(plugin.Bench().TakeRequestCount(), 0u) << "channel 0 stayed cached";
    EXPECT_EQ(device.ReadChannelTag(1, text), 1);
    EXPECT_STREQ(text, "TEMP-01");
}

// Fourteen channels need two requests, which makes it possible to fail a table read halfway. The
// table must then stay as it was before, not become a mix of old and new totals.
TEST(PluginRules, TotalsTableSurvivesAFailedReadAndAsksGiveTheSameTotal) {
    CLoadedPlugin plugin("K4HD7");
    ASSERT_TRUE(plugin.IsReady());
    CDevice& device = plugin.Device();
    ASSERT_EQ(device.ReadChannelCount(), 14);
    int64_t total = 0;
    ASSERT_EQ(device.ReadChannelTotal(0, &total), 1);
    ASSERT_EQ(device.ReadChannelTotal(13, &total), 1);
    int64_t again = 0;
    ASSERT_EQ(device.ReadChannelTotal(13, &again), 1);
    EXPECT_EQ(total, 5000013000LL);
    EXPECT_EQ(again, total);

    // New totals in the recorder; the second piece of the next table read fails.
    plugin.Sim().EditProfile([](CRecorderProfile& p) { std::fill_n(&p.holding[96], 224, 0x11); });
    // A default fault lets a request be answered normally, so the first piece arrives and the
    // silence queued next hits the second.
    plugin.Sim().QueueFault({}, 1);
    plugin.Sim().QueueFault(kSilence);
    int64_t untouched = 42;
    EXPECT_EQ(device.ReadChannelTotal(0, &untouched), 0);
    EXPECT_EQ(untouched, 42);
    // Channel 1 belongs to the first piece, which did arrive. Its old value shows that nothing is
    // taken over until the whole table has come. Asking for a channel other than 0 also avoids
    // starting another table read.
    ASSERT_EQ(device.ReadChannelTotal(0 + 1, &total), 1);
    EXPECT_EQ(total, -12345) << "channel 1 of the table as last read";
    ASSERT_EQ(device.ReadChannelTotal(13, &total), 1);
    EXPECT_EQ(total, 5000013000LL);
}

// A total takes four registers, so twelve channels fill a request of 48. With 14 channels the
// remaining two need 8 registers, starting 48 further on: 48 + 48 = 96 for K4HD7, 120 + 48 = 168
// for K6HN7. The 28 registers of P4HN3 are seven channels in one piece.
TEST(PluginRules, TotalsInPiecesOfTwelveChannels) {
    struct Case {
        const char* plugin;
        std::vector<Request> expected;
    };
    const Case cases[] = {
        {"K4HD7", {{3, 48, 48}, {3, 96, 8}}},
        {"K6HN7", {{3, 120, 48}, {3, 168, 8}}},
        {"K4HN7", {{3, 36, 48}}},
        {"P4HN3", {{3, 64, 28}}},
    };
    for (const Case& c : cases) {
        CLoadedPlugin plugin(c.plugin);
        ASSERT_TRUE(plugin.IsReady());
        ASSERT_GT(plugin.Device().ReadChannelCount(), 0);
        // Drops the request for the channel count, leaving only the table read to compare.
        plugin.Sim().ClearLog();
        int64_t total = 0;
        ASSERT_EQ(plugin.Device().ReadChannelTotal(0, &total), 1) << c.plugin;
        EXPECT_EQ(Requests(plugin.Sim()), c.expected) << c.plugin;
    }
}

// Counts from 1 to 64 are passed on; 0 and anything above 64 are reported as 0, the same as a
// failed read. The good counts come after the bad ones on the same plug-in, so a refused count
// must not stick.
TEST(PluginRules, ChannelCountBeyondTheTablesFails) {
    struct Case {
        uint8_t stored;
        int16_t expected;
    };
    CLoadedPlugin plugin("K4HN7");
    ASSERT_TRUE(plugin.IsReady());
    for (const Case c : {Case{65, 0}, Case{255, 0}, Case{0, 0}, Case{64, 64}, Case{1, 1}}) {
        // Changes the byte in the recorder while the plug-in stays loaded, so each expected result
        // also depends on the count being read anew.
        plugin.Sim().EditProfile([&](CRecorderProfile& p) { p.memory[0xC000] = c.stored; });
        EXPECT_EQ(plugin.Device().ReadChannelCount(), c.expected) << int{c.stored};
    }
}

TEST(PluginRules, ChannelIndexesOutsideTheTablesFailWithoutTraffic) {
    struct Case {
        const char* name;
        const char* plugin;
        Operation call;
    };
    // Channel indexes run from 0 to 63, so 64 is the first one outside, while ReadValues takes a
    // count and may go up to 64. The state table of K6HN7 is shorter, and index 40 already lies
    // beyond it. D7HY3 checks the limit where no descriptor read would catch it.
    const Case cases[] = {
        {"TagOfNegativeChannel", "K4HN7",
         [](CDevice& d, uint8_t* out) {
             return d.ReadChannelTag(-1, reinterpret_cast<char*>(out));
         }},
        {"TagOfChannel64", "P4HN3",
         [](CDevice& d, uint8_t* out) {
             return d.ReadChannelTag(64, reinterpret_cast<char*>(out));
         }},
        {"TotalOfChannel64", "K4HN7",
         [](CDevice& d, uint8_t* out) {
             return d.ReadChannelTotal(64, reinterpret_cast<int64_t*>(out));
         }},
        {"ValuesOf65Channels", "K4HN7",
         [](CDevice& d, uint8_t* out) { return d.ReadValues(65, out); }},
        {"ValuesOfNegativeCount", "K4HN7",
         [](CDevice& d, uint8_t* out) { return d.ReadValues(-1, out); }},
        {"StateOfChannel64", "K4HN3",
         [](CDevice& d, uint8_t* out) { return d.ReadChannelState(64, out); }},
        {"StateOfChannel40OutsideTheTable", "K6HN7",
         [](CDevice& d, uint8_t* out) { return d.ReadChannelState(40, out); }},
        {"SignalTypeOfChannel64WithoutDescriptor", "D7HY3",
         [](CDevice& d, uint8_t* out) { return d.ReadSignalType(64, out); }},
    };
    for (const Case& c : cases) {
        CLoadedPlugin plugin(c.plugin);
        ASSERT_TRUE(plugin.IsReady());
        plugin.Bench().TakeRequestCount();
        std::array<uint8_t, 512> out;
        out.fill(0xAB);
        EXPECT_EQ(c.call(plugin.Device(), out.data()), 0) << c.name;
        EXPECT_EQ(out[0], 0xAB) << c.name;
        // No request at all means the limit is tested before the recorder is asked, not after a
        // reply has come in.
        EXPECT_EQ(plugin.Bench().TakeRequestCount(), 0u) << c.name;
    }
}

TEST(PluginRules, NothingIsReadWithoutALink) {
    CLoadedPlugin plugin("K4HN7");
    ASSERT_TRUE(plugin.IsReady());
    plugin.Device().Attach(nullptr);
    char text[kDeviceTextSize] = "untouched";
    EXPECT_EQ(plugin.Device().ReadDeviceName(text), 0);
    EXPECT_EQ(plugin.Device().ReadChannelCount(), 0);
    int64_t total = 7;
    // With a link, a channel other than 0 is answered from the table even when that is still
    // empty, giving 1 and a total of 0. Without a link the same call must fail and leave the 7 in
    // place.
    EXPECT_EQ(plugin.Device().ReadChannelTotal(3, &total), 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(total, 7);
}

// The signal type comes out of the channel's descriptor. When fetching that fails, the output
// keeps its 9 and the channel stays uncached, so the second call asks again and succeeds.
TEST(PluginRules, SignalTypeOfAnUncachedChannelReadsItsDescriptorFirst) {
    CLoadedPlugin plugin("K4JN3");
    ASSERT_TRUE(plugin.IsReady());
    uint8_t type = 9;
    plugin.Sim().QueueFault(kSilence);
    EXPECT_EQ(plugin.Device().ReadSignalType(2, &type), 0);
    EXPECT_EQ(type, 9);
    plugin.Sim().ClearLog();
    EXPECT_EQ(plugin.Device().ReadSignalType(2, &type), 1);
    EXPECT_EQ(type, 0);
    // Descriptors are 80 bytes apart, so channel 2 starts 2 * 80 = 160 past the first one, and one
    // request fetches it whole.
    const std::vector<Request> expected{{0x16, 0xC046 + 160, 80}};
    EXPECT_EQ(Requests(plugin.Sim()), expected);
}

TEST(PluginRules, K6SignalTypeOfAnUncachedChannelTravelsInAsciiFraming) {
    CLoadedPlugin plugin("K6HN7");
    ASSERT_TRUE(plugin.IsReady());
    uint8_t type = 9;
    EXPECT_EQ(plugin.Device().ReadSignalType(2, &type), 1);
    EXPECT_EQ(type, 1);
    const std::vector<SimLogEntry> log = plugin.Sim().Log();
    // Has to be an ASSERT, since the next lines index the first entry.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].request.ascii);
    EXPECT_EQ(log[0].request.function, 3);
}

// 64 channels is the upper limit of the tables, so this reads up to their last entry.
TEST(PluginRules, FullTablesOf64Channels) {
    CLoadedPlugin plugin("P4HN3", 64);
    ASSERT_TRUE(plugin.IsReady());
    CDevice& device = plugin.Device();
    ASSERT_EQ(device.ReadChannelCount(), 64);
    const SimRecorderContent content = StandardRecorderContent("P4HN3", 64);
    std::array<int16_t, 64> values{};
    ASSERT_EQ(device.ReadValues(64, reinterpret_cast<uint8_t*>(values.data())), 1);
    for (int c = 0; c < 64; ++c) {
        EXPECT_EQ(values[c], static_cast<int16_t>(content.channels[c].value)) << c;
        // Starting at channel 0 matters: that call fetches the table from which the other 63 are
        // answered. P4HN3 totals are compared as unsigned 32-bit numbers, whereas K4HN7 and K4HD7
        // give totals beyond that range, such as 5000005000.
        int64_t total = 0;
        ASSERT_EQ(device.ReadChannelTotal(static_cast<int16_t>(c), &total), 1);
        EXPECT_EQ(total, static_cast<uint32_t>(content.channels[c].total)) << c;
    }
}

// Attach itself reads the whole configuration into an image, one request per block, with the
// blocks starting 400 registers apart. Order and sizes are both fixed by the comparison. Tags and
// the device parameter are then answered without traffic.
TEST(PluginRules, BlockConfigurationReadsEightBlocksAtAttach) {
    CLoadedPlugin plugin("K77U3");
    ASSERT_TRUE(plugin.IsReady());
    EXPECT_EQ(plugin.Device().Attach(plugin.Bench().Link()), 1);
    const std::vector<Request> expected{{3, 0, 28},    {3, 400, 12}, {3, 800, 120}, {3, 1200, 8},
                                        {3, 1600, 88}, {3, 2000, 6}, {3, 2400, 68}, {3, 2800, 8}};
    EXPECT_EQ(Requests(plugin.Sim()), expected);
    int16_t word = 0;
    EXPECT_EQ(plugin.Device().ReadDeviceParam(&word), 1);
    EXPECT_EQ(word, 30);
    plugin.Bench().TakeRequestCount();
    char text[kDeviceTextSize] = {};
    EXPECT_EQ(plugin.Device().ReadChannelTag(3, text), 1);
    EXPECT_EQ(plugin.Bench().TakeRequestCount(), 0u) << "configuration answers from the image";
}

TEST(PluginRules, BlockConfigurationAttachFailingAtBlockFive) {
    CLoadedPlugin plugin("K77U3");
    ASSERT_TRUE(plugin.IsReady());
    // Five requests are answered and the sixth, at address 2000, is not; the block number in the
    // test name counts from 0. The log holds six entries because the unanswered request is
    // recorded too.
    plugin.Sim().QueueFault({}, 5);
    plugin.Sim().QueueFault(kSilence);
    EXPECT_EQ(plugin.Device().Attach(plugin.Bench().Link()), 0);
    EXPECT_EQ(Requests(plugin.Sim()).size(), 6u) << "no block after the failing one";
    char text[kDeviceTextSize] = "untouched";
    _tagByteFloat value{1, 2, 3};
    int16_t word = 5;
    // Blocks 0 to 4 did arrive, yet no configuration read may use them: an incomplete image counts
    // as none. Name, count, parameter, range and tag all fail and leave their outputs as they
    // were.
    EXPECT_EQ(plugin.Device().ReadDeviceName(text), 0);
    EXPECT_EQ(plugin.Device().ReadChannelCount(), 0);
    EXPECT_EQ(plugin.Device().ReadDeviceParam(&word), 0);
    EXPECT_EQ(plugin.Device().ReadRangeLow(0, &value), 0);
    EXPECT_EQ(plugin.Device().ReadChannelTag(0, text), 0);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(value.nDecimals, 3);
    EXPECT_EQ(word, 5);
    std::array<int16_t, 4> values{};
    EXPECT_EQ(plugin.Device().ReadValues(4, reinterpret_cast<uint8_t*>(values.data())), 1)
        << "values do not depend on the configuration";
}

TEST(PluginRules, BlockConfigurationRecorderReadsFailWithoutReplyAndLeaveTheirOutput) {
    CLoadedPlugin plugin("K77U3");
    ASSERT_TRUE(plugin.IsReady());
    ASSERT_EQ(plugin.Device().Attach(plugin.Bench().Link()), 1);
    // Queued only after Attach, which needs its eight replies to build the image.
    plugin.Sim().QueueFault(kSilence, 100);
    // The configuration answers from the image; values, totals and states ask the recorder.
    for (const OperationCase& op : kReadingOperations) {
        const std::string_view name = op.name;
        // The string_view makes this a comparison of text; on the plain pointers, != would compare
        // addresses. An operation added to the table is skipped here unless its name is listed.
        if (name != "Values" && name != "Total" && name != "State")
            continue;
        std::array<uint8_t, 512> out;
        out.fill(0xAB);
        EXPECT_EQ(op.call(plugin.Device(), out.data()), 0) << op.name;
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xAB; }))
            << op.name << " wrote to its output";
    }
}

TEST(PluginRules, BlockConfigurationChannelStatesAndChannelsBeyondItsFour) {
    CLoadedPlugin plugin("K77U3");
    ASSERT_TRUE(plugin.IsReady());
    ASSERT_EQ(plugin.Device().Attach(plugin.Bench().Link()), 1);
    uint8_t state = 0;
    EXPECT_EQ(plugin.Device().ReadChannelState(3, &state), 1);
    EXPECT_EQ(state, 1);
    // Each channel's state comes from one byte of recorder memory, here that of channel 3. Setting
    // it to 0 turns the reported state from 1 to 2 without a new Attach, so states are read from
    // the recorder each time and not from the image.
    plugin.Sim().EditProfile([](CRecorderProfile& p) { p.memory[0x1DC8 + 3] = 0; });
    EXPECT_EQ(plugin.Device().ReadChannelState(3, &state), 1);
    EXPECT_EQ(state, 2);
    _tagByteFloat value{};
    char text[kDeviceTextSize] = {};
    // The configuration covers channels 0 to 3, so 4 is the first index for which range and tag
    // are refused.
    EXPECT_EQ(plugin.Device().ReadRangeLow(4, &value), 0);
    EXPECT_EQ(plugin.Device().ReadChannelTag(4, text), 0);
    EXPECT_EQ(plugin.Device().ReadChannelState(40, &state), 0);
}

}  // namespace
