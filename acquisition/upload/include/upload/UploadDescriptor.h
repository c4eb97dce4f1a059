#pragma once
// A recorder's 80-byte channel descriptor, or the four-channel configuration image, turned
// into the channel record of a data file, with the plug-ins' own layout rules.
#include <cstdint>

#include "datafile/ChnlRecord.h"

enum class UploadDescriptorLayout : uint8_t {
    P,           // tag 0 (12), unit 12 (22), settings from 34, signal type 59
    K,           // tag 1 (16), unit 17 (17), signal type 34, settings from 35, range rule B
    KPSettings,  // tag and unit as K, settings as P, signal type 0
};

// Name, unit, the seven settings and the signal type. The unit is what the family's plug-in
// hands over: its glyph codes rewritten when rewriteUnitGlyphs says the plug-in does so. The
// other fields of the record are left as they are.
void ChannelFromDescriptor(const uint8_t* descriptor, UploadDescriptorLayout layout,
                           bool rewriteUnitGlyphs, _tagChnlInfo* info);

// The four-channel configuration image (676 bytes, four channels).
int BlockImageChannelCount(const uint8_t* image);
int BlockImageInterval(const uint8_t* image);  // record interval in seconds
// The unit as the block-configuration plug-in hands it over, glyph codes rewritten.
void ChannelFromBlockImage(const uint8_t* image, int c, _tagChnlInfo* info);
