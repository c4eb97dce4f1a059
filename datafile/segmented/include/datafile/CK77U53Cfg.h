#pragma once
// Configuration adapter of the four-channel recorder (configuration type "K77U35"): reads
// its 676-byte configuration image.
#include <array>
#include <cstddef>
#include <cstdint>

#include "datafile/CPGConfig.h"
#include "datafile/K77ConfigImage.h"

class CK77U53Cfg : public CPGConfig {
  public:
    static constexpr size_t kImageSize = K77Image::kSize;
    static constexpr int kChannels = K77Image::kChannels;  // channel blocks the image holds
    static constexpr int kKind = 4;

    CK77U53Cfg() : CPGConfig(kKind) {}

    bool Load(CGrfSegment* segment) override;
    std::string GetAlias() const override;
    // The stored count, at most the kChannels blocks the image holds.
    int GetChannelCount() const override;
    uint8_t GetSignalType(int ch) const override;
    bool GetRange(int ch, float* low, float* high) const override;
    bool GetSignalRange(int ch, float* low, float* high) const override;
    std::string GetChannelName(int ch) const override;
    std::string GetChannelUnit(int ch) const override;
    uint8_t GetDecimals(int ch) const override;
    uint16_t GetRecordInterval() const override;
    uint8_t GetChannelOption(int ch) const override;
    int GetStationAddress() const override;
    // The smallest set-point of kind 1 (high) or 2 (low); the measuring range end without.
    float GetAlarmHighHigh(int ch) const override;
    float GetAlarmHigh(int ch) const override;
    float GetAlarmLowLow(int ch) const override;
    float GetAlarmLow(int ch) const override;
    int GetChannelEnable(int ch) const override;
    int GetDeviceOption() const override;

    // Decimals of the signal range by signal type code.
    static unsigned SignalRangeDecimals(uint8_t signalType);

  private:
    static bool ValidChannel(int ch) { return ch >= 0 && ch < kChannels; }
    uint8_t Byte(size_t offset) const { return m_image[offset]; }
    int16_t Int16(size_t offset) const;
    std::string Text(size_t offset, size_t width) const;
    float SmallestSetPoint(int ch, uint8_t kind, float fallback) const;
    float RangeEnd(int ch, size_t offset) const;

    std::array<uint8_t, kImageSize> m_image{};
};
