/*
 * Picks single fields out of a raw descriptor that the caller has already read. The functions keep
 * no state and check no bounds, so the pointer must cover the full descriptor. The layout chooses
 * the offsets, and the range rule matters only for the two range settings of layout K.
 */
#include "ChannelDescriptor.h"

#include <array>
#include <cstring>

#include "RecorderText.h"
#include "platform/UnitGlyphs.h"

namespace {

constexpr size_t kPSettings = 34;
constexpr size_t kKSettings = 35;
constexpr size_t kPSignalType = 59;
constexpr size_t kKSignalType = 34;
constexpr size_t kKAlternateDecimals = 56;  // range low; range high at 57
constexpr size_t kGlyphPositions = 15;

bool TakesAlternateDecimals(uint8_t signalType, RangeRule rule) {
    switch (rule) {
        case RangeRule::A:
            return signalType != kSignalLinear;
        case RangeRule::B:
            return signalType != kSignalLinear && signalType != kSignalLinearP;
        case RangeRule::AsStored:
            break;
    }
    return false;
}

}  // namespace

// Layouts K and KPSettings share the second branch, since they differ only after the unit field.
DescriptorField DescriptorTag(DescriptorLayout layout) {
    return layout == DescriptorLayout::P ? DescriptorField{0, 12} : DescriptorField{1, 16};
}

DescriptorField DescriptorUnit(DescriptorLayout layout) {
    return layout == DescriptorLayout::P ? DescriptorField{12, 22} : DescriptorField{17, 17};
}

void CopyDescriptorUnit(const uint8_t* descriptor, DescriptorLayout layout, bool rewriteGlyphs,
                        char* destination, size_t size) {
    const DescriptorField field = DescriptorUnit(layout);
    std::array<uint8_t, kDescriptorSize + 1> unit{};  // the rewrite may read one byte past
    // Works on a copy, so the caller's descriptor keeps its original glyph codes.
    std::memcpy(unit.data(), descriptor + field.offset, field.width);
    if (rewriteGlyphs)
        RewriteUnitGlyphs(unit.data(), kGlyphPositions);
    CopyRecorderText(destination, size, unit.data(), field.width);
}

uint8_t DescriptorSignalType(const uint8_t* descriptor, DescriptorLayout layout) {
    switch (layout) {
        case DescriptorLayout::P:
            return descriptor[kPSignalType];
        case DescriptorLayout::K:
            return descriptor[kKSignalType];
        case DescriptorLayout::KPSettings:
            break;
    }
    return 0;
}

_tagByteFloat DescriptorSetting(const uint8_t* descriptor, DescriptorLayout layout, RangeRule rule,
                                Setting setting) {
    const auto index = static_cast<size_t>(setting);
    const bool kSettings = layout == DescriptorLayout::K;
    // Each setting takes three bytes, the last being its decimal count: High has index 4, so in
    // layout K it starts at 35 + 12 = 47.
    const uint8_t* stored = descriptor + (kSettings ? kKSettings : kPSettings) + 3 * index;
    _tagByteFloat value{stored[0], stored[1], stored[2]};
    const bool isRange = setting == Setting::RangeLow || setting == Setting::RangeHigh;
    // RangeLow is 0 and RangeHigh is 1, so the index also selects byte 56 or 57. Reordering the
    // enum would break both lookups.
    if (kSettings && isRange && TakesAlternateDecimals(descriptor[kKSignalType], rule))
        value.nDecimals = descriptor[kKAlternateDecimals + index];
    return value;
}
