#pragma once
// Which kind of data file a path names, decided by its last three characters.
#include <cstdint>
#include <string>
#include <string_view>

enum class FileKind {
    None,        // any other extension: not opened
    Native,      // "PLR"
    Cumulative,  // "ARF"
    Segmented,   // "RDZ"
};

// The upper-cased last three characters of the path against "PLR", "ARF" and "RDZ".
FileKind ClassifyDataFile(std::string_view path);

// String id of the title of the child frame that shows a file of the kind (0 for None).
uint32_t FrameTitleId(FileKind kind);

// Gives the file back its owner's write permission (a data file opened is written to);
// false when the file is missing or its mode cannot be changed.
bool RestoreWriteBit(const std::string& path);

// The path with every symbolic link, "." and ".." resolved, so that two names of one file
// compare equal; the path as given when it cannot be resolved.
std::string CanonicalPath(const std::string& path);
