/*
 * Decodes the four-channel recorder's configuration image into the values that the channel table
 * is built from. Load copies the whole image once and the getters pick their fields from that
 * copy, so Load must have succeeded before them. Measured values are signed 16-bit numbers with a
 * separate count of decimals. For a channel that does not exist the getters give 0, an empty text
 * or false.
 */
#include "datafile/CK77U53Cfg.h"

#include <cstring>
#include <limits>

#include "datafile/CGrfSegment.h"
#include "datafile/K77ConfigImage.h"
#include "platform/LittleEndian.h"
#include "platform/Numeric.h"

namespace {
using namespace K77Image;

// The stored number has its decimal point taken out: 1234 with 2 decimals is 12.34.
float Scaled(int16_t value, unsigned decimals) {
    return static_cast<float>(value / Pow10(decimals));
}
}  // namespace

// Data longer than the image is accepted and the rest ignored; shorter data is refused.
bool CK77U53Cfg::Load(CGrfSegment* segment) {
    return segment != nullptr && segment->GetDataSize() >= kImageSize &&
           segment->Read(0, kImageSize, m_image.data()) == kImageSize;
}

int16_t CK77U53Cfg::Int16(size_t offset) const {
    // The bits are kept and read as signed: 0xFFFE becomes -2.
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
    // A stored count above the four channel blocks, say 9, gives 4, so that loops over the
    // channels stay within the image.
    return stored < kChannels ? stored : kChannels;
}

uint8_t CK77U53Cfg::GetSignalType(int ch) const {
    return ValidChannel(ch) ? Byte(ChannelField(ch, kSignalType)) : 0;
}

// Both ends of the measuring range share one decimals byte. The channel is not checked here;
// callers do that first.
float CK77U53Cfg::RangeEnd(int ch, size_t offset) const {
    return Scaled(Int16(ChannelField(ch, offset)), Byte(ChannelField(ch, kDecimals)));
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
    // The image has no decimals for the signal range, so they follow from the signal type.
    const unsigned decimals = SignalRangeDecimals(GetSignalType(ch));
    *low = Scaled(Int16(ChannelField(ch, kSignalLow)), decimals);
    *high = Scaled(Int16(ChannelField(ch, kSignalHigh)), decimals);
    return true;
}

std::string CK77U53Cfg::GetChannelName(int ch) const {
    return ValidChannel(ch) ? Text(ChannelField(ch, kName), kNameWidth) : std::string();
}

std::string CK77U53Cfg::GetChannelUnit(int ch) const {
    return ValidChannel(ch) ? Text(ChannelField(ch, kUnit), kUnitWidth) : std::string();
}

uint8_t CK77U53Cfg::GetDecimals(int ch) const {
    return ValidChannel(ch) ? Byte(ChannelField(ch, kDecimals)) : 0;
}

uint16_t CK77U53Cfg::GetRecordInterval() const {
    return ReadU16(m_image.data() + kInterval);
}

uint8_t CK77U53Cfg::GetChannelOption(int ch) const {
    return ValidChannel(ch) ? Byte(ChannelField(ch, kOption)) : 0;
}

int CK77U53Cfg::GetStationAddress() const {
    return Byte(kStation);
}

// Looks through the channel's four set-points for those of the given kind. With high set-points at
// 90.0 and 80.0 the result is 80.0; with none of the kind it is the fallback, for which the
// callers pass an end of the measuring range.
float CK77U53Cfg::SmallestSetPoint(int ch, uint8_t kind, float fallback) const {
    float smallest = std::numeric_limits<float>::infinity();
    bool found = false;
    for (size_t k = 0; k < kSetPointCount; ++k) {
        const size_t at = SetPoint(ch, k);
        if (Byte(at) != kind)
            continue;
        const float value = Scaled(Int16(at + kSetPointValue), Byte(at + kSetPointDecimals));
        if (!found || value < smallest)
            smallest = value;
        found = true;
    }
    return found ? smallest : fallback;
}

float CK77U53Cfg::GetAlarmHighHigh(int ch) const {
    if (!ValidChannel(ch))
        return 0.0f;
    return SmallestSetPoint(ch, kHighSetPoint, RangeEnd(ch, kRangeHigh));
}

// The image tells only high from low set-points, so high and high-high give the same value, and so
// do low and low-low.
float CK77U53Cfg::GetAlarmHigh(int ch) const {
    return GetAlarmHighHigh(ch);
}

float CK77U53Cfg::GetAlarmLowLow(int ch) const {
    if (!ValidChannel(ch))
        return 0.0f;
    return SmallestSetPoint(ch, kLowSetPoint, RangeEnd(ch, kRangeLow));
}

float CK77U53Cfg::GetAlarmLow(int ch) const {
    return GetAlarmLowLow(ch);
}

int CK77U53Cfg::GetChannelEnable(int ch) const {
    return ValidChannel(ch) ? Byte(Enable(ch)) : 0;
}

int CK77U53Cfg::GetDeviceOption() const {
    return Byte(kDeviceOption);
}

// The tests run upward and each relies on those before it. Type 7 has 2 decimals, so a stored 2000
// reads as 20.00, while type 8 falls through to the group up to 27 and gives 200.0.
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
