#pragma once
// Meter and item names are GBK bytes. A double-byte character is a lead byte 0x81 to 0xFE and
// the byte after it; only single-byte letters have a case.
#include <string>
#include <string_view>

// The text cut to at most 63 bytes without splitting a double-byte character.
std::string CutMeterText(std::string_view gbk);

// Equal character by character, single-byte letters without regard to case; the bytes of a
// double-byte character must match exactly.
bool SameMeterName(std::string_view a, std::string_view b);
