#pragma once
// The packed 3-byte setting a recorder reports for ranges, alarm limits and hysteresis: a
// signed 16-bit number stored low byte first and a decimal count. Drivers hand it over as it
// comes from the recorder; the data file keeps the same three bytes.
#include <cstdint>
#include <type_traits>

struct _tagByteFloat {
    uint8_t nLow;       // low byte of the signed 16-bit value
    uint8_t nHigh;      // high byte of the signed 16-bit value
    uint8_t nDecimals;  // number of decimal places
};

static_assert(std::is_standard_layout_v<_tagByteFloat>);
static_assert(sizeof(_tagByteFloat) == 3);
