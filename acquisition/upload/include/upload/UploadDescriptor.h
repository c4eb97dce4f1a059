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

// Name, unit (before any unit fix-up), the seven settings and the signal type. The other
// fields of the record are left as they are.
void ChannelFromDescriptor(const uint8_t* descriptor, UploadDescriptorLayout layout,
                           _tagChnlInfo* info);

// The four-channel configuration image (676 bytes, four channels).
int BlockImageChannelCount(const uint8_t* image);
int BlockImageInterval(const uint8_t* image);  // record interval in seconds
void ChannelFromBlockImage(const uint8_t* image, int c, _tagChnlInfo* info);

// Traditional Chinese rewrite of a unit field (16 positions, kept zero-ended).
void TraditionalUnitText(char* unit, int size);
