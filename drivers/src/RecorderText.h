#pragma once
// Recorder texts: fixed-width fields of recorder memory that need not end with a zero byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

// Copies the field up to its first zero byte, at most width bytes and at most size - 1, and
// ends the copy with a zero byte. A cut made by the destination's size never splits a GBK
// double-byte character. size 0 writes nothing.
void CopyRecorderText(char* destination, size_t size, const uint8_t* field, size_t width);

// A fixed text of the plug-in into a host text buffer of kDeviceTextSize bytes, cut and ended
// like a recorder text.
void CopyDeviceText(std::string_view text, char* destination);

// Rewrites the recorder's unit glyphs (0x80 and a code from 1 to 21) in place for the pairs
// that start at positions 0 to positions - 1; text holds at least positions + 1 bytes.
// Codes 1-9 become 0x1D '1'-'9', 10 0x1D '0', 11-19 0x1C '1'-'9', 20 0x1C '0' (the host's
// digit markers), 21 the GBK micro sign A6 CC.
void RewriteUnitGlyphs(uint8_t* text, size_t positions);
