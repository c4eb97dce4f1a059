#include "datafile/GrfBytes.h"

#include <array>

namespace {

// The high-byte and low-byte tables of the byte-wise CRC: entry i is the CRC register after
// shifting the byte i through the reflected polynomial eight times.
struct CrcTables {
    std::array<uint8_t, 256> high{};
    std::array<uint8_t, 256> low{};
};

constexpr CrcTables MakeCrcTables() {
    CrcTables tables;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        tables.low[i] = static_cast<uint8_t>(crc & 0xFF);
        tables.high[i] = static_cast<uint8_t>(crc >> 8);
    }
    return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

}  // namespace

uint16_t CalcCrc16(const uint8_t* buffer, uint16_t length) {
    uint8_t low = 0xFF;
    uint8_t high = 0xFF;
    for (uint16_t i = 0; i < length; ++i) {
        const uint8_t index = low ^ buffer[i];
        low = high ^ kCrcTables.low[index];
        high = kCrcTables.high[index];
    }
    return static_cast<uint16_t>(high << 8 | low);
}
