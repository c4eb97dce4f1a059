#pragma once
// Which plug-in serves a recorder: the name comes from the model code the recorder reports,
// so it is checked before it becomes part of a path.
#include <string>
#include <string_view>

inline constexpr size_t kDeviceDriverNameMax = 5;

// The codes "RZP4R", "RZP8R", "RZP1R" and "RZP9R" become "RZP4HN3555"; a code that begins
// with "K77U3" gets "RZ" in front; any other code stays.
std::string FixModelCode(std::string_view code);
// Letters and digits only, 1 to maxLength characters.
bool IsDriverName(std::string_view name, size_t maxLength = kDeviceDriverNameMax);
// The fixed-up code's third to seventh characters (fewer when it is shorter; the code ends at
// a zero byte); empty, meaning "no driver", when that is not a driver name.
std::string DriverNameFromModelCode(std::string_view code);
// "IO_Device/<name>/<name>.so" under the program folder.
std::string DriverLibraryPath(std::string_view name);
