/*
 * Assembles each wider value from 16-bit halves and a float from its 32-bit pattern, so results
 * depend neither on the host's byte order nor on pointer alignment. Callers must guarantee 2, 4 or
 * 8 accessible bytes, since no length is checked.
 */
#pragma once
// Numbers stored low byte first, as the data files, the segmented files and recorder memory
// keep them. Header-only: the driver plug-ins compile it too.
#include <cstdint>
#include <cstring>

inline uint16_t ReadU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t ReadU32(const uint8_t* bytes) {
    // Both halves are widened before the shift: a uint16_t would promote to int, where 0x8000 <<
    // 16 does not fit.
    return static_cast<uint32_t>(ReadU16(bytes)) | static_cast<uint32_t>(ReadU16(bytes + 2)) << 16;
}
inline uint64_t ReadU64(const uint8_t* bytes) {
    return static_cast<uint64_t>(ReadU32(bytes)) | static_cast<uint64_t>(ReadU32(bytes + 4)) << 32;
}
inline float ReadFloat(const uint8_t* bytes) {
    const uint32_t bits = ReadU32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void WriteU16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}
inline void WriteU32(uint8_t* bytes, uint32_t value) {
    WriteU16(bytes, static_cast<uint16_t>(value));
    WriteU16(bytes + 2, static_cast<uint16_t>(value >> 16));
}
inline void WriteU64(uint8_t* bytes, uint64_t value) {
    WriteU32(bytes, static_cast<uint32_t>(value));
    WriteU32(bytes + 4, static_cast<uint32_t>(value >> 32));
}
inline void WriteFloat(uint8_t* bytes, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bytes, bits);
}
