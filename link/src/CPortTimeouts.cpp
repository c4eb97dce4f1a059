/*
 * Turns the recorder settings into a port's time-outs and computes how long a transfer of a given
 * size may take. Scaled fixes the values for one baud rate; ReadTotal and WriteTotal then work
 * from the stored values alone.
 */
#include "link/CPortTimeouts.h"

#include <algorithm>
#include <limits>

namespace {

int32_t ScaleSetting(int32_t setting, int32_t factor) {
    // The 64-bit product cannot overflow before it is capped: 100000000 x 48 becomes 2147483647.
    const int64_t product = static_cast<int64_t>(std::max(setting, 0)) * factor;
    return static_cast<int32_t>(std::min<int64_t>(product, std::numeric_limits<int32_t>::max()));
}

int64_t TotalTime(int32_t multiplier, int32_t constant, int64_t bytes) {
    // Two zeros mean no limit, reported as -1 to differ from a real time of 0. Multiplier 2 and
    // constant 300 give 310 ms for 5 bytes.
    if (multiplier == 0 && constant == 0) {
        return -1;
    }
    return static_cast<int64_t>(multiplier) * bytes + constant;
}

}  // namespace

int32_t CPortTimeouts::BaudFactor(int32_t baudrate) {
    switch (baudrate) {
        case 1200:
            return 48;
        case 2400:
            return 24;
        case 4800:
            return 12;
        case 9600:
            return 6;
        case 19200:
            return 3;
        case 38400:
            return 2;
        default:
            return 1;
    }
}

CPortTimeouts CPortTimeouts::Scaled(int32_t baudrate, int32_t readInterval, int32_t readConstant,
                                    int32_t readMultiplier, int32_t writeConstant,
                                    int32_t writeMultiplier) {
    const int32_t factor = BaudFactor(baudrate);
    // The factor 1 leaves a multiplier unscaled but still turns a negative one into 0.
    return CPortTimeouts{ScaleSetting(readInterval, factor), ScaleSetting(readConstant, factor),
                         ScaleSetting(readMultiplier, 1), ScaleSetting(writeConstant, factor),
                         ScaleSetting(writeMultiplier, 1)};
}

int64_t CPortTimeouts::ReadTotal(int64_t bytes) const {
    return TotalTime(nReadTotalMultiplier, nReadTotalConstant, bytes);
}

int64_t CPortTimeouts::WriteTotal(int64_t bytes) const {
    return TotalTime(nWriteTotalMultiplier, nWriteTotalConstant, bytes);
}
