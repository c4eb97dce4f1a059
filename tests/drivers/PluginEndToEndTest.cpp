// Every recorder plug-in, loaded from IO_Device, through the main program's calls against the
// recorder of its model on a pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "CRecorderBench.h"
#include "PluginCalls.h"
#include "drivers/CDriverModule.h"
#include "recsim/DriverProfiles.h"

namespace {

// How the host's signal type follows from the stored one: passed on, fixed at 0, or 1 just for
// stored type 1.
enum class Signal { FromDescriptor, Zero, LogarithmicFlag };
// NotAsked makes the set-up skip the state call; AlwaysInUse expects 1 even for a channel the
// recorder holds as not in use.
enum class State { NotAsked, AlwaysInUse, FromRecorder };
enum class Values { Words, RegisterPairs };
// None means the plug-in answers with success but leaves the total as it was.
enum class Totals { None, Bits32, Bits64 };

struct PluginCase {
    const char* plugin;
    int channels;
    size_t tagWidth;
    size_t unitWidth;
    bool rewritesGlyphs;
    // Decimal counts the host gets for range low and high on channels of signal type 0, 'P'
    // and 1 (the recorder stores 1 and 2, its alternate places 3 and 4).
    std::array<uint8_t, 3> rangeLowDecimals;
    std::array<uint8_t, 3> rangeHighDecimals;
    Signal signal;
    State state;
    Values values;
    Totals totals;
    // The texts need not match the plug-in's name: K7HN7 answers P4HN3.
    const char* modelText;
    const char* driverText;
};

void PrintTo(const PluginCase& c, std::ostream* os) {
    *os << c.plugin;
}

// For plug-ins that keep the stored decimals whatever the signal type. K77U3 expects kStored at
// the high end too, as its image has one decimals byte for both range ends.
constexpr std::array<uint8_t, 3> kStored{1, 1, 1};
constexpr std::array<uint8_t, 3> kStoredHigh{2, 2, 2};

// clang-format off
const PluginCase kCases[] = {
    {"P4HN3", 14, 12, 22, false, kStored, kStoredHigh, Signal::FromDescriptor, State::NotAsked, Values::Words, Totals::Bits32, "P4HN3", "NQ4555's Driver"},
    {"P6HN7", 14, 12, 22, false, kStored, kStoredHigh, Signal::FromDescriptor, State::NotAsked, Values::Words, Totals::Bits32, "P6HN7", "NQ6555's Driver"},
    {"K9HN3", 12, 16, 17, false, kStored, kStoredHigh, Signal::FromDescriptor, State::AlwaysInUse, Values::RegisterPairs, Totals::Bits32, "P4HN3", "NQ4555's Driver"},
    {"K7HN3", 4, 16, 17, false, {1, 3, 3}, {2, 4, 4}, Signal::FromDescriptor, State::AlwaysInUse, Values::Words, Totals::Bits32, "P4HN3", "NQ4555's Driver"},
    {"K4HN3", 12, 16, 17, false, {1, 3, 3}, {2, 4, 4}, Signal::FromDescriptor, State::FromRecorder, Values::Words, Totals::Bits32, "P4HN3", "NQ4555's Driver"},
    {"K4HN7", 12, 16, 17, false, {1, 1, 3}, {2, 2, 4}, Signal::FromDescriptor, State::FromRecorder, Values::Words, Totals::Bits64, "P4HN3", "NQ4555's Driver"},
    {"K4HD7", 14, 16, 17, false, {1, 1, 3}, {2, 2, 4}, Signal::FromDescriptor, State::FromRecorder, Values::Words, Totals::Bits64, "K4HD7", "K4HD7's Driver"},
    {"K7HN7", 6, 16, 17, false, {1, 1, 3}, {2, 2, 4}, Signal::FromDescriptor, State::AlwaysInUse, Values::Words, Totals::Bits64, "P4HN3", "NQ4555's Driver"},
    {"K4JN3", 12, 16, 17, false, kStored, kStoredHigh, Signal::Zero, State::FromRecorder, Values::Words, Totals::Bits32, "P4HN3", "NQ4555's Driver"},
    {"K4JN7", 12, 16, 17, false, kStored, kStoredHigh, Signal::Zero, State::FromRecorder, Values::Words, Totals::Bits64, "P4HN3", "NQ4555's Driver"},
    {"D7HY3", 14, 16, 17, false, kStored, kStoredHigh, Signal::Zero, State::NotAsked, Values::Words, Totals::None, "D7HY3", "KQ355's Driver"},
    {"K6HN7", 14, 12, 22, true, kStored, kStoredHigh, Signal::FromDescriptor, State::FromRecorder, Values::Words, Totals::Bits64, "K6HN7", "NQ6555's Driver"},
    {"K77U3", 4, 16, 12, true, kStored, kStored, Signal::LogarithmicFlag, State::NotAsked, Values::Words, Totals::Bits32, "K77U3", "NQ6555's Driver"},
};
// clang-format on

constexpr int64_t kTotalBefore = 0x7777;

std::string ExpectedUnit(const PluginCase& c, const std::string& stored) {
    // Cut first, then rewritten, so a pair whose second byte lies beyond the width stays as it is.
    std::string unit = stored.substr(0, c.unitWidth);
    const size_t escape = unit.find("\x80\x03");
    // The first pair 0x80 0x03 becomes 0x1D and the character 3. The new literal is written in two
    // pieces because in one piece the 3 would be read as part of the hex escape.
    if (c.rewritesGlyphs && escape != std::string::npos)
        unit.replace(escape, 2,
                     "\x1D"
                     "3");
    return unit;
}

uint8_t ExpectedSignalType(const PluginCase& c, uint8_t stored) {
    switch (c.signal) {
        case Signal::FromDescriptor:
            return stored;
        case Signal::Zero:
            return 0;
        case Signal::LogarithmicFlag:
            return stored == 1 ? 1 : 0;
    }
    return 0;
}

// As a word, 70000 becomes 4464, its low 16 bits; as a register pair it becomes 32767, the end of
// the range.
int16_t ExpectedValue(const PluginCase& c, int32_t stored) {
    if (c.values == Values::Words)
        return static_cast<int16_t>(stored);
    return static_cast<int16_t>(std::clamp<int32_t>(stored, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

int64_t ExpectedTotal(const PluginCase& c, int64_t stored) {
    switch (c.totals) {
        case Totals::None:
            // RunHostPoll starts from this value, so getting it back shows that the plug-in wrote
            // none.
            return kTotalBefore;
        case Totals::Bits32:
            // Widened without sign: a stored -1 would be expected as 4294967295.
            return static_cast<uint32_t>(stored);
        case Totals::Bits64:
            return stored;
    }
    return 0;
}

int16_t Value(const _tagByteFloat& v) {
    return static_cast<int16_t>(v.nLow | v.nHigh << 8);
}

void ExpectSetting(const _tagByteFloat& got, int16_t value, uint8_t decimals, const char* what) {
    EXPECT_EQ(Value(got), value) << what;
    EXPECT_EQ(got.nDecimals, decimals) << what;
}

class PluginEndToEndTest : public testing::TestWithParam<PluginCase> {};

// One content object both fills the simulated recorder and yields the expectations, so a field is
// followed from the recorder to the host. The Expected functions apply what the model changes on
// the way.
TEST_P(PluginEndToEndTest, HostCallingOrderGivesTheRecordersContent) {
    const PluginCase& c = GetParam();
    const SimRecorderContent content = StandardRecorderContent(c.plugin, c.channels);
    CRecorderProfile profile;
    ASSERT_TRUE(MakeDriverProfile(c.plugin, content, &profile));
    // Must come before LoadDevice, since the bench sets the program folder in which the plug-in is
    // found.
    CRecorderBench bench({profile});
    ASSERT_TRUE(bench.IsReady());
    CDriverModule module;
    CDevice* device = module.LoadDevice(c.plugin);
    ASSERT_NE(device, nullptr) << "no driver " << c.plugin;

    HostSetup setup = RunHostSetup(*device, bench.Link(), c.state != State::NotAsked);
    // A failed set-up can leave channels partly filled, and the comparisons would then mean
    // nothing.
    ASSERT_TRUE(setup.ok);
    EXPECT_EQ(setup.capacity, 262144);
    EXPECT_EQ(setup.valueSize, 2);
    EXPECT_EQ(setup.deviceName, content.deviceName);
    // Guards the indexing below, as setup.channels has this many entries.
    ASSERT_EQ(setup.channelCount, c.channels);
    for (int ch = 0; ch < c.channels; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const SimChannel& stored = content.channels[ch];
        const HostChannel& got = setup.channels[ch];
        EXPECT_EQ(got.tag, stored.tag.substr(0, c.tagWidth));
        EXPECT_EQ(got.unit, ExpectedUnit(c, stored.unit));
        // The remainder picks the column of the channel's signal type, as types 0, 'P' and 1 take
        // turns. For K4HN7, channel 5 gives column 2 and so 3 decimals for range low.
        ExpectSetting(got.settings[0], stored.settings[0].value, c.rangeLowDecimals[ch % 3],
                      "range low");
        ExpectSetting(got.settings[1], stored.settings[1].value, c.rangeHighDecimals[ch % 3],
                      "range high");
        const char* names[5] = {"low-low", "low", "high", "high-high", "hysteresis"};
        // No per-type column here: alarms and hysteresis keep their stored decimals even where the
        // range ends switch to the alternate places.
        for (size_t i = 2; i < 7; ++i)
            ExpectSetting(got.settings[i], stored.settings[i].value, stored.settings[i].decimals,
                          names[i - 2]);
        EXPECT_EQ(got.signalType, ExpectedSignalType(c, stored.signalType));
        // Nothing is compared for NotAsked, because the field then just holds its default.
        if (c.state == State::FromRecorder) {
            EXPECT_EQ(got.state, stored.inUse ? 1 : 2);
        } else if (c.state == State::AlwaysInUse) {
            EXPECT_EQ(got.state, 1);
        }
    }

    // Works on the channel count and value size the set-up stored, so it cannot come first.
    ASSERT_TRUE(RunHostPoll(*device, setup, kTotalBefore));
    for (int ch = 0; ch < c.channels; ++ch) {
        const SimChannel& stored = content.channels[ch];
        EXPECT_EQ(setup.channels[ch].value, ExpectedValue(c, stored.value)) << "channel " << ch;
        EXPECT_EQ(setup.channels[ch].total, ExpectedTotal(c, stored.total)) << "channel " << ch;
    }

    // The host keeps count x 2 bytes of a buffer that may be no longer than that.
    std::array<uint8_t, 512> raw;
    // The filler marks untouched bytes: with 4 channels, bytes 8 to 511 must still be 0xAB after
    // the read.
    raw.fill(0xAB);
    ASSERT_EQ(device->ReadValues(static_cast<int16_t>(c.channels), raw.data()), 1);
    EXPECT_TRUE(std::all_of(raw.begin() + 2 * c.channels, raw.end(), [](uint8_t b) {
        return b == 0xAB;
    })) << "wrote beyond the count values";

    char text[kDeviceTextSize] = {};
    EXPECT_EQ(device->GetModelName(text), 1);
    EXPECT_STREQ(text, c.modelText);
    EXPECT_EQ(device->GetDriverName(text), 1);
    EXPECT_STREQ(text, c.driverText);
    // K77U3 is NotAsked as well but is left out through its signal kind. The others must answer 0
    // and leave the 9 in place.
    if (c.state == State::NotAsked && c.signal != Signal::LogarithmicFlag) {
        uint8_t state = 9;
        EXPECT_EQ(device->ReadChannelState(0, &state), 0) << "a model without channel states";
        EXPECT_EQ(state, 9);
    }
}

// GoogleTest needs unique test names without spaces or punctuation, which the plug-in names meet.
INSTANTIATE_TEST_SUITE_P(Plugins, PluginEndToEndTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.plugin); });

}  // namespace
