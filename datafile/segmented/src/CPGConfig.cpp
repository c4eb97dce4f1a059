/*
 * Picks a configuration object by its type string and supplies fixed answers to configuration
 * queries. The answers ignore the channel index and anything passed to Load, so they need no
 * particular order of calls.
 */
#include "datafile/CPGConfig.h"

#include "datafile/CK77U53Cfg.h"

// The match is exact and case-sensitive; any other string gives an empty pointer, which the caller
// must test for.
std::unique_ptr<CPGConfig> CPGConfig::CreateConfig(const std::string& type) {
    if (type == "K77U35")
        return std::make_unique<CK77U53Cfg>();
    return nullptr;
}

// Never touches the segment, so a null one also succeeds.
bool CPGConfig::Load(CGrfSegment*) {
    return true;
}
std::string CPGConfig::GetAlias() const {
    return "Alias";
}
int CPGConfig::GetChannelCount() const {
    return 12;
}
uint8_t CPGConfig::GetSignalType(int) const {
    return 0;
}

// Writes through both pointers untested, so neither may be null; the channel index is not checked.
bool CPGConfig::GetRange(int, float* low, float* high) const {
    *low = 0.0f;
    *high = 100.0f;
    return true;
}

bool CPGConfig::GetSignalRange(int, float* low, float* high) const {
    *low = 4.0f;
    *high = 20.0f;
    return true;
}

std::string CPGConfig::GetChannelName(int) const {
    return "Chnl name";
}
std::string CPGConfig::GetChannelUnit(int) const {
    return "Chnl Unit";
}
uint8_t CPGConfig::GetDecimals(int) const {
    return 0;
}
uint16_t CPGConfig::GetRecordInterval() const {
    return 1;
}
uint8_t CPGConfig::GetChannelOption(int) const {
    return 0;
}
int CPGConfig::GetStationAddress() const {
    return 8;
}
float CPGConfig::GetAlarmHighHigh(int) const {
    return 0.0f;
}
float CPGConfig::GetAlarmHigh(int) const {
    return 0.0f;
}
float CPGConfig::GetAlarmLowLow(int) const {
    return 0.0f;
}
float CPGConfig::GetAlarmLow(int) const {
    return 0.0f;
}
int CPGConfig::IsChannelOff(int) const {
    return 0;
}
int CPGConfig::GetChannelEnable(int) const {
    return 1;
}
int CPGConfig::GetDeviceOption() const {
    return 2;
}
