/*
 * Builds the raw byte images a simulated recorder is described by: memory, holding registers and,
 * for K77U3, input registers. MakeDriverProfile chooses the path by plugin name: K77U3 is written
 * as a configuration image and then copied into the holding registers, while other names are
 * looked up in kModelMaps, whose row says where each item lies. StandardRecorderContent supplies
 * repeatable channels, and FindDriverProfile feeds them to MakeDriverProfile. MakeMeterProfile
 * stands apart and writes only float values and scaled totals. Both driver paths fill a local
 * profile and hand it over last, so a failure leaves the caller's profile as it was.
 */
#include "recsim/DriverProfiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "datafile/K77ConfigImage.h"
#include "platform/LittleEndian.h"

namespace {

// Shape of an 80-byte channel descriptor, as PutDescriptor writes it. KPSettings mixes the other
// two: texts placed as in K, settings starting at byte 34 as in P, and no signal type byte.
enum class Layout : uint8_t { P, K, KPSettings };
// How the channels' in-use flags reach memory: not at all, as two counts of leading channels, or
// as one byte per channel.
enum class States : uint8_t { None, Groups, Table };

// Where a model keeps its things: memory addresses are bytes, registers 16-bit words.
struct ModelMap {
    const char* plugin;
    const char* identity;
    IdentityForm form;
    uint16_t nameAddress;
    uint16_t countAddress;
    uint16_t descriptorBase;
    Layout layout;
    uint16_t valuesRegister;
    // Also the distance between channels: the value of channel c starts at valuesRegister +
    // registersPerValue * c.
    int registersPerValue;
    // Besides locating the totals, this closes the value area when it lies above valuesRegister,
    // so moving it changes how many channels RegisterRoom allows.
    uint16_t totalsRegister;
    int totalBytes;  // 0: no totals
    States states;
    bool glyphUnits;  // writes unit glyphs as 0x80 and a code
};

// clang-format off
const ModelMap kModelMaps[] = {
    {"P4HN3", "RZP8R",      IdentityForm::Ascii, 0x1023, 0x1013, 0x1040, Layout::P,          0,  1, 64,  4, States::None, false},
    {"P6HN7", "RZP6HN7",    IdentityForm::Ascii, 0x1033, 0x1024, 0x1050, Layout::P,          0,  1, 64,  4, States::None, false},
    {"K9HN3", "RZK9HN3555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC048, Layout::K,          0,  2, 36,  4, States::None, false},
    {"K7HN3", "RZK7HN3555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC048, Layout::K,          6,  1, 10,  4, States::None, false},
    {"K4HN3", "RZK4HN3555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC048, Layout::K,          24, 1, 36,  4, States::Groups, false},
    {"K4HN7", "RZK4HN7555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC048, Layout::K,          24, 1, 36,  8, States::Groups, false},
    {"K4HD7", "RZK4HD7555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC048, Layout::K,          32, 1, 48,  8, States::Groups, false},
    {"K7HN7", "RZK7HN7555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC040, Layout::K,          6,  1, 12,  8, States::None, false},
    {"K4JN3", "RZK4JN3555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC046, Layout::KPSettings, 24, 1, 36,  4, States::Groups, false},
    {"K4JN7", "RZK4JN7555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC046, Layout::KPSettings, 24, 1, 36,  8, States::Groups, false},
    {"D7HY3", "RZD7HY3555", IdentityForm::Rtu10, 0xC002, 0xC000, 0xC040, Layout::KPSettings, 8,  1, 0,   0, States::None, false},
    {"K6HN7", "RZK6HN7555", IdentityForm::Rtu10, 0x1033, 0x1024, 0x1050, Layout::P,          80, 1, 120, 8, States::Table, true},
};
// clang-format on

constexpr const char* kBlockPlugin = "K77U3";
constexpr int kMaxChannels = 64;
constexpr int kBlockChannels = K77Image::kChannels;
constexpr uint16_t kGroupCountsAddress = 0xC01E;
constexpr uint16_t kStateTableAddress = 0x1DC8;
// Matches the room of K6HN7, (120 - 80) / 1 = 40 channels. Its 40 descriptors of 80 bytes from
// 0x1050 end at 0x1CD0, below the table at 0x1DC8; more channels would run towards it.
constexpr int kStateTableChannels = 40;
constexpr size_t kDescriptorSize = 80;

// Returns a pointer into the static table, valid for the whole run, or null for a name without a
// row. K77U3 has no row, so callers test for it first.
const ModelMap* FindMap(const std::string& plugin) {
    for (const ModelMap& map : kModelMaps)
        if (plugin == map.plugin)
            return &map;
    return nullptr;
}

// Cuts text longer than the field and writes no terminator or padding: a shorter text ends in the
// zeros the image started with, and one of full width runs up to the next field. The caller must
// make sure that the field lies inside the image.
void PutText(std::vector<uint8_t>& image, size_t at, const std::string& text, size_t width) {
    std::memcpy(&image[at], text.data(), std::min(text.size(), width));
}

// Recorder memory and the packed settings: the value low byte first, then its decimals.
void PutSetting(std::vector<uint8_t>& image, size_t at, const SimSetting& setting) {
    // A negative value is stored in two's complement: -100 with one decimal becomes the bytes 9C
    // FF 01.
    WriteU16(&image[at], static_cast<uint16_t>(setting.value));
    image[at + 2] = setting.decimals;
}

// Registers travel high byte first; wider numbers start with their lowest register.
void PutRegisters(std::vector<uint8_t>& image, size_t reg, uint64_t value, int registers) {
    // The register index is doubled to reach its byte. For example, 100000 (0x000186A0) in two
    // registers gives 86 A0 00 01; with one register the upper half is dropped and 0x86A0 remains.
    for (int i = 0; i < registers; ++i) {
        const auto word = static_cast<uint16_t>(value >> (16 * i));
        image[2 * (reg + i)] = static_cast<uint8_t>(word >> 8);
        image[2 * (reg + i) + 1] = static_cast<uint8_t>(word & 0xFF);
    }
}

void PutDescriptor(std::vector<uint8_t>& memory, size_t at, Layout layout, const SimChannel& c) {
    const bool pText = layout == Layout::P;
    // In the K text form byte 0 of the descriptor is left alone and the texts take bytes 1 to 16
    // and 17 to 33; in the P form they take 0 to 11 and 12 to 33. Both end just before byte 34,
    // where the signal type or the first setting follows.
    PutText(memory, at + (pText ? 0 : 1), c.tag, pText ? 12 : 16);
    PutText(memory, at + (pText ? 12 : 17), c.unit, pText ? 22 : 17);
    const size_t settings = layout == Layout::K ? 35 : 34;
    for (size_t i = 0; i < c.settings.size(); ++i)
        PutSetting(memory, at + settings + 3 * i, c.settings[i]);
    if (layout == Layout::P)
        memory[at + 59] = c.signalType;
    if (layout == Layout::K) {
        memory[at + 34] = c.signalType;
        memory[at + 56] = c.alternateDecimals[0];
        memory[at + 57] = c.alternateDecimals[1];
    }
}

// The in-use channels of each group of the rule at 0xC01E must come first in their group.
bool PutGroupCounts(std::vector<uint8_t>& memory, const std::vector<SimChannel>& channels) {
    // Two counts can describe only unbroken runs, so a used channel must find its count equal to
    // its place in the group. With channels 0, 1 and 3 in use, channel 3 meets a count of 2 and
    // the function fails. The counts are stored after the loop, so a failure writes nothing.
    uint8_t counts[2] = {};
    for (size_t c = 0; c < channels.size(); ++c) {
        const int group = c < 8 ? 0 : 1;
        const size_t inGroup = c < 8 ? c : c - 8;
        if (channels[c].inUse && counts[group] != inGroup)
            return false;
        if (channels[c].inUse)
            ++counts[group];
    }
    memory[kGroupCountsAddress] = counts[0];
    memory[kGroupCountsAddress + 3] = counts[1];
    return true;
}

void PutStateTable(std::vector<uint8_t>& memory, const std::vector<SimChannel>& channels) {
    // Stops at the table's 40 entries; channels beyond them are skipped without an error.
    for (size_t c = 0; c < channels.size() && c < kStateTableChannels; ++c)
        memory[kStateTableAddress + c] = channels[c].inUse ? 1 : 0;
}

CRecorderProfile BaseProfile(const std::string& name, IdentityForm form, const char* identity) {
    CRecorderProfile profile;
    profile.name = name;
    profile.description = "recorder of the " + name + " driver";
    profile.identityForm = form;
    profile.identity = identity;
    // 65536 bytes let any 16-bit address index the memory directly. The holding image of 8192
    // bytes has room for 4096 registers.
    profile.memory.assign(65536, 0);
    profile.holding.assign(8192, 0);
    profile.timeInfo = {6, 8, 5, 17, 10, 20, 30};
    return profile;
}

// Number of channels whose values fit before the totals begin. K7HN3 has (10 - 6) / 1 = 4 and
// K9HN3, with two registers a value, (36 - 0) / 2 = 18. Without totals above the values nothing
// bounds the area, and the general limit of 64 applies.
int RegisterRoom(const ModelMap& map) {
    if (map.totalBytes == 0 || map.totalsRegister < map.valuesRegister)
        return kMaxChannels;
    return std::min(kMaxChannels,
                    (map.totalsRegister - map.valuesRegister) / map.registersPerValue);
}

bool MakeRegisterProfile(const ModelMap& map, const SimRecorderContent& content,
                         CRecorderProfile* profile) {
    const auto& channels = content.channels;
    // Checked before anything is written, because one channel too many would have its value
    // overwritten by the first total.
    if (static_cast<int>(channels.size()) > RegisterRoom(map))
        return false;
    CRecorderProfile made = BaseProfile(map.plugin, map.form, map.identity);
    PutText(made.memory, map.nameAddress, content.deviceName, 17);
    made.memory[map.countAddress] = static_cast<uint8_t>(channels.size());
    if (map.states == States::Groups && !PutGroupCounts(made.memory, channels))
        return false;
    if (map.states == States::Table)
        PutStateTable(made.memory, channels);
    for (size_t c = 0; c < channels.size(); ++c) {
        PutDescriptor(made.memory, map.descriptorBase + kDescriptorSize * c, map.layout,
                      channels[c]);
        PutRegisters(made.holding, map.valuesRegister + map.registersPerValue * c,
                     static_cast<uint32_t>(channels[c].value), map.registersPerValue);
        // The total is cut to the model's width: 5000000000 in a 4-byte total keeps its low 32
        // bits, 705032704, while an 8-byte total holds it whole.
        if (map.totalBytes != 0)
            PutRegisters(made.holding, map.totalsRegister + map.totalBytes / 2 * c,
                         static_cast<uint64_t>(channels[c].total), map.totalBytes / 2);
    }
    *profile = std::move(made);
    return true;
}

// Signal type codes of the four-channel recorder: 5 and 6 are its logarithmic ones.
constexpr uint8_t kBlockLogCode = 5;

// Translates the signal type used in SimChannel into this recorder's own code. Types other than 1
// and 'P' become 0, and the result also decides whether BlockRawValue counts linearly or in
// mantissa steps.
uint8_t BlockSignalCode(uint8_t signalType) {
    return signalType == 1 ? kBlockLogCode : signalType == 'P' ? 3 : 0;
}

// The four-channel recorder's logarithmic numbers (range ends and values): a signed decimal
// exponent in the low byte and a mantissa in tenths, 10 to 99, in the high byte, so that the
// number is 10^exponent x mantissa / 10. Counted here in mantissa steps from 1.0E-128 up.
constexpr int kTenthsPerDecade = 90;
// The lowest exponent a signed byte can hold. Counting from it keeps steps at or above zero, which
// the division and remainder in BlockLogNumber rely on.
constexpr int kLowestExponent = -128;

// Turns a packed number into its place on the step scale, where equal distances are roughly equal
// ratios. 1.0E-03 is 0x0AFD and gives (-3 + 128) * 90 = 11250. A mantissa outside 10 to 99 is
// pulled to the nearer limit, so a zero word counts as 1.0E+00.
int BlockLogStep(int16_t number) {
    const int exponent = static_cast<int8_t>(number & 0xFF);
    const int tenths = std::clamp(number >> 8 & 0xFF, 10, 99);
    return (exponent - kLowestExponent) * kTenthsPerDecade + tenths - 10;
}

// Reverses BlockLogStep for steps 0 to 23039; a higher step would need an exponent above 127,
// which the low byte cannot hold.
int16_t BlockLogNumber(int step) {
    const int exponent = step / kTenthsPerDecade + kLowestExponent;
    const int tenths = step % kTenthsPerDecade + 10;
    return static_cast<int16_t>(static_cast<uint16_t>(tenths << 8 | (exponent & 0xFF)));
}

// Takes the mantissa in tenths, so (2, 50) is 5.0E+02.
int16_t BlockLogNumber(int exponent, int tenths) {
    return BlockLogNumber((exponent - kLowestExponent) * kTenthsPerDecade + tenths - 10);
}

// Between the range ends as the four-channel recorder counts: linear values as numbers with
// the range's decimal count, logarithmic ones in mantissa steps.
int16_t BlockRawValue(const SimChannel& channel, double position) {
    const int16_t low = channel.settings[0].value;
    const int16_t high = channel.settings[1].value;
    // Linear example: from -101 to 1010, position 0.4 adds 444 and gives 343. The subtraction is
    // done in int, so a wide range does not overflow 16 bits.
    if (BlockSignalCode(channel.signalType) != kBlockLogCode)
        return static_cast<int16_t>(low + std::lround(position * (high - low)));
    // Logarithmic example: 1.0E-03 to 1.0E+03 are steps 11250 and 11790. Position 0.6 adds 324 and
    // gives 11574, which is 128 decades and 54 steps, so exponent 0 and mantissa 64, or 6.4E+00.
    const int from = BlockLogStep(low);
    return BlockLogNumber(from +
                          static_cast<int>(std::lround(position * (BlockLogStep(high) - from))));
}

// The configuration image lies in the holding registers (block b from its first register);
// values and totals are input registers.
bool MakeBlockProfile(const SimRecorderContent& content, CRecorderProfile* profile) {
    const auto& channels = content.channels;
    if (channels.size() > kBlockChannels)
        return false;
    CRecorderProfile made = BaseProfile(kBlockPlugin, IdentityForm::Rtu8, "K77U3535");
    using namespace K77Image;
    std::vector<uint8_t> image(kSize, 0);
    PutText(image, kAlias, content.deviceName, 32);
    WriteU16(&image[kInterval], 30);
    WriteU16(&image[kChannelCount], static_cast<uint16_t>(channels.size()));
    // The values start at register 30000, byte 60000, so this image has to be far larger than the
    // holding one.
    made.input.assign(65536, 0);
    for (size_t c = 0; c < channels.size(); ++c) {
        const SimChannel& ch = channels[c];
        const int n = static_cast<int>(c);
        PutText(image, ChannelField(n, kName), ch.tag, kNameWidth);
        image[ChannelField(n, kSignalType)] = BlockSignalCode(ch.signalType);
        PutText(image, ChannelField(n, kUnit), ch.unit, kUnitWidth);
        WriteU16(&image[ChannelField(n, kRangeHigh)], static_cast<uint16_t>(ch.settings[1].value));
        WriteU16(&image[ChannelField(n, kRangeLow)], static_cast<uint16_t>(ch.settings[0].value));
        // The image has one decimal count for the range, taken from its low end.
        image[ChannelField(n, kDecimals)] = ch.settings[0].decimals;
        // Kind and setting are paired by index: the outer low and high limits come first, then the
        // inner ones. Changing the order of one array requires the same change in the other.
        const uint8_t kinds[4] = {kLowSetPoint, kHighSetPoint, kLowSetPoint, kHighSetPoint};
        const size_t settingOf[4] = {2, 5, 3, 4};  // low-low, high-high, low, high
        for (size_t k = 0; k < kSetPointCount; ++k) {
            image[SetPoint(n, k)] = kinds[k];
            PutSetting(image, SetPoint(n, k) + kSetPointValue, ch.settings[settingOf[k]]);
        }
        PutSetting(image, AlarmField(n, kHysteresis), ch.settings[6]);
        PutRegisters(made.input, 30000 + c, static_cast<uint16_t>(ch.value), 1);
        PutRegisters(made.input, 30012 + 2 * c, static_cast<uint32_t>(ch.total), 2);
    }
    // The blocks are copied byte for byte, so numbers in the configuration stay low byte first,
    // unlike the values and totals that PutRegisters writes. Image bytes outside the blocks do not
    // reach the registers.
    for (const Block& block : kBlocks)
        std::memcpy(&made.holding[2 * size_t{block.firstRegister}], &image[block.imageOffset],
                    block.bytes);
    PutStateTable(made.memory, channels);
    *profile = std::move(made);
    return true;
}

// The K6 and the block-configuration recorders write superscripts as glyph codes; the
// others hold plain GBK unit texts.
bool WritesUnitGlyphs(const std::string& plugin) {
    if (plugin == kBlockPlugin)
        return true;
    const ModelMap* map = FindMap(plugin);
    return map != nullptr && map->glyphUnits;
}

// The four-channel recorder's 16-bit numbers: a logarithmic channel measures 1.0E-03 to
// 1.0E+03 with alarm set-points at 1.0E-02, 1.0E-01, 1.0E+02 and 5.0E+02 (whose numbers
// order as their values do), and each channel's value lies on its range.
void FitBlockChannel(int c, SimChannel& channel) {
    if (BlockSignalCode(channel.signalType) == kBlockLogCode) {
        channel.settings[0].value = BlockLogNumber(-3, 10);
        channel.settings[1].value = BlockLogNumber(3, 10);
        channel.settings[2].value = BlockLogNumber(-2, 10);
        channel.settings[3].value = BlockLogNumber(-1, 10);
        channel.settings[4].value = BlockLogNumber(2, 10);
        channel.settings[5].value = BlockLogNumber(2, 50);
    }
    // For channels 0 to 3 the positions are 0.2, 0.4, 0.6 and 0.8, all inside the range. The
    // logarithmic range ends must be set before this, since the value is computed from them.
    channel.value = BlockRawValue(channel, (c + 1) / 5.0);
}

}  // namespace

// Each channel depends only on the plugin and its own index, so asking for more channels leaves
// the earlier ones unchanged. HistoryValue relies on this when it asks for just enough channels to
// reach the one it needs.
SimRecorderContent StandardRecorderContent(const std::string& plugin, int channels) {
    SimRecorderContent content{"BOILER-HOUSE-0003", {}};
    const char* glyphUnit = WritesUnitGlyphs(plugin) ? "m\x80\x03/h" : "\xB6\xD6/h";  // m3/h, t/h
    const char* units[4] = {"m3/h", glyphUnit, "\xA1\xE6", "kPa"};
    const uint8_t signalTypes[3] = {0, 'P', 1};
    for (int c = 0; c < channels; ++c) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "TEMP-%02d", c);
        SimChannel channel{};
        // The first tag has 16 characters: it fills the K tag field exactly and is cut to
        // FLOW-INLET-N in the P form.
        channel.tag = c == 0 ? "FLOW-INLET-NORTH" : tag;
        channel.unit = units[c % 4];
        const auto s = static_cast<int16_t>(c);
        channel.settings = {{{static_cast<int16_t>(-100 - s), 1},
                             {static_cast<int16_t>(1000 + 10 * s), 2},
                             {static_cast<int16_t>(-50 + s), 0},
                             {static_cast<int16_t>(-20 + s), 0},
                             {static_cast<int16_t>(500 + s), 1},
                             {static_cast<int16_t>(800 + s), 1},
                             {static_cast<int16_t>(5 + s), 1}}};
        channel.alternateDecimals = {3, 4};
        channel.signalType = signalTypes[c % 3];
        // Channels 0 to 5 and 8 to 10 are in use. This keeps the used channels first in each
        // group, as PutGroupCounts demands; with 14 channels the counts are 6 and 3.
        channel.inUse = c < 8 ? c < 6 : c < 11;
        channel.value = c == 3 ? 100000 : 111 * c - 200;
        channel.total = c == 1 ? -12345 : 5000000000LL + 1000 * c;
        if (plugin == kBlockPlugin)
            FitBlockChannel(c, channel);
        content.channels.push_back(channel);
    }
    return content;
}

bool MakeDriverProfile(const std::string& plugin, const SimRecorderContent& content,
                       CRecorderProfile* profile) {
    if (plugin == kBlockPlugin)
        return MakeBlockProfile(content, profile);
    const ModelMap* map = FindMap(plugin);
    return map != nullptr && MakeRegisterProfile(*map, content, profile);
}

// Positions outside 0 to 1 are clamped. Apart from K77U3, the result is a share of the full 16-bit
// scale and ignores the channel's range: 0.5 gives 32768.
uint16_t SimRawValue(const std::string& plugin, const SimChannel& channel, double position) {
    position = std::clamp(position, 0.0, 1.0);
    if (plugin == kBlockPlugin)
        return static_cast<uint16_t>(BlockRawValue(channel, position));
    return static_cast<uint16_t>(std::lround(position * 65535.0));
}

int DriverProfileChannels(const std::string& plugin) {
    if (plugin == kBlockPlugin)
        return kBlockChannels;
    const ModelMap* map = FindMap(plugin);
    return map != nullptr ? RegisterRoom(*map) : 0;
}

std::vector<std::string> DriverProfileNames() {
    std::vector<std::string> names;
    for (const ModelMap& map : kModelMaps)
        names.emplace_back(map.plugin);
    names.emplace_back(kBlockPlugin);
    return names;
}

bool FindDriverProfile(const std::string& name, CRecorderProfile* profile) {
    // An unknown name has room for 0 channels and fails here. Small models get their full room,
    // such as 4 for K7HN3, and larger ones stop at 14.
    const int channels = std::min(DriverProfileChannels(name), 14);
    return channels > 0 &&
           MakeDriverProfile(name, StandardRecorderContent(name, channels), profile);
}

std::vector<SimMeter> StandardMeters() {
    // In tenths, 429496729.5 is 4294967295, the largest number 32 bits hold. In hundredths,
    // 92233720368.54 no longer fits 32 bits.
    return {
        {1, 0, {12.5f, -3.25f, 0.0f, 1000.75f}, {125.5, 0.0, 99999.25, 1.0e6}},
        {2, 1, {1.5f, 2.5f, 3.5f, 4.5f}, {429496729.5, 0.1, 12.3, 0.0}},
        {3, 4, {-1.0f, 7.0f, 8.5f, 100.0f}, {-250.75, 92233720368.54, 0.01, 5.0}},
    };
}

// The mode indexes the identity list unchecked, so it must be 0 to 4. Values are stored as the bit
// patterns of 32-bit floats, lowest register first.
CRecorderProfile MakeMeterProfile(const SimMeter& meter) {
    // The fourth and seventh characters of the identity pick modes 1 to 4.
    const char* identities[5] = {"FLOW-M0", "RZK4HN3555", "RZK4HN7555", "RZK7HN3555", "RZK7HN7555"};
    const bool ascii = meter.mode == 0;
    CRecorderProfile profile =
        BaseProfile("meter-mode-" + std::to_string(meter.mode),
                    ascii ? IdentityForm::Ascii : IdentityForm::Rtu10, identities[meter.mode]);
    profile.station = meter.station;
    const size_t valuesRegister = ascii ? 192 : 0;
    for (size_t c = 0; c < meter.values.size(); ++c)
        PutRegisters(profile.holding, valuesRegister + 2 * c,
                     std::bit_cast<uint32_t>(meter.values[c]), 2);
    // Four values fill eight registers, so in modes 3 and 4 they end at register 7, clear of the
    // totals at 10.
    const size_t totalsRegister = meter.mode == 0 ? 320 : meter.mode <= 2 ? 36 : 10;
    const bool wide = meter.mode == 2 || meter.mode == 4;
    for (size_t c = 0; c < meter.totals.size(); ++c) {
        const double total = meter.totals[c];
        // Mode 0 keeps the total as a float, modes 2 and 4 as 64-bit hundredths, and modes 1 and 3
        // as 32-bit tenths, so 12.3 becomes 123. Negative totals in the scaled forms are stored in
        // two's complement.
        const uint64_t stored = meter.mode == 0 ? std::bit_cast<uint32_t>(static_cast<float>(total))
                                : wide          ? static_cast<uint64_t>(std::llround(total * 100))
                                                : static_cast<uint32_t>(std::llround(total * 10));
        PutRegisters(profile.holding, totalsRegister + (wide ? 4 : 2) * c, stored, wide ? 4 : 2);
    }
    return profile;
}
