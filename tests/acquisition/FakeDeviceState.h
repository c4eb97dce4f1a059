#pragma once
// What a test's driver reports and what it saw, apart from the driver itself, so a test sees
// the driver only through the engine's loader.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CModbusMaster;

struct FakeDeviceState {
    // The value a channel reports at the n-th successful read (counted from 1).
    static int16_t ValueAt(int channel, int read) {
        return static_cast<int16_t>(channel * 100 + read);
    }
    static int64_t TotalOf(int channel) { return 1000000000000LL + channel; }

    // Configuration (set before the device is used).
    int32_t capacity = 100;
    uint8_t valueSize = 2;
    int16_t channelCount = 4;
    std::string deviceName = "Fake recorder";
    // Runs inside every value read (the virtual-clock tests move time here).
    std::function<void()> onRead;

    // Failure switches; the poll thread reads them while the test sets them.
    std::atomic<bool> failValues{false};
    std::atomic<bool> failTotals{false};
    std::atomic<int> failNextValues{0};  // fails the next n value reads

    // Calls seen.
    std::atomic<int> valueReads{0};
    std::atomic<int> goodReads{0};
    std::atomic<int> totalReads{0};
    std::atomic<CModbusMaster*> attachedLink{nullptr};
};
