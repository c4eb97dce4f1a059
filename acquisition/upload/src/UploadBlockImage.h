#pragma once
// The four-channel configuration image read with the plug-ins' own rules, handed out as
// plain bytes (the plug-in headers and the data file headers each declare the packed
// setting type, so they never meet in one source file).
#include <cstdint>

struct BlockImageChannel {
    char tag[16];
    char unit[12];
    // Range low, range high, low-low, high-high, low, high, hysteresis: the data file's
    // slot order, each a signed 16-bit value (low byte first) and a decimal count.
    uint8_t settings[7][3];
    uint8_t signalType;
};

int BlockImageChannelCount(const uint8_t* image);
int BlockImageInterval(const uint8_t* image);
BlockImageChannel ReadBlockImageChannel(const uint8_t* image, int channel);
