// Check computations, hex digits and the small recorder byte helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/CModbusMaster.h"
#include "link/ModbusFrames.h"
#include "link/RecorderBytes.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Crc16, CheckValueOfTheStandardDigits) {
    const std::vector<uint8_t> digits = Bytes("123456789");
    EXPECT_EQ(ModbusCrc16(digits.data(), 9), 0x4B37);

    // The member function must agree with the free function, leaving the result split over two
    // check bytes instead of returning it.
    CModbusMaster link;
    link.CalcCrc16(digits.data(), 9);
    EXPECT_EQ(link.m_nCheckHigh, 0x4B);
    EXPECT_EQ(link.m_nCheckLow, 0x37);
}

TEST(Crc16, NothingLeavesTheStartValue) {
    CModbusMaster link;
    // With a count of 0 no byte is read, so a null pointer is accepted and the CRC keeps its
    // initial 0xFFFF.
    link.CalcCrc16(nullptr, 0);
    EXPECT_EQ(link.m_nCheckHigh, 0xFF);
    EXPECT_EQ(link.m_nCheckLow, 0xFF);
}

// Known request frames; the CRC travels low byte first, so the CRC over a whole frame is 0.
TEST(Crc16, ExampleFramesEndInTheirCrcAndLeaveResidueZero) {
    const std::vector<std::vector<uint8_t>> frames = {
        {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD},  // 10 holding registers of station 1
        {0x11, 0x03, 0x00, 0x6B, 0x00, 0x03, 0x76, 0x87},  // 3 holding registers from 107
        {0x08, 0x41, 0x00, 0xC0, 0x52},                    // identity query of station 8
    };
    for (const auto& frame : frames) {
        // The last two bytes are the CRC itself. For the first frame the CRC over six bytes is
        // 0xCDC5, so C5 comes first and CD second.
        const int body = static_cast<int>(frame.size()) - 2;
        const uint16_t crc = ModbusCrc16(frame.data(), body);
        EXPECT_EQ(frame[body], crc & 0xFF);
        EXPECT_EQ(frame[body + 1], crc >> 8);
        EXPECT_EQ(ModbusCrc16(frame.data(), static_cast<int>(frame.size())), 0);
    }
}

TEST(Lrc, TwoHexDigitsOfTheNegatedSum) {
    struct Case {
        const char* hex;
        const char* lrc;
    };
    // The LRC is the two's complement of the byte sum, kept to 8 bits: 0x08 + 0x41 = 0x49, and
    // 0x100 - 0x49 = 0xB7. For FF01 the sum 0x100 wraps to 0, which negates to 0.
    const Case cases[] = {
        {"0841", "B7"},          // identity query of station 8
        {"010300000001", "FB"},  // one holding register of station 1
        {"", "00"},              // nothing sums to 0
        {"FF01", "00"},          // the sum wraps at 256
    };
    for (const Case& c : cases) {
        CModbusMaster link;
        // The length counts hex characters, not the bytes they stand for.
        link.CalcLrc(c.hex, static_cast<int32_t>(strlen(c.hex)));
        EXPECT_EQ(link.m_nCheckHigh, c.lrc[0]) << c.hex;
        EXPECT_EQ(link.m_nCheckLow, c.lrc[1]) << c.hex;
    }
}

TEST(Lrc, OddTextLeavesTheCheckBytes) {
    CModbusMaster link;
    link.CalcLrc("0841", 4);
    // Three digits do not make whole bytes, so the call changes nothing and the B7 of the call
    // before it must still be there.
    link.CalcLrc("084", 3);
    EXPECT_EQ(link.m_nCheckHigh, 'B');
    EXPECT_EQ(link.m_nCheckLow, '7');
}

