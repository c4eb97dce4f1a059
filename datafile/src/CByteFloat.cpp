/*
 * Turns a low and a high byte into a signed number, scaled down by its decimals.
 */
#include "datafile/CByteFloat.h"

#include "platform/Numeric.h"

void CByteFloat::Init(uint8_t low, uint8_t high, uint8_t decimals) {
    m_nLow = low;
    m_nHigh = high;
    m_nDecimals = decimals;
    Decode();
}

void CByteFloat::Decode() {
    const int raw = m_nHigh * 256 + m_nLow;
    // Bytes 0xFE, 0xFF give raw 65534, hence -2.
    const int number = raw >= 0x8000 ? -(0x10000 - raw) : raw;
    m_fValue = static_cast<float>(number / Pow10(m_nDecimals));
}
