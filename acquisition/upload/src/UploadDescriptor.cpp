/*
 * Fills a data file channel record from either of two sources: a channel descriptor, whose field
 * places depend on its layout, or the block configuration image. Both paths clear the two texts
 * first, then set the name, the unit, the seven settings and the signal type. Settings are
 * addressed by slot constant, so both sources end up in the same arrangement.
 */
#include "upload/UploadDescriptor.h"

#include <cstring>

#include "BlockConfigImage.h"
#include "ChannelDescriptor.h"
#include "RecorderText.h"

namespace {

// The data file's slot of each setting, in the order the recorder stores them.
constexpr ChannelSetting kStoredOrder[7] = {kRangeLow,  kRangeHigh,     kAlarmLowLow, kAlarmLow,
                                            kAlarmHigh, kAlarmHighHigh, kHysteresis};

// KPSettings leaves the switch, so a value outside the enum gets that layout too and every path
// returns.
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

// Zeroes both fields to their full size, so that no bytes of an earlier, longer text remain behind
// a shorter one.
void ClearTexts(_tagChnlInfo* info) {
    std::memset(info->szName, 0, sizeof info->szName);
    std::memset(info->szUnit, 0, sizeof info->szUnit);
}

}  // namespace

void ChannelFromDescriptor(const uint8_t* descriptor, UploadDescriptorLayout layout,
                           bool rewriteUnitGlyphs, _tagChnlInfo* info) {
    const DescriptorLayout driverLayout = DriverLayout(layout);
    const DescriptorField tag = DescriptorTag(driverLayout);
    ClearTexts(info);
    CopyRecorderText(info->szName, sizeof info->szName, descriptor + tag.offset, tag.width);
    CopyDescriptorUnit(descriptor, driverLayout, rewriteUnitGlyphs, info->szUnit,
                       sizeof info->szUnit);
    // k counts in the recorder's order and kStoredOrder gives the slot: k = 3 goes to kAlarmLow.
    // The cast relies on Setting numbering the settings from 0 in that same order.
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
    // Copies a fixed width without adding a terminator; any bytes of szName beyond it are zero
    // from the clearing above.
    std::memcpy(info->szName, BlockChannelTag(image, c), K77Image::kNameWidth);
    CopyBlockChannelUnit(image, c, info->szUnit, sizeof info->szUnit);
    info->bfSetting[kRangeLow] = BlockRange(image, c, false);
    info->bfSetting[kRangeHigh] = BlockRange(image, c, true);
    info->bfSetting[kAlarmLowLow] = BlockAlarmLimit(image, c, AlarmLimit::LowLow);
    info->bfSetting[kAlarmLow] = BlockAlarmLimit(image, c, AlarmLimit::Low);
    info->bfSetting[kAlarmHigh] = BlockAlarmLimit(image, c, AlarmLimit::High);
    info->bfSetting[kAlarmHighHigh] = BlockAlarmLimit(image, c, AlarmLimit::HighHigh);
    info->bfSetting[kHysteresis] = BlockHysteresis(image, c);
    info->nType = BlockSignalType(image, c);
}
