#pragma once
// Decodes a packed 3-byte setting: the signed 16-bit number divided by ten to the power of the
// decimal count.
#include <cstdint>

class CByteFloat {
  public:
    CByteFloat() = default;
    virtual ~CByteFloat() = default;

    void Init(uint8_t low, uint8_t high, uint8_t decimals);
    float GetValue() const { return m_fValue; }

  private:
    void Decode();

    float m_fValue = 0.0f;
    uint8_t m_nHigh = 0;
    uint8_t m_nLow = 0;
    uint8_t m_nDecimals = 0;
};
