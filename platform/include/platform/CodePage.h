#pragma once
// Stored texts are GBK bytes (code page 936). These turn them into Big5 (code page 950) and
// back, with the simplified/traditional character mapping, and into UTF-8 for display.
// Bytes that do not convert become the replacement character (or '?' in an 8-bit target);
// no conversion ever fails.
#include <string>
#include <string_view>

// Texts longer than 63 bytes are cut there (never inside a double-byte character).
std::string GbkToBig5(std::string_view gbk);
std::string Big5ToGbk(std::string_view big5);

std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);
std::string Big5ToUtf8(std::string_view big5);
std::string Utf8ToBig5(std::string_view utf8);

// Simplified to traditional characters and back, on UTF-8 text.
std::string SimplifiedToTraditional(std::string_view utf8);
std::string TraditionalToSimplified(std::string_view utf8);

// The text of a fixed-width stored field: its bytes up to the first zero byte, or all of them.
std::string FieldText(std::string_view field);

// Length of text cut to at most maxBytes bytes without splitting a GBK double-byte character.
size_t GbkCutLength(std::string_view gbk, size_t maxBytes);

// A unit text that FixUnitText rewrote for the English interface (up to its first NUL):
// GBK, except the Western micro and per-mille signs the rewrite writes after a space.
std::string EnglishUnitToUtf8(std::string_view unit);

// Rewrites unit glyphs of a 16-byte unit field in place for the interface language
// (1 English, 2 Traditional Chinese; 0 changes nothing).
void FixUnitText(char* unit16, int language);
// The same for the current interface language.
void FixUnitText(char* unit16);
