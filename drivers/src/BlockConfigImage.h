#pragma once
// The four-channel recorder's configuration image: eight register blocks read back to back,
// 676 bytes, its 16-bit numbers signed and stored low byte first.
#include <array>
#include <cstddef>
#include <cstdint>

#include "datafile/ChnlRecord.h"

inline constexpr size_t kBlockImageSize = 676;
inline constexpr int kBlockImageChannels = 4;

struct ConfigBlock {
    uint16_t firstRegister;
    uint16_t bytes;
    uint16_t imageOffset;
};

inline constexpr std::array<ConfigBlock, 8> kConfigBlocks{{
    {0, 56, 0},
    {400, 24, 56},
    {800, 240, 80},
    {1200, 16, 320},
    {1600, 176, 336},
    {2000, 12, 512},
    {2400, 136, 524},
    {2800, 16, 660},
}};

inline constexpr size_t kBlockDeviceNameOffset = 2;
inline constexpr size_t kBlockDeviceNameWidth = 32;
inline constexpr size_t kBlockTagWidth = 16;
inline constexpr size_t kBlockUnitWidth = 12;

enum class AlarmLimit : uint8_t { LowLow, Low, High, HighHigh };

int16_t BlockConfigWord(const uint8_t* image);
int16_t BlockChannelCount(const uint8_t* image);
const uint8_t* BlockChannelTag(const uint8_t* image, int channel);
const uint8_t* BlockChannelUnit(const uint8_t* image, int channel);
// The unit text as the plug-in hands it over: its glyph codes rewritten
// (`RewriteUnitGlyphs`), copied as a recorder text into size bytes.
void CopyBlockChannelUnit(const uint8_t* image, int channel, char* destination, size_t size);
// 1 for the signal type codes 5 and 6, else 0.
uint8_t BlockSignalType(const uint8_t* image, int channel);
_tagByteFloat BlockRange(const uint8_t* image, int channel, bool high);
_tagByteFloat BlockHysteresis(const uint8_t* image, int channel);
// Low-low is the smallest low set-point, low the largest; high the smallest high set-point,
// high-high the largest. Each set-point keeps its own decimal count and they are compared by
// the values they stand for. Without a set-point of the kind: the range end.
_tagByteFloat BlockAlarmLimit(const uint8_t* image, int channel, AlarmLimit limit);