// A frame with its CRC, low byte first.
std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(frame.data(), static_cast<int>(frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

// The ASCII text of the bytes with their LRC.
std::vector<uint8_t> AsciiText(std::vector<uint8_t> bytes) {
    // The LRC is taken over the raw bytes and then encoded along with them. For 8, 0x83, 2 the sum
    // is 0x8D and the LRC 0x73, which gives :08830273 and the line end.
    bytes.push_back(ModbusLrc(bytes.data(), static_cast<int>(bytes.size())));
    std::string text(2 * bytes.size(), '0');
    EncodeHex(bytes.data(), static_cast<int>(bytes.size()), text.data());
    return Bytes(":" + text + "\r\n");
}

TEST(ExceptionFrame, OnlyACompleteExceptionReply) {
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        bool exception;
    };
    std::vector<uint8_t> badCrc = WithCrc({8, 0x83, 2});
    badCrc.back() ^= 1;
    std::vector<uint8_t> badLrc = AsciiText({8, 0x83, 2});
    // Position 8 is the second LRC digit, after the colon, six data digits and the first LRC
    // digit. Position 10, changed further down, is the final line feed.
    badLrc[8] = badLrc[8] == '0' ? '1' : '0';
    std::vector<uint8_t> noLineEnd = AsciiText({8, 0x83, 2});
    noLineEnd[10] = ' ';
    // A complete exception reply is 5 bytes in RTU form or 11 characters in ASCII form, with bit 7
    // set in the function byte. The cases with more bytes or without bit 7 carry a correct check,
    // so only the length or that bit can refuse them.
    const Case cases[] = {
        {"rtu", WithCrc({8, 0x83, 2}), true},
        {"rtu of any function", WithCrc({0x3A, 0x96, 4}), true},
        {"rtu without bit 7", WithCrc({8, 0x03, 2}), false},
        {"rtu with a bad crc", badCrc, false},
        {"rtu with more bytes", WithCrc({8, 0x83, 2, 0}), false},
        {"ascii", AsciiText({8, 0x83, 2}), true},
        {"ascii in lower case", Bytes(":0b830270\r\n"), true},
        {"ascii without bit 7", AsciiText({8, 0x03, 2}), false},
        {"ascii with a bad lrc", badLrc, false},
        {"ascii without its line end", noLineEnd, false},
        {"ascii with more bytes", AsciiText({8, 0x83, 2, 0}), false},
        {"ascii cut short", Bytes(":08830273\r"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsExceptionFrame(c.bytes.data(), static_cast<int>(c.bytes.size())), c.exception)
            << c.why;
    }
}

TEST(HexDigits, BothDirections) {
    EXPECT_EQ(CModbusMaster::HexCharToValue('0'), 0);
    EXPECT_EQ(CModbusMaster::HexCharToValue('9'), 9);
    EXPECT_EQ(CModbusMaster::HexCharToValue('A'), 10);
    EXPECT_EQ(CModbusMaster::HexCharToValue('F'), 15);
    EXPECT_EQ(CModbusMaster::HexCharToValue('f'), 15);
    EXPECT_EQ(CModbusMaster::HexCharToValue('Z'), 35);  // letters beyond F keep counting
    // The colon directly follows '9' in ASCII, yet it gives 0 and not 10: characters that are no
    // digit or letter must not run on from the digits.
    EXPECT_EQ(CModbusMaster::HexCharToValue(':'), 0);
    EXPECT_EQ(CModbusMaster::ValueToHexChar(0), '0');
    EXPECT_EQ(CModbusMaster::ValueToHexChar(10), 'A');
    EXPECT_EQ(CModbusMaster::ValueToHexChar(15), 'F');
    EXPECT_EQ(CModbusMaster::ValueToHexChar(16), '\0');

    const uint8_t bytes[] = {0x00, 0x7F, 0xA5, 0xFF};
    // Room for exactly two digits per byte. EncodeHex adds no terminator, so the string below is
    // built with an explicit length.
    char text[8];
    EncodeHex(bytes, 4, text);
    EXPECT_EQ(std::string(text, 8), "007FA5FF");
    uint8_t back[4];
    // The count is in bytes of output, so 4 consumes eight digits; upper and lower case may be
    // mixed.
    DecodeHex("007fa5FF", 4, back);
    EXPECT_EQ(memcmp(back, bytes, 4), 0);
}

TEST(ReverseBytes, ReversesInPlaceAndIgnoresEmptyCounts) {
    uint8_t bytes[] = {1, 2, 3, 4, 5};
    ReverseBytes(bytes, 4);
    // The fifth byte lies outside the count and has to keep its place.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{4, 3, 2, 1, 5}));
    ReverseBytes(bytes, 0);
    ReverseBytes(bytes, -3);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{4, 3, 2, 1, 5}));
}

TEST(IsValidDateTime, FieldRangesOnly) {
    struct Case {
        const char* why;
        uint8_t record[6];
        int valid;
    };
    // A record holds year, month, day, hour, minute and second. Each field is checked by itself,
    // so the day is not compared with the length of its month.
    const Case cases[] = {
        {"ordinary time", {8, 5, 17, 10, 20, 30}, 1},
        {"day 31 in February passes", {8, 2, 31, 0, 0, 0}, 1},
        {"last moments of year byte 99", {99, 12, 31, 23, 59, 59}, 1},
        {"month 0", {8, 0, 1, 0, 0, 0}, 0},
        {"month 13", {8, 13, 1, 0, 0, 0}, 0},
        {"day 0", {8, 1, 0, 0, 0, 0}, 0},
        {"hour 24", {8, 1, 1, 24, 0, 0}, 0},
        {"minute 60", {8, 1, 1, 0, 60, 0}, 0},
        {"second 60", {8, 1, 1, 0, 0, 60}, 0},
        {"year byte 100", {100, 1, 1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidDateTime(c.record), c.valid) << c.why;
    }
}

}  // namespace
