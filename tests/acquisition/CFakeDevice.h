/*
 * Answers the driver interface from a FakeDeviceState that the test keeps and may change while the
 * device is in use. Capacity, value size and channel count are looked up in that state on each
 * call, so a changed setting shows at the next set-up without a new device. The other answers go
 * through the caller's buffers.
 */
#pragma once
// A recorder driver without a recorder: reports the configuration of its state, values that
// change with every read, and failures on request.
#include "FakeDeviceState.h"
#include "datafile/ChnlRecord.h"
#include "drivers/CDevice.h"

class CFakeDevice : public CDevice {
  public:
    explicit CFakeDevice(FakeDeviceState& state) : m_state(state) {}

    int32_t GetRecordCapacity() override { return m_state.capacity; }
    int32_t GetDriverName(char* text) override;
    int32_t GetModelName(char* text) override;
    uint8_t GetValueSize() override { return m_state.valueSize; }
    int32_t ReadValues(int16_t count, uint8_t* buffer) override;
    int32_t Attach(CModbusMaster* link) override;
    int32_t ReadDeviceName(char* text) override;
    int32_t ReadDeviceParam(int16_t* word) override;
    int16_t ReadChannelCount() override { return m_state.channelCount; }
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
    // Static, so it has no m_state to draw on: the channel and the kind select the setting.
    static int32_t Setting(int16_t channel, int kind, _tagByteFloat* value);

    // Held by reference, so the state must outlive the device and any loader that owns it.
    FakeDeviceState& m_state;
};
