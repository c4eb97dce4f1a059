#include "datafile/CK77U53Cfg.h"

#include <cstring>
#include <limits>

#include "datafile/CGrfSegment.h"
#include "datafile/GrfBytes.h"

namespace {
// Offsets in the configuration image; channel blocks repeat every 60 bytes, set-points every
// 44 bytes per channel and 8 per set-point, enable entries every 12 bytes.
constexpr size_t kAlias = 2, kAliasWidth = 42;
constexpr size_t kInterval = 44;
constexpr size_t kChannelCount = 46;
constexpr size_t kChannelBlock = 60;
constexpr size_t kName = 82, kNameWidth = 16;
constexpr size_t kSignalType = 98;
constexpr size_t kOption = 99;
constexpr size_t kUnit = 100, kUnitWidth = 12;
constexpr size_t kSignalHigh = 112, kSignalLow = 114;
constexpr size_t kRangeHigh = 116, kRangeLow = 118;
constexpr size_t kDecimals = 120;
constexpr size_t kSetPoints = 338, kSetPointBlock = 44, kSetPointSize = 8, kSetPointCount = 4;
constexpr size_t kEnable = 528, kEnableEntry = 12;
constexpr size_t kDeviceOption = 529;
constexpr size_t kStation = 662;
constexpr uint8_t kHighAlarm = 1;
constexpr uint8_t kLowAlarm = 2;

size_t Block(int ch) {
    return kChannelBlock * static_cast<size_t>(ch);
}

float Scaled(int16_t value, unsigned decimals) {
    return static_cast<float>(value / PowerOfTen(decimals));
}
}  // namespace

bool CK77U53Cfg::Load(CGrfSegment* segment) {
    return segment != nullptr && segment->GetDataSize() >= kImageSize &&
           segment->Read(0, kImageSize, m_image.data()) == kImageSize;
}

int16_t CK77U53Cfg::Int16(size_t offset) const {
    return static_cast<int16_t>(ReadU16(m_image.data() + offset));
}

// Texts end at their zero byte or at the end of their field, whichever comes first.
std::string CK77U53Cfg::Text(size_t offset, size_t width) const {
    const char* text = reinterpret_cast<const char*>(m_image.data() + offset);
    return std::string(text, strnlen(text, width));
}

std::string CK77U53Cfg::GetAlias() const {
    return Text(kAlias, kAliasWidth);
}

int CK77U53Cfg::GetChannelCount() const {
    const int stored = ReadU16(m_image.data() + kChannelCount);
    return stored < kChannels ? stored : kChannels;
}

uint8_t CK77U53Cfg::GetSignalType(int ch) const {
    return ValidChannel(ch) ? Byte(kSignalType + Block(ch)) : 0;
}

float CK77U53Cfg::RangeEnd(int ch, size_t offset) const {
    return Scaled(Int16(offset + Block(ch)), Byte(kDecimals + Block(ch)));
}

bool CK77U53Cfg::GetRange(int ch, float* low, float* high) const {
    if (!ValidChannel(ch))
        return false;
    *low = RangeEnd(ch, kRangeLow);
    *high = RangeEnd(ch, kRangeHigh);
    return true;
}

bool CK77U53Cfg::GetSignalRange(int ch, float* low, float* high) const {
    if (!ValidChannel(ch))
        return false;
    const unsigned decimals = SignalRangeDecimals(GetSignalType(ch));
    *low = Scaled(Int16(kSignalLow + Block(ch)), decimals);
    *high = Scaled(Int16(kSignalHigh + Block(ch)), decimals);
    return true;
}

std::string CK77U53Cfg::GetChannelName(int ch) const {
    return ValidChannel(ch) ? Text(kName + Block(ch), kNameWidth) : std::string();
}

std::string CK77U53Cfg::GetChannelUnit(int ch) const {
    return ValidChannel(ch) ? Text(kUnit + Block(ch), kUnitWidth) : std::string();
}

uint8_t CK77U53Cfg::GetDecimals(int ch) const {
    return ValidChannel(ch) ? Byte(kDecimals + Block(ch)) : 0;
}

uint16_t CK77U53Cfg::GetRecordInterval() const {
    return ReadU16(m_image.data() + kInterval);
}

uint8_t CK77U53Cfg::GetChannelOption(int ch) const {
    return ValidChannel(ch) ? Byte(kOption + Block(ch)) : 0;
}

int CK77U53Cfg::GetStationAddress() const {
    return Byte(kStation);
}

float CK77U53Cfg::SmallestSetPoint(int ch, uint8_t kind, float fallback) const {
    float smallest = std::numeric_limits<float>::infinity();
    bool found = false;
    for (size_t k = 0; k < kSetPointCount; ++k) {
        const size_t at = kSetPoints + kSetPointBlock * static_cast<size_t>(ch) + kSetPointSize * k;
        if (Byte(at) != kind)
            continue;
        const float value = Scaled(Int16(at + 2), Byte(at + 4));
        if (!found || value < smallest)
            smallest = value;
        found = true;
    }
    return found ? smallest : fallback;
}

float CK77U53Cfg::GetAlarmHighHigh(int ch) const {
    if (!ValidChannel(ch))
        return 0.0f;
    return SmallestSetPoint(ch, kHighAlarm, RangeEnd(ch, kRangeHigh));
}

float CK77U53Cfg::GetAlarmHigh(int ch) const {
    return GetAlarmHighHigh(ch);
}

float CK77U53Cfg::GetAlarmLowLow(int ch) const {
    if (!ValidChannel(ch))
        return 0.0f;
    return SmallestSetPoint(ch, kLowAlarm, RangeEnd(ch, kRangeLow));
}

float CK77U53Cfg::GetAlarmLow(int ch) const {
    return GetAlarmLowLow(ch);
}

int CK77U53Cfg::GetChannelEnable(int ch) const {
    return ValidChannel(ch) ? Byte(kEnable + kEnableEntry * static_cast<size_t>(ch)) : 0;
}

int CK77U53Cfg::GetDeviceOption() const {
    return Byte(kDeviceOption);
}

unsigned CK77U53Cfg::SignalRangeDecimals(uint8_t signalType) {
    if (signalType <= 6)
        return 3;
    if (signalType == 7)
        return 2;
    if (signalType <= 27)
        return 1;
    if (signalType == 28)
        return 0;
    if (signalType == 29)
        return 1;
    if (signalType == 30)
        return 0;
    if (signalType <= 34)
        return 3;
    return 0;
}
