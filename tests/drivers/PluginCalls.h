#pragma once
// What the main program asks a recorder plug-in, in the main program's order, and what it
// keeps of the answers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datafile/ChnlRecord.h"
#include "drivers/CDevice.h"

struct HostChannel {
    std::string tag;
    std::string unit;
    // Range low, range high, low-low, low, high, high-high, hysteresis.
    std::array<_tagByteFloat, 7> settings{};
    uint8_t signalType = 0;
    uint8_t state = 1;
    int16_t value = 0;
    int64_t total = 0;
};

struct HostSetup {
    int32_t capacity = 0;
    uint8_t valueSize = 0;
    std::string deviceName;
    int channelCount = 0;
    std::vector<HostChannel> channels;
    bool ok = false;  // every call of the set-up answered 1
};

// Set-up: attach, capacity, value size, device name, channel count, then per channel tag,
// unit, the seven settings through one scratch value, signal type and, when asked for, the
// channel state. Stops at the first failed call.
HostSetup RunHostSetup(CDevice& device, CModbusMaster* link, bool asksChannelState);
// One poll: the values of all channels, then every channel's total from channel 0 up. The
// totals start from `totalBefore`, so a plug-in that writes none leaves them so.
bool RunHostPoll(CDevice& device, HostSetup& setup, int64_t totalBefore);
