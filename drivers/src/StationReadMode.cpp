/*
 * Holds what differs between the meters' register maps: start registers, total widths and scaling.
 * The functions keep no state; the caller settles a known mode first, because the default branches
 * treat any other number like mode 4.
 */
#include "StationReadMode.h"

#include <bit>

#include "RegisterWords.h"

int NormalisedReadMode(int32_t mode) {
    return mode & 0xFF;
}

bool IsKnownReadMode(int mode) {
    return mode >= 0 && mode <= 4;
}

// The length check covers index 6, the furthest byte read. An identity starting RZK7HN3 gives mode
// 3, RZK4HN7 gives mode 2.
int ReadModeFromIdentity(const uint8_t* identity, size_t length) {
    if (length < 7)
        return kUnknownReadMode;
    const bool fourthIsSeven = identity[3] == '7';
    switch (identity[6]) {
        case '3':
            return fourthIsSeven ? 3 : 1;
        case '7':
            return fourthIsSeven ? 4 : 2;
        default:
            return kUnknownReadMode;
    }
}

uint16_t InstantValuesRegister(int mode) {
    return mode == 0 ? 192 : 0;
}

// The factor is the registers per total, two or four, and must agree with TotalBytes.
uint16_t TotalsRegister(int mode, int first) {
    switch (mode) {
        case 0:
            return static_cast<uint16_t>(320 + 2 * first);
        case 1:
            return static_cast<uint16_t>(36 + 2 * first);
        case 2:
            return static_cast<uint16_t>(36 + 4 * first);
        case 3:
            return static_cast<uint16_t>(10 + 2 * first);
        default:
            return static_cast<uint16_t>(10 + 4 * first);
    }
}

size_t TotalBytes(int mode) {
    return mode == 2 || mode == 4 ? 8 : 4;
}

// A count of 1234 gives 123.4 in mode 1 and 12.34 in mode 2.
double TotalFromWire(int mode, const uint8_t* bytes) {
    switch (mode) {
        case 0:
            return std::bit_cast<float>(WireUInt32(bytes));
        case 1:
        case 3:
            return WireUInt32(bytes) * 0.1;
        default:
            return static_cast<double>(WireInt64(bytes)) * 0.01;
    }
}
