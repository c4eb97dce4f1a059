#pragma once
// The fields of a recorder's 80-byte channel descriptor in the three layouts.
#include <cstddef>
#include <cstdint>

#include "DeviceModel.h"
#include "datafile/ChnlRecord.h"

inline constexpr size_t kDescriptorSize = 80;

// The seven settings in the order the recorder stores them.
enum class Setting : uint8_t { RangeLow, RangeHigh, LowLow, Low, High, HighHigh, Hysteresis };

struct DescriptorField {
    size_t offset;
    size_t width;
};

DescriptorField DescriptorTag(DescriptorLayout layout);
DescriptorField DescriptorUnit(DescriptorLayout layout);
// The unit text as the plug-in of the model hands it over: the layout's unit field, its glyph
// codes rewritten over the first 15 positions when the model writes its glyphs that way
// (`RewriteUnitGlyphs`), copied as a recorder text into size bytes.
void CopyDescriptorUnit(const uint8_t* descriptor, DescriptorLayout layout, bool rewriteGlyphs,
                        char* destination, size_t size);
// The signal type byte (P 59, K 34); 0 for the layout without one.
uint8_t DescriptorSignalType(const uint8_t* descriptor, DescriptorLayout layout);
// The setting as stored, with the decimal count of range low and high chosen by the rule.
_tagByteFloat DescriptorSetting(const uint8_t* descriptor, DescriptorLayout layout, RangeRule rule,
                                Setting setting);
