#pragma once
// The header CRC of the segmented file format.
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final inversion), table
// driven; the check value over "123456789" is 0x4B37.
uint16_t CalcCrc16(const uint8_t* buffer, uint16_t length);
