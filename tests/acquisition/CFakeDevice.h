#pragma once
// A recorder driver without a recorder: a configuration to report, values that change with
// every read, and failures on request. Reads may come from the poll thread while the test
// changes the failure switches.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "drivers/CDevice.h"

class CFakeDevice : public CDevice {
  public:
    CFakeDevice();

    // Configuration (set before the device is used).
    int32_t capacity = 100;
    uint8_t valueSize = 2;
    int16_t channelCount = 4;
    std::string deviceName = "Fake recorder";
    // Runs inside every ReadValues (the virtual-clock tests move time here).
    std::function<void()> onRead;

    // Failure switches.
    std::atomic<bool> failValues{false};
    std::atomic<bool> failTotals{false};
    // Fails the next n value reads, then succeeds.
    std::atomic<int> failNextValues{0};

    // Calls seen.
    std::atomic<int> valueReads{0};
    std::atomic<int> totalReads{0};
    std::atomic<int> attaches{0};
    CModbusMaster* attachedLink = nullptr;

    // The value a channel reports at the n-th successful read (counted from 1).
    static int16_t ValueAt(int channel, int read) {
        return static_cast<int16_t>(channel * 100 + read);
    }
    static int64_t TotalOf(int channel) { return 1000000000000LL + channel; }

    int32_t GetRecordCapacity() override { return capacity; }
    int32_t GetDriverName(char* text) override;
    int32_t GetModelName(char* text) override;
    uint8_t GetValueSize() override { return valueSize; }
    int32_t ReadValues(int16_t count, uint8_t* buffer) override;
    int32_t Attach(CModbusMaster* link) override;
    int32_t ReadDeviceName(char* text) override;
    int32_t ReadDeviceParam(int16_t* word) override;
    int16_t ReadChannelCount() override { return channelCount; }
    int32_t ReadChannelUnit(int16_t channel, char* text) override;
    int32_t ReadChannelTag(int16_t channel, char* text) override;
    int32_t ReadHysteresis(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadAlarmHighHigh(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadAlarmHigh(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadAlarmLowLow(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadAlarmLow(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadRangeHigh(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadRangeLow(int16_t channel, _tagByteFloat* value) override;
    int32_t ReadSignalType(int16_t channel, uint8_t* type) override;
    int32_t ReadChannelTotal(int16_t channel, int64_t* total) override;
    int32_t ReadChannelState(int16_t channel, uint8_t* state) override;
    int32_t ShowMessage(const char* text) override;

  private:
    static int32_t Setting(int16_t channel, int kind, _tagByteFloat* value);

    std::atomic<int> m_goodReads{0};
};
