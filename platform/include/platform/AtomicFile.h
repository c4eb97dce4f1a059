#pragma once
// Writes a whole file through a temporary file in the same folder and a rename, so the
// destination is either the old file or the complete new one.
#include <cstddef>
#include <string>
#include <string_view>

bool WriteFileAtomically(const std::string& path, std::string_view contents);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
