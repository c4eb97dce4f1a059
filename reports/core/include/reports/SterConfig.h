#pragma once
// The sterilisation parameters in [SterParam] of "Config.ini". Stored numbers are read whole;
// the floats are written with two decimals.
#include <string>

#include "charts/SterParams.h"

// The stored parameters, each missing key by its default (channel index 0, Td 0, Z 1,
// Ttrip 0, display range 0 to 30).
SterParams ReadSterParams(const std::string& iniPath);
// Writes "TChnl", "fTd", "fZ", "fTrip", "fLL", "fHH" in this order; false when a write fails.
bool WriteSterParams(const SterParams& params, const std::string& iniPath);
