#pragma once
// Writes a whole file through a temporary file in the same folder and a rename, so the
// destination is either the old file or the complete new one.
#include <cstddef>
#include <string>
#include <string_view>

bool WriteFileAtomically(const std::string& path, std::string_view contents);
// Creates an empty file under a fresh hidden name in the folder of path, with the permissions
// of the file at path (0644 when there is none); returns its descriptor and sets tempPath, or
// returns -1.
int CreateTemporaryBeside(const std::string& path, std::string* tempPath);
// Reads a whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);
