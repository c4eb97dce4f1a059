#pragma once
// The four-channel recorder's plug-in: it reads the whole configuration image in eight
// register blocks when the link is attached and answers every configuration question from
// it; values and totals are input registers.
#include <array>
#include <cstdint>

#include "BlockConfigImage.h"
#include "drivers/CDevice.h"

class CBlockConfigDevice final : public CDevice {
  public:
    CBlockConfigDevice() = default;
    ~CBlockConfigDevice() override;
    CBlockConfigDevice(const CBlockConfigDevice&) = delete;
    CBlockConfigDevice& operator=(const CBlockConfigDevice&) = delete;

    int32_t GetRecordCapacity() override;
    int32_t GetDriverName(char* text) override;
    int32_t GetModelName(char* text) override;
    uint8_t GetValueSize() override;
    int32_t ReadValues(int16_t count, uint8_t* buffer) override;
    // 1 when all eight blocks were read; a failing block leaves the blocks before it.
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
    // The image is loaded and holds the channel.
    bool HasChannel(int16_t channel) const;
    int32_t ReadAlarm(int16_t channel, AlarmLimit limit, _tagByteFloat* value);

    CModbusMaster* m_link = nullptr;
    std::array<uint8_t, K77Image::kSize> m_image{};
    int32_t m_loaded = 0;
};
