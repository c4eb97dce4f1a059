#pragma once
// Meter and item names are GBK bytes. A double-byte character is a lead byte 0x81 to 0xFE and
// the byte after it; only single-byte letters have a case. Two names that differ only in
// letter case are one name: clients reach a meter without regard to case, so the table never
// holds both.
#include <functional>
#include <string>
#include <string_view>

// The text cut to at most 63 bytes without splitting a double-byte character.
std::string CutMeterText(std::string_view gbk);

// Equal character by character, single-byte letters without regard to case; the bytes of a
// double-byte character must match exactly.
bool SameMeterName(std::string_view a, std::string_view b);

// A name the user may give a new meter: not empty, no control character (a tab neither), no
// blank at either end and not enclosed in double quotes. "OPCCfg.ini" gives such a name back
// exactly as it was written.
bool IsStorableMeterName(std::string_view gbk);

// The name without its control characters, and without the blanks and double quotes that
// enclose it, as often as they do: a name IsStorableMeterName takes, or empty.
std::string FitMeterName(std::string_view gbk);

// The name followed by "_2", "_3" ..., cut so that the whole fits 63 bytes: the first one
// that is not `taken`.
std::string DistinctMeterName(std::string_view gbk,
                              const std::function<bool(std::string_view)>& taken);
