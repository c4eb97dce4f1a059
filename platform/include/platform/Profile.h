#pragma once
// Ini files with the semantics of the Windows profile functions: section and key names match
// without regard to case, blanks around names and values are trimmed, surrounding double
// quotes are stripped, and anything missing gives the caller's default. Writes keep every
// other line, update a key in place, append a new key at the end of its section (a new
// section at the end of the file) and replace the file atomically.
#include <cstddef>
#include <string>
#include <string_view>

// Leading signed decimal of the value ("12abc" is 12, "B42" is 0), wrapped modulo 2^32;
// the default when the key is missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int nDefault,
                         const std::string& path);

// Copies at most size - 1 characters and a NUL into out; returns the number copied.
size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, char* out, size_t size,
                               const std::string& path);

// The whole value as a string (or the default).
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, const std::string& path);

// Returns false when the file cannot be written or a name or the value holds a line break;
// the old file then stays as it was.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& path);

// "%d" of the value, in the C locale.
bool WritePrivateProfileInt(std::string_view section, std::string_view key, int value,
                            const std::string& path);
