/*
 * Assembles numbers from register bytes: 12 34 56 78 in hex gives 0x56781234 as a 32-bit value.
 */
#include "RegisterWords.h"

#include <algorithm>
#include <limits>

uint16_t WireWord(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t WireUInt32(const uint8_t* bytes) {
    return static_cast<uint32_t>(WireWord(bytes + 2)) << 16 | WireWord(bytes);
}

int64_t WireInt64(const uint8_t* bytes) {
    uint64_t value = 0;
    // Starts at the last register, so the first ends up in the low 16 bits.
    for (int word = 3; word >= 0; --word)
        value = value << 16 | WireWord(bytes + 2 * word);
    return static_cast<int64_t>(value);
}

int16_t WirePairAsInt16(const uint8_t* bytes) {
    const auto value = static_cast<int32_t>(WireUInt32(bytes));
    // Clamping turns 40000 into 32767, where a plain cast would give -25536.
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}
