/*
 * Loads and stores the parameters in one section of an ini file, under the same keys in both
 * directions. The floats pass through text, and a missing key yields the default given in the
 * read.
 */
#include "reports/SterConfig.h"

#include "platform/Numeric.h"
#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "SterParam";

float ReadFloat(const char* key, const char* defaultText, const std::string& path) {
    return static_cast<float>(ParseDouble(ReadProfileString(kSection, key, defaultText, path)));
}

bool WriteFloat(const char* key, float value, const std::string& path) {
    // Two decimals are kept, so 1.234 is stored as 1.23 and reads back as that.
    return WritePrivateProfileString(kSection, key, FormatDouble("%.2f", value), path);
}

}  // namespace

SterParams ReadSterParams(const std::string& iniPath) {
    SterParams p;
    p.channel = GetPrivateProfileInt(kSection, "TChnl", 0, iniPath);
    p.td = ReadFloat("fTd", "0", iniPath);
    p.z = ReadFloat("fZ", "1", iniPath);
    p.trip = ReadFloat("fTrip", "0", iniPath);
    p.low = ReadFloat("fLL", "0", iniPath);
    p.high = ReadFloat("fHH", "30", iniPath);
    return p;
}

bool WriteSterParams(const SterParams& p, const std::string& iniPath) {
    // The chain stops at the first failed write; keys written before it keep their new values.
    return WritePrivateProfileInt(kSection, "TChnl", p.channel, iniPath) &&
           WriteFloat("fTd", p.td, iniPath) && WriteFloat("fZ", p.z, iniPath) &&
           WriteFloat("fTrip", p.trip, iniPath) && WriteFloat("fLL", p.low, iniPath) &&
           WriteFloat("fHH", p.high, iniPath);
}
