#pragma once
// Little-endian fields of a file read back whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/LittleEndian.h"

inline uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return ReadU32(&b[at]);
}

inline uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return ReadU16(&b[at]);
}
