#include "BlockConfigImage.h"

#include <cmath>
#include <cstring>

#include "RecorderText.h"
#include "RegisterWords.h"
#include "platform/UnitGlyphs.h"

namespace {

constexpr size_t kConfigWord = 44;
constexpr size_t kChannelCount = 46;
constexpr size_t kChannelEntries = 80;
constexpr size_t kChannelEntrySize = 60;
constexpr size_t kAlarmEntries = 336;
constexpr size_t kAlarmEntrySize = 44;
constexpr int kSetPoints = 4;
constexpr uint8_t kHighSetPoint = 1;
constexpr uint8_t kLowSetPoint = 2;

const uint8_t* ChannelEntry(const uint8_t* image, int channel) {
    return image + kChannelEntries + kChannelEntrySize * channel;
}

const uint8_t* AlarmEntry(const uint8_t* image, int channel) {
    return image + kAlarmEntries + kAlarmEntrySize * channel;
}

_tagByteFloat Packed(const uint8_t* value, uint8_t decimals) {
    return _tagByteFloat{value[0], value[1], decimals};
}

double Meaning(const _tagByteFloat& value) {
    return LittleInt16(&value.nLow) / std::pow(10.0, value.nDecimals);
}

}  // namespace

int16_t BlockConfigWord(const uint8_t* image) {
    return LittleInt16(image + kConfigWord);
}

int16_t BlockChannelCount(const uint8_t* image) {
    return LittleInt16(image + kChannelCount);
}

const uint8_t* BlockChannelTag(const uint8_t* image, int channel) {
    return ChannelEntry(image, channel) + 2;
}

const uint8_t* BlockChannelUnit(const uint8_t* image, int channel) {
    return ChannelEntry(image, channel) + 20;
}

void CopyBlockChannelUnit(const uint8_t* image, int channel, char* destination, size_t size) {
    std::array<uint8_t, kBlockUnitWidth + 1> unit{};  // the rewrite may read one byte past
    std::memcpy(unit.data(), BlockChannelUnit(image, channel), kBlockUnitWidth);
    RewriteUnitGlyphs(unit.data(), kBlockUnitWidth);
    CopyRecorderText(destination, size, unit.data(), kBlockUnitWidth);
}

uint8_t BlockSignalType(const uint8_t* image, int channel) {
    const uint8_t code = ChannelEntry(image, channel)[18];
    return code == 5 || code == 6 ? 1 : 0;
}

_tagByteFloat BlockRange(const uint8_t* image, int channel, bool high) {
    const uint8_t* entry = ChannelEntry(image, channel);
    return Packed(entry + (high ? 36 : 38), entry[40]);
}

_tagByteFloat BlockHysteresis(const uint8_t* image, int channel) {
    const uint8_t* entry = AlarmEntry(image, channel);
    return Packed(entry + 34, entry[36]);
}

_tagByteFloat BlockAlarmLimit(const uint8_t* image, int channel, AlarmLimit limit) {
    const bool low = limit == AlarmLimit::LowLow || limit == AlarmLimit::Low;
    const bool largest = limit == AlarmLimit::Low || limit == AlarmLimit::HighHigh;
    const uint8_t kind = low ? kLowSetPoint : kHighSetPoint;
    const uint8_t* entry = AlarmEntry(image, channel);
    bool found = false;
    _tagByteFloat best{};
    for (int k = 0; k < kSetPoints; ++k) {
        const uint8_t* setPoint = entry + 2 + 8 * k;
        if (setPoint[0] != kind)
            continue;
        const _tagByteFloat candidate = Packed(setPoint + 2, setPoint[4]);
        const bool better =
            largest ? Meaning(candidate) > Meaning(best) : Meaning(candidate) < Meaning(best);
        if (!found || better)
            best = candidate;
        found = true;
    }
    return found ? best : BlockRange(image, channel, !low);
}
