/*
 * Turns a recorder's model code into a plug-in name and that name into a library path. The code is
 * first corrected, then loses its two-character prefix and is cut to the longest allowed name; an
 * empty result means no usable name.
 */
#include "drivers/DriverName.h"

#include <algorithm>
#include <array>

#include "platform/ProgramSettings.h"

namespace {
constexpr std::array<std::string_view, 4> kPFamilyCodes{"RZP4R", "RZP8R", "RZP1R", "RZP9R"};
constexpr std::string_view kPFamilyFixedCode = "RZP4HN3555";
constexpr std::string_view kBlockFamilyCode = "K77U3";
constexpr std::string_view kModelCodePrefix = "RZ";

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

std::string FixModelCode(std::string_view code) {
    if (std::find(kPFamilyCodes.begin(), kPFamilyCodes.end(), code) != kPFamilyCodes.end())
        return std::string(kPFamilyFixedCode);
    // The prefix is added because DriverNameFromModelCode removes the first two characters
    // whatever they are.
    if (code.starts_with(kBlockFamilyCode))
        return std::string(kModelCodePrefix) + std::string(code);
    return std::string(code);
}

// Admitting only letters and digits keeps slashes and dots out of the path; DriverLibraryPath does
// not check the name itself.
bool IsDriverName(std::string_view name, size_t maxLength) {
    return !name.empty() && name.size() <= maxLength &&
           std::all_of(name.begin(), name.end(), IsLetterOrDigit);
}

std::string DriverNameFromModelCode(std::string_view code) {
    const std::string fixed = FixModelCode(code.substr(0, code.find('\0')));
    if (fixed.size() <= kModelCodePrefix.size())
        return {};
    const std::string name = fixed.substr(kModelCodePrefix.size(), kDeviceDriverNameMax);
    return IsDriverName(name) ? name : std::string();
}

std::string DriverLibraryPath(std::string_view name) {
    const std::string folder(name);
    return GetProgramFolder() + "IO_Device/" + folder + "/" + folder + ".so";
}
