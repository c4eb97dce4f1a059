#include "upload/UploadDescriptor.h"

#include <cstring>

#include "RecorderText.h"
#include "UploadBlockImage.h"

namespace {

// The slots of the data file's settings in the order the recorder stores them.
constexpr ChannelSetting kStoredOrder[7] = {kRangeLow,  kRangeHigh,     kAlarmLowLow, kAlarmLow,
                                            kAlarmHigh, kAlarmHighHigh, kHysteresis};
constexpr size_t kSettingBytes = 3;

struct TextFields {
    size_t tagAt, tagWidth, unitAt, unitWidth;
};

void CopySettings(const uint8_t* from, _tagChnlInfo* info) {
    for (size_t i = 0; i < 7; ++i)
        std::memcpy(&info->bfSetting[kStoredOrder[i]], from + kSettingBytes * i, kSettingBytes);
}

void CopyTexts(const uint8_t* descriptor, const TextFields& fields, _tagChnlInfo* info) {
    std::memset(info->szName, 0, sizeof info->szName);
    std::memset(info->szUnit, 0, sizeof info->szUnit);
    CopyRecorderText(info->szName, sizeof info->szName, descriptor + fields.tagAt, fields.tagWidth);
    CopyRecorderText(info->szUnit, sizeof info->szUnit, descriptor + fields.unitAt,
                     fields.unitWidth);
}

// Range rule B: logarithmic and other non-linear types keep their range decimals apart.
void ApplyRangeRuleB(const uint8_t* descriptor, _tagChnlInfo* info) {
    if (info->nType == kSignalLinear || info->nType == kSignalLinearP)
        return;
    info->bfSetting[kRangeLow].nDecimals = descriptor[56];
    info->bfSetting[kRangeHigh].nDecimals = descriptor[57];
}

// Replaces each pair `from` by `to` in the field; longer replacements move the rest on.
void ReplacePairs(char* unit, int size, const char* from, const char* to, int toSize) {
    for (int i = 0; i + 1 < size && unit[i] != '\0'; ++i) {
        if (unit[i] != from[0] || unit[i + 1] != from[1])
            continue;
        const int grow = toSize - 2;
        if (grow > 0)
            std::memmove(unit + i + toSize, unit + i + 2, static_cast<size_t>(size - i - toSize));
        std::memcpy(unit + i, to, static_cast<size_t>(toSize));
        unit[size - 1] = '\0';
        i += toSize - 1;
    }
}

}  // namespace

void ChannelFromDescriptor(const uint8_t* descriptor, UploadDescriptorLayout layout,
                           _tagChnlInfo* info) {
    if (layout == UploadDescriptorLayout::P) {
        CopyTexts(descriptor, {0, 12, 12, 22}, info);
        CopySettings(descriptor + 34, info);
        info->nType = descriptor[59];
        return;
    }
    CopyTexts(descriptor, {1, 16, 17, 17}, info);
    if (layout == UploadDescriptorLayout::KPSettings) {
        CopySettings(descriptor + 34, info);
        info->nType = kSignalLinear;
        return;
    }
    CopySettings(descriptor + 35, info);
    info->nType = descriptor[34];
    ApplyRangeRuleB(descriptor, info);
}

void ChannelFromBlockImage(const uint8_t* image, int c, _tagChnlInfo* info) {
    BlockImageChannel channel = ReadBlockImageChannel(image, c);
    std::memset(info->szName, 0, sizeof info->szName);
    std::memset(info->szUnit, 0, sizeof info->szUnit);
    std::memcpy(info->szName, channel.tag, sizeof channel.tag);
    std::memcpy(info->szUnit, channel.unit, sizeof channel.unit);
    for (int k = 0; k < 7; ++k)
        std::memcpy(&info->bfSetting[k], channel.settings[k], kSettingBytes);
    info->nType = channel.signalType;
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
