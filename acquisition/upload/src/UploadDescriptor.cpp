#include "upload/UploadDescriptor.h"

#include <cstring>

#include "BlockConfigImage.h"
#include "ChannelDescriptor.h"
#include "RecorderText.h"

namespace {

// The data file's slot of each setting, in the order the recorder stores them.
constexpr ChannelSetting kStoredOrder[7] = {kRangeLow,  kRangeHigh,     kAlarmLowLow, kAlarmLow,
                                            kAlarmHigh, kAlarmHighHigh, kHysteresis};

DescriptorLayout DriverLayout(UploadDescriptorLayout layout) {
    switch (layout) {
        case UploadDescriptorLayout::P:
            return DescriptorLayout::P;
        case UploadDescriptorLayout::K:
            return DescriptorLayout::K;
        case UploadDescriptorLayout::KPSettings:
            break;
    }
    return DescriptorLayout::KPSettings;
}

void ClearTexts(_tagChnlInfo* info) {
    std::memset(info->szName, 0, sizeof info->szName);
    std::memset(info->szUnit, 0, sizeof info->szUnit);
}

// Replaces each pair `from` by `to` in the field; longer replacements move the rest on.
void ReplacePairs(char* unit, int size, const char* from, const char* to, int toSize) {
    for (int i = 0; i + 1 < size && unit[i] != '\0'; ++i) {
        if (unit[i] != from[0] || unit[i + 1] != from[1])
            continue;
        if (toSize > 2)
            std::memmove(unit + i + toSize, unit + i + 2, static_cast<size_t>(size - i - toSize));
        std::memcpy(unit + i, to, static_cast<size_t>(toSize));
        unit[size - 1] = '\0';
        i += toSize - 1;
    }
}

}  // namespace

void ChannelFromDescriptor(const uint8_t* descriptor, UploadDescriptorLayout layout,
                           _tagChnlInfo* info) {
    const DescriptorLayout driverLayout = DriverLayout(layout);
    const DescriptorField tag = DescriptorTag(driverLayout);
    const DescriptorField unit = DescriptorUnit(driverLayout);
    ClearTexts(info);
    CopyRecorderText(info->szName, sizeof info->szName, descriptor + tag.offset, tag.width);
    CopyRecorderText(info->szUnit, sizeof info->szUnit, descriptor + unit.offset, unit.width);
    for (int k = 0; k < 7; ++k)
        info->bfSetting[kStoredOrder[k]] =
            DescriptorSetting(descriptor, driverLayout, RangeRule::B, static_cast<Setting>(k));
    info->nType = DescriptorSignalType(descriptor, driverLayout);
}

int BlockImageChannelCount(const uint8_t* image) {
    return BlockChannelCount(image) & 0xFF;
}

int BlockImageInterval(const uint8_t* image) {
    return static_cast<uint16_t>(BlockConfigWord(image));
}

void ChannelFromBlockImage(const uint8_t* image, int c, _tagChnlInfo* info) {
    ClearTexts(info);
    std::memcpy(info->szName, BlockChannelTag(image, c), K77Image::kNameWidth);
    std::memcpy(info->szUnit, BlockChannelUnit(image, c), K77Image::kUnitWidth);
    info->bfSetting[kRangeLow] = BlockRange(image, c, false);
    info->bfSetting[kRangeHigh] = BlockRange(image, c, true);
    info->bfSetting[kAlarmLowLow] = BlockAlarmLimit(image, c, AlarmLimit::LowLow);
    info->bfSetting[kAlarmLow] = BlockAlarmLimit(image, c, AlarmLimit::Low);
    info->bfSetting[kAlarmHigh] = BlockAlarmLimit(image, c, AlarmLimit::High);
    info->bfSetting[kAlarmHighHigh] = BlockAlarmLimit(image, c, AlarmLimit::HighHigh);
    info->bfSetting[kHysteresis] = BlockHysteresis(image, c);
    info->nType = BlockSignalType(image, c);
}

void TraditionalUnitText(char* unit, int size) {
    ReplacePairs(unit, size, "\xA6\xCC", "\xA3\x67", 2);
    ReplacePairs(unit, size, "\xA6\xB8", "\xA3\x5B", 2);
    ReplacePairs(unit, size, "\xA1\xE6",
                 "\xA2\x58"
                 "C",
                 3);
    ReplacePairs(unit, size, "\xA3\xC6",
                 "\xA2\x58"
                 "F",
                 3);
}
