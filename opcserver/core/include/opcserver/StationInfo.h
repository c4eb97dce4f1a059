#pragma once
// One meter on the server's line, and the table of them in the order of the [Jly%d] sections,
// of the meter list's rows and of the address space's branches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kMeterMaxChannels = 64;
inline constexpr size_t kMeterTextSize = 64;  // 63 bytes of GBK text and the NUL
// One meter a station address: the table never holds more, when loaded or added.
inline constexpr size_t kMaxMeters = 255;

struct _tagStationInfo {
    uint8_t nAddr;                 // station address, 1 to 255
    char strName[kMeterTextSize];  // GBK; also the name of the meter's branch
    char strDes[kMeterTextSize];   // GBK, free text
    uint8_t nChnl;                 // flow channels, 0 to 64
    int32_t bIsAcc;                // 1: one accumulated total per channel as well
    int32_t bConnected;            // 1: the last read of this meter succeeded
    float fValue[kMeterMaxChannels];
    double dTotal[kMeterMaxChannels];
};

// Zero-filled, not connected, values and totals -1.0 ("never read").
std::unique_ptr<_tagStationInfo> NewStationInfo();

class CTagBranch;

// A meter record and the branch that publishes it (null until the address space adds it).
struct CMeter {
    std::unique_ptr<_tagStationInfo> info;
    std::shared_ptr<CTagBranch> branch;
};

using CMeterTable = std::vector<CMeter>;
