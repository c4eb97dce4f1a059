#pragma once
// The four-channel recorder's configuration image (its layout in datafile/K77ConfigImage.h):
// its 16-bit numbers are signed and stored low byte first.
#include <array>
#include <cstddef>
#include <cstdint>

#include "datafile/ChnlRecord.h"
#include "datafile/K77ConfigImage.h"

// The plug-in reports at most 32 bytes of the device name.
inline constexpr size_t kBlockDeviceNameWidth = 32;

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
