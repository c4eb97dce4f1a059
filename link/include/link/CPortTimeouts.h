#pragma once
// The time-outs of an open serial port in milliseconds, with the meanings the recorder
// settings give them:
// - read interval: after a byte has arrived, a read ends when the line stays silent this
//   long; it does not run before the first byte (0: not used);
// - read total = multiplier x bytes asked + constant: the longest a read may take
//   (multiplier and constant both 0: no limit);
// - write total = multiplier x bytes + constant, likewise for a write.
// The settings are given for fast lines; slower lines scale the interval and the two
// constants by the baud factor (the multipliers stay as given).
#include <cstdint>

struct CPortTimeouts {
    int32_t nReadInterval;
    int32_t nReadTotalConstant;
    int32_t nReadTotalMultiplier;
    int32_t nWriteTotalConstant;
    int32_t nWriteTotalMultiplier;

    // 1200: 48, 2400: 24, 4800: 12, 9600: 6, 19200: 3, 38400: 2, any other rate: 1.
    static int32_t BaudFactor(int32_t baudrate);
    // The port's time-outs from the settings; negative settings count as 0 and products
    // beyond the 32-bit range stop at its end.
    static CPortTimeouts Scaled(int32_t baudrate, int32_t readInterval, int32_t readConstant,
                                int32_t readMultiplier, int32_t writeConstant,
                                int32_t writeMultiplier);

    // Milliseconds a read of the given byte count may take; -1 = no limit.
    int64_t ReadTotal(int64_t bytes) const;
    // Milliseconds a write of the given byte count may take; -1 = no limit.
    int64_t WriteTotal(int64_t bytes) const;
};
