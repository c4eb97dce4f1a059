#pragma once
// Where things lie in the four-channel recorder's configuration image: 676 bytes that the
// recorder keeps in eight blocks of holding registers and a segmented file stores whole in its
// "CONFIG" segment. Numbers are little-endian. Header-only: the plug-ins, the upload, the
// segmented files and the simulator all read or build the image from this one table.
#include <array>
#include <cstddef>
#include <cstdint>

namespace K77Image {

inline constexpr size_t kSize = 676;
inline constexpr int kChannels = 4;

struct Block {
    uint16_t firstRegister;
    uint16_t bytes;
    uint16_t imageOffset;
};
// Read back to back, the blocks make up the whole image.
inline constexpr std::array<Block, 8> kBlocks{{
    {0, 56, 0},
    {400, 24, 56},
    {800, 240, 80},
    {1200, 16, 320},
    {1600, 176, 336},
    {2000, 12, 512},
    {2400, 136, 524},
    {2800, 16, 660},
}};

inline constexpr size_t kAlias = 2, kAliasWidth = 42;  // the device name
inline constexpr size_t kInterval = 44;                // record interval in seconds, 16-bit
inline constexpr size_t kChannelCount = 46;            // 16-bit
inline constexpr size_t kDeviceOption = 529;           // also byte 1 of channel 0's enable entry
inline constexpr size_t kStation = 662;

// Channel ch's block of 60 bytes at 80 + 60 x ch; the fields' places within it.
inline constexpr size_t kChannelBlocks = 80, kChannelBlockSize = 60;
inline constexpr size_t kName = 2, kNameWidth = 16;
inline constexpr size_t kSignalType = 18;
inline constexpr size_t kOption = 19;
inline constexpr size_t kUnit = 20, kUnitWidth = 12;
inline constexpr size_t kSignalHigh = 32, kSignalLow = 34;  // 16-bit, signed
inline constexpr size_t kRangeHigh = 36, kRangeLow = 38;    // 16-bit, signed
inline constexpr size_t kDecimals = 40;                     // of the measuring range

// Channel ch's alarm block of 44 bytes at 336 + 44 x ch: four set-points of 8 bytes from
// byte 2 (kind, then the value as signed 16-bit at 2 and its decimals at 4) and the
// hysteresis (signed 16-bit at 34, its decimals at 36).
inline constexpr size_t kAlarmBlocks = 336, kAlarmBlockSize = 44;
inline constexpr size_t kSetPoints = 2, kSetPointSize = 8, kSetPointCount = 4;
inline constexpr size_t kSetPointValue = 2, kSetPointDecimals = 4;
inline constexpr uint8_t kHighSetPoint = 1, kLowSetPoint = 2;  // kinds; others mark no alarm
inline constexpr size_t kHysteresis = 34, kHysteresisDecimals = 36;

// Channel ch's enable byte in its 12-byte entry at 528 + 12 x ch.
inline constexpr size_t kEnable = 528, kEnableEntrySize = 12;

constexpr size_t ChannelField(int ch, size_t field) {
    return kChannelBlocks + kChannelBlockSize * static_cast<size_t>(ch) + field;
}
constexpr size_t AlarmField(int ch, size_t field) {
    return kAlarmBlocks + kAlarmBlockSize * static_cast<size_t>(ch) + field;
}
constexpr size_t SetPoint(int ch, size_t k) {
    return AlarmField(ch, kSetPoints + kSetPointSize * k);
}
constexpr size_t Enable(int ch) {
    return kEnable + kEnableEntrySize * static_cast<size_t>(ch);
}

static_assert(kBlocks.back().imageOffset + kBlocks.back().bytes == kSize);
static_assert(ChannelField(0, kName) == 82 && AlarmField(0, 0) == kBlocks[4].imageOffset);
static_assert(SetPoint(0, 0) == 338 && Enable(0) + 1 == kDeviceOption);

}  // namespace K77Image
