/*
 * Turns recorder bytes into a channel's state. With group counts 3 and 2, channels 0 to 2, 8 and 9
 * are in use.
 */
#include "ChannelStates.h"

namespace {
constexpr uint8_t kInUse = 1;
constexpr uint8_t kOff = 2;
constexpr int kFirstGroupSize = 8;
}  // namespace

uint8_t StateFromGroupCounts(const uint8_t* groupCounts, int channel) {
    if (channel < groupCounts[0])
        return kInUse;
    if (channel < kFirstGroupSize)
        return kOff;
    return channel < groupCounts[3] + kFirstGroupSize ? kInUse : kOff;
}

uint8_t StateFromTable(const uint8_t* table, int channel) {
    return table[channel] == 0 ? kOff : kInUse;
}
