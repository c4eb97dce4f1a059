#pragma once
// "OPCCfg.ini" in the program folder: the serial parameters of the server's line ([ComSet])
// and the meter table ([Config] "nCount" and one [Jly%d] section a meter). Every write
// reports whether it reached the file.
#include <string>
#include <utility>
#include <vector>

#include "opcserver/StationInfo.h"
#include "settings/ComParam.h"

// The program folder + "OPCCfg.ini".
std::string OpcIniPath();

// The baud rates of the main dialog's list, item 0 to 6.
inline constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
inline constexpr int kDefaultBaudIndex = 3;  // 9600

// Reads [ComSet]; the station address and parity stay as they are.
void LoadComParam(const std::string& path, _tagComParam* param);
// Writes [ComSet] without station address and parity.
bool SaveComParam(const std::string& path, const _tagComParam* param);

// What loading the meters changed from the file, for the user to hear of.
struct MeterLoadReport {
    // GBK names as stored and as loaded: a meter whose name is an earlier meter's but for
    // letter case is kept under a name of its own (DistinctMeterName).
    std::vector<std::pair<std::string, std::string>> renamed;
    // GBK names as stored and as loaded: a name that 添加仪表 would refuse is loaded as
    // FitMeterName makes it (the section's name when nothing is left), and kept apart from
    // the other names as above.
    std::vector<std::pair<std::string, std::string>> unfit;
    int notLoaded = 0;  // meters that "nCount" names past kMaxMeters
};

// Appends a new record for every [Jly%d] section that "nCount" names, at most kMaxMeters;
// "nChnl" is taken as at most 64, and an empty name as missing (the section's name). Every
// loaded name is one AddMeter would take, and no two are the same but for letter case.
MeterLoadReport LoadMeters(const std::string& path, CMeterTable* table);
bool SaveMeterCount(const std::string& path, int count);
bool SaveMeter(const std::string& path, int index, const _tagStationInfo& meter);

// The baud list item of the stored rate. A rate outside the list is replaced by 9600 in the
// file (the whole [ComSet] written again) and gives its item.
int LoadBaudIndex(const std::string& path);

// The port list: "COM1" to "COM9", and the stored port after them when it is above COM9.
std::vector<std::string> PortChoices(const std::string& path);
// The port list item of the stored port. A stored text that names no port is replaced by
// "COM1" in the file (the whole [ComSet] written again) and gives item 0.
int LoadPortIndex(const std::string& path);
