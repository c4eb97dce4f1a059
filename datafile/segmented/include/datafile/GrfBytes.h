#pragma once
// Byte helpers of the segmented file format: the header CRC and little-endian numbers.
#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final inversion), table
// driven; the check value over "123456789" is 0x4B37.
uint16_t CalcCrc16(const uint8_t* buffer, uint16_t length);

uint16_t ReadU16(const uint8_t* bytes);
uint32_t ReadU32(const uint8_t* bytes);
void WriteU16(uint8_t* bytes, uint16_t value);
void WriteU32(uint8_t* bytes, uint32_t value);

// 10^d by repeated squaring; d is a decimal count, never negative.
double PowerOfTen(unsigned d);
