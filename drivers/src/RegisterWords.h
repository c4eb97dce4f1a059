#pragma once
// Recorder registers travel high byte first. A 32-bit quantity is two registers with the
// first as its low half; a 64-bit one four registers from the lowest 16 bits up.
#include <cstdint>

uint16_t WireWord(const uint8_t* bytes);
uint32_t WireUInt32(const uint8_t* bytes);
int64_t WireInt64(const uint8_t* bytes);
// A signed 32-bit register pair as the nearest 16-bit value.
int16_t WirePairAsInt16(const uint8_t* bytes);
