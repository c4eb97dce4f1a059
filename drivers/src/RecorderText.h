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
