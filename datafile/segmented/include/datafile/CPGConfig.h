#pragma once
// Configuration adapter: answers questions about a recorder's configuration image (the
// "CONFIG" segment of a segmented data file) through one fixed set of operations. This base
// gives the generic answers; CreateConfig picks the adapter of a configuration type.
#include <cstdint>
#include <memory>
#include <string>

class CGrfSegment;

class CPGConfig {
  public:
    CPGConfig() = default;
    virtual ~CPGConfig() = default;

    // The adapter for a configuration type ("K77U35" only, exact case); null for others.
    static std::unique_ptr<CPGConfig> CreateConfig(const std::string& type);

    virtual bool Load(CGrfSegment* segment);
    int GetKind() const { return m_kind; }
    virtual std::string GetAlias() const;
    virtual int GetChannelCount() const;
    virtual uint8_t GetSignalType(int ch) const;
    virtual bool GetRange(int ch, float* low, float* high) const;
    virtual bool GetSignalRange(int ch, float* low, float* high) const;
    virtual std::string GetChannelName(int ch) const;
    virtual std::string GetChannelUnit(int ch) const;
    virtual uint8_t GetDecimals(int ch) const;
    virtual uint16_t GetRecordInterval() const;
    virtual uint8_t GetChannelOption(int ch) const;
    virtual int GetStationAddress() const;
    virtual float GetAlarmHighHigh(int ch) const;
    virtual float GetAlarmHigh(int ch) const;
    virtual float GetAlarmLowLow(int ch) const;
    virtual float GetAlarmLow(int ch) const;
    virtual int IsChannelOff(int ch) const;
    virtual int GetChannelEnable(int ch) const;
    virtual int GetDeviceOption() const;

  protected:
    explicit CPGConfig(int kind) : m_kind(kind) {}

  private:
    int m_kind = 0;
};
