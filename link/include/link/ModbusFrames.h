#pragma once
// The check computations and hex text of the recorders' Modbus frames, as plain functions
// shared by the link and the recorder simulator.
#include <cstdint>

// CRC-16 of the Modbus standard: start 0xFFFF, reflected polynomial 0xA001, no final
// inversion. In a frame the low byte goes first.
uint16_t ModbusCrc16(const uint8_t* data, int count);

// Two's complement of the byte sum, modulo 256.
uint8_t ModbusLrc(const uint8_t* data, int count);

// '0'-'9' give 0-9, 'A'-'Z' the code minus 55, 'a'-'z' the code minus 87, anything else 0.
uint8_t HexDigitValue(char c);

// 0-9 give '0'-'9', 10-15 give 'A'-'F'; any other value gives the zero character.
char HexDigitChar(uint8_t value);

// Writes count bytes as 2 x count uppercase hex digits, high nibble first.
void EncodeHex(const uint8_t* data, int count, char* text);

// Reads count bytes from 2 x count hex digits, high digit first.
void DecodeHex(const char* text, int count, uint8_t* data);

// True when the bytes are exactly one complete exception reply: in RTU framing station,
// function with bit 7 set, exception code and a good CRC (5 bytes); in ASCII framing ':',
// the hex digits of station, function with bit 7 set, code and a good LRC, then CR LF
// (11 characters).
bool IsExceptionFrame(const uint8_t* bytes, int count);
