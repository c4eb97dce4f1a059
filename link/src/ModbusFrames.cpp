/*
 * Computes the CRC and LRC checksums of Modbus frames, converts bytes to and from hex text, and
 * recognises a complete exception reply in RTU or ASCII framing. The timed serial read asks
 * IsExceptionFrame before each wait, so a short error reply ends the read without waiting out the
 * silence.
 */
#include "link/ModbusFrames.h"

#include <cctype>

namespace {

constexpr uint8_t kExceptionBit = 0x80;
constexpr int kRtuExceptionSize = 5;     // station, function, code, CRC
constexpr int kAsciiExceptionSize = 11;  // ':', 4 bytes as hex digits, CR LF

bool IsRtuException(const uint8_t* bytes) {
    // The CRC covers the first three bytes and travels low byte first.
    const uint16_t crc = ModbusCrc16(bytes, 3);
    return (bytes[1] & kExceptionBit) != 0 && bytes[3] == (crc & 0xFF) && bytes[4] == (crc >> 8);
}

bool IsAsciiException(const uint8_t* bytes) {
    const char* text = reinterpret_cast<const char*>(bytes);
    if (text[0] != ':' || text[9] != '\r' || text[10] != '\n') {
        return false;
    }
    // Checked before decoding, since DecodeHex reports no error: HexDigitValue turns a character
    // such as '?' into 0.
    for (int i = 1; i < 9; ++i) {
        if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    uint8_t frame[4];
    DecodeHex(text + 1, 4, frame);
    return (frame[1] & kExceptionBit) != 0 && ModbusLrc(frame, 3) == frame[3];
}

}  // namespace

uint16_t ModbusCrc16(const uint8_t* data, int count) {
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < count; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = (crc & 1) != 0;
            crc >>= 1;
            if (carry) {
                // 0xA001 is the CRC-16 polynomial bit-reversed, because bits leave at the low end.
                crc ^= 0xA001;
            }
        }
    }
    return crc;
}

// Two's complement of the byte sum, so a frame and its LRC add up to 0 modulo 256: 01 83 02 sums
// to 86 hex and gives 7A.
uint8_t ModbusLrc(const uint8_t* data, int count) {
    uint8_t sum = 0;
    for (int i = 0; i < count; ++i) {
        sum = static_cast<uint8_t>(sum + data[i]);
    }
    return static_cast<uint8_t>(0 - sum);
}

uint8_t HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<uint8_t>(c - 55);
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<uint8_t>(c - 87);
    }
    return 0;
}

char HexDigitChar(uint8_t value) {
    if (value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value <= 15) {
        return static_cast<char>('A' + value - 10);
    }
    return '\0';
}

// Writes 2 * count characters, high digit first, and no terminating zero.
void EncodeHex(const uint8_t* data, int count, char* text) {
    for (int i = 0; i < count; ++i) {
        text[2 * i] = HexDigitChar(static_cast<uint8_t>(data[i] >> 4));
        text[2 * i + 1] = HexDigitChar(static_cast<uint8_t>(data[i] & 0x0F));
    }
}

void DecodeHex(const char* text, int count, uint8_t* data) {
    for (int i = 0; i < count; ++i) {
        data[i] = static_cast<uint8_t>((HexDigitValue(text[2 * i]) << 4) +
                                       HexDigitValue(text[2 * i + 1]));
    }
}

bool IsExceptionFrame(const uint8_t* bytes, int count) {
    if (count == kRtuExceptionSize) {
        return IsRtuException(bytes);
    }
    return count == kAsciiExceptionSize && IsAsciiException(bytes);
}
