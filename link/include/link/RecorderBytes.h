#pragma once
// Small helpers for recorder data.
#include <cstdint>

// Reverses the order of count bytes in place; a count of 0 or less changes nothing. The
// recorders send 16-bit registers high byte first.
void ReverseBytes(uint8_t* bytes, int count);

// 1 when the 6-byte time record (year minus 2000, month, day, hour, minute, second) holds
// a year byte up to 99, month 1-12, day 1-31, hour up to 23, minute and second up to 59;
// otherwise 0. The day is not checked against the month's length.
int IsValidDateTime(const uint8_t* record);
