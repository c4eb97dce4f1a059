/*
 * Picks single settings out of a configuration image held in memory. Channel entries supply the
 * name, unit, signal type and range, while a separate alarm entry per channel supplies hysteresis
 * and set-points. The functions do no bounds checks, so callers must pass a complete image and a
 * channel it holds.
 */
#include "BlockConfigImage.h"

#include <array>
#include <cstring>

#include "RecorderText.h"
#include "platform/LittleEndian.h"
#include "platform/Numeric.h"
#include "platform/UnitGlyphs.h"

namespace {

int16_t Int16At(const uint8_t* bytes) {
    return static_cast<int16_t>(ReadU16(bytes));
}

const uint8_t* ChannelEntry(const uint8_t* image, int channel) {
    return image + K77Image::ChannelField(channel, 0);
}

const uint8_t* AlarmEntry(const uint8_t* image, int channel) {
    return image + K77Image::AlarmField(channel, 0);
}

_tagByteFloat Packed(const uint8_t* value, uint8_t decimals) {
    return _tagByteFloat{value[0], value[1], decimals};
}

// Int16At starts at nLow and runs on into nHigh, which relies on the struct being three bytes
// without padding. 1234 with 2 decimals gives 12.34.
long double Meaning(const _tagByteFloat& value) {
    return Int16At(&value.nLow) / Pow10(value.nDecimals);
}

}  // namespace

int16_t BlockConfigWord(const uint8_t* image) {
    return Int16At(image + K77Image::kInterval);
}

int16_t BlockChannelCount(const uint8_t* image) {
    return Int16At(image + K77Image::kChannelCount);
}

// The result points into the image, so it is valid only as long as the image is.
const uint8_t* BlockChannelTag(const uint8_t* image, int channel) {
    return ChannelEntry(image, channel) + K77Image::kName;
}

const uint8_t* BlockChannelUnit(const uint8_t* image, int channel) {
    return ChannelEntry(image, channel) + K77Image::kUnit;
}

void CopyBlockChannelUnit(const uint8_t* image, int channel, char* destination, size_t size) {
    std::array<uint8_t, K77Image::kUnitWidth + 1> unit{};  // the rewrite may read one byte past
    // The glyph rewrite works on this copy, so the image keeps the recorder's own codes and a
    // repeated call gives the same text.
    std::memcpy(unit.data(), BlockChannelUnit(image, channel), K77Image::kUnitWidth);
    RewriteUnitGlyphs(unit.data(), K77Image::kUnitWidth);
    CopyRecorderText(destination, size, unit.data(), K77Image::kUnitWidth);
}

uint8_t BlockSignalType(const uint8_t* image, int channel) {
    const uint8_t code = ChannelEntry(image, channel)[K77Image::kSignalType];
    return code == 5 || code == 6 ? 1 : 0;
}

_tagByteFloat BlockRange(const uint8_t* image, int channel, bool high) {
    const uint8_t* entry = ChannelEntry(image, channel);
    // Both range ends share the channel's one decimal count.
    return Packed(entry + (high ? K77Image::kRangeHigh : K77Image::kRangeLow),
                  entry[K77Image::kDecimals]);
}

_tagByteFloat BlockHysteresis(const uint8_t* image, int channel) {
    const uint8_t* entry = AlarmEntry(image, channel);
    return Packed(entry + K77Image::kHysteresis, entry[K77Image::kHysteresisDecimals]);
}

// Scans the channel's set-points for the wanted kind and keeps the extreme one. With low
// set-points 50 with 1 decimal (5.0) and 12 with 0 decimals, Low gives 12 and LowLow gives 5.0,
// although 50 is the larger raw number.
_tagByteFloat BlockAlarmLimit(const uint8_t* image, int channel, AlarmLimit limit) {
    const bool low = limit == AlarmLimit::LowLow || limit == AlarmLimit::Low;
    const bool largest = limit == AlarmLimit::Low || limit == AlarmLimit::HighHigh;
    const uint8_t kind = low ? K77Image::kLowSetPoint : K77Image::kHighSetPoint;
    const uint8_t* entry = AlarmEntry(image, channel);
    bool found = false;
    _tagByteFloat best{};
    for (size_t k = 0; k < K77Image::kSetPointCount; ++k) {
        const uint8_t* setPoint = entry + K77Image::kSetPoints + K77Image::kSetPointSize * k;
        if (setPoint[0] != kind)
            continue;
        const _tagByteFloat candidate =
            Packed(setPoint + K77Image::kSetPointValue, setPoint[K77Image::kSetPointDecimals]);
        const bool better =
            largest ? Meaning(candidate) > Meaning(best) : Meaning(candidate) < Meaning(best);
        // best starts out as zero, so the first match is taken without comparing; otherwise a
        // positive set-point could never win as the smallest. On equal values the earlier
        // set-point stays.
        if (!found || better)
            best = candidate;
        found = true;
    }
    // The low limits fall back to the low range end, the high limits to the high one.
    return found ? best : BlockRange(image, channel, !low);
}
