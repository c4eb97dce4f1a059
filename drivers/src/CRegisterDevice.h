#pragma once
// The plug-in frame of every register-map recorder model: the device object serves one
// DeviceModel. It keeps the last channel descriptor read (one read serves all questions
// about a channel) and the totals of all channels as last read.
#include <array>
#include <cstdint>

#include "ChannelDescriptor.h"
#include "DeviceModel.h"
#include "drivers/CDevice.h"

class CRegisterDevice final : public CDevice {
  public:
    explicit CRegisterDevice(const DeviceModel& model);
    ~CRegisterDevice() override;
    CRegisterDevice(const CRegisterDevice&) = delete;
    CRegisterDevice& operator=(const CRegisterDevice&) = delete;

    int32_t GetRecordCapacity() override;
    int32_t GetDriverName(char* text) override;
    int32_t GetModelName(char* text) override;
    uint8_t GetValueSize() override;
    int32_t ReadValues(int16_t count, uint8_t* buffer) override;
    int32_t Attach(CModbusMaster* link) override;
    int32_t ReadDeviceName(char* text) override;
    int32_t ReadDeviceParam(int16_t* word) override;
    int16_t ReadChannelCount() override;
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
    bool ReadConfiguration(uint16_t address, uint16_t length, uint8_t* destination);
    bool ReadRegisters(uint16_t firstRegister, uint16_t length, uint8_t* destination);
    // Makes the channel's descriptor the cached one; false leaves the cache as it was.
    bool LoadDescriptor(int16_t channel, bool forSignalType = false);
    int32_t ReadSetting(int16_t channel, Setting setting, _tagByteFloat* value);
    bool ReadTotalsTable();
    bool ReadGroupCountState(int16_t channel, uint8_t* state);
    bool ReadTableState(int16_t channel, uint8_t* state);

    const DeviceModel& m_model;
    CModbusMaster* m_link = nullptr;
    int16_t m_cachedChannel = -1;
    std::array<uint8_t, kDescriptorSize> m_descriptor{};
    std::array<uint8_t, 8 * kDeviceMaxChannels> m_totals{};  // wire byte order
    int16_t m_channelCount = 12;
};
