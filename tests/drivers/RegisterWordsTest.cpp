/*
 * Checks how register bytes from the line become host integers, and how a 32-bit pair is squeezed
 * into 16 bits.
 */
#include <gtest/gtest.h>

#include "RegisterWords.h"

TEST(RegisterWords, RegistersArriveHighByteFirstAndLowHalfFirst) {
    const uint8_t word[] = {0x12, 0x34};
    EXPECT_EQ(WireWord(word), 0x1234);
    const uint8_t pair[] = {0x56, 0x78, 0x12, 0x34};  // low half 0x5678, high half 0x1234
    EXPECT_EQ(WireUInt32(pair), 0x12345678u);
    // The lowest 16 bits come first here as well: registers 4, 3, 2, 1 build 0x0001000200030004.
    const uint8_t quad[] = {0x00, 0x04, 0x00, 0x03, 0x00, 0x02, 0x00, 0x01};
    EXPECT_EQ(WireInt64(quad), 0x0001000200030004LL);
    const uint8_t negative[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(WireInt64(negative), -2);
}

TEST(RegisterWords, PairBecomesNearestSixteenBitValue) {
    struct Case {
        const char* name;
        uint8_t bytes[4];
        int16_t expected;
    };
    // Values that do not fit stop at the limit instead of wrapping. 100000 is 0x000186A0, and
    // keeping just its low half would give -31072.
    const Case cases[] = {
        {"FitsUnchanged", {0x04, 0xD2, 0x00, 0x00}, 1234},
        {"NegativeFits", {0xFF, 0x38, 0xFF, 0xFF}, -200},
        {"AboveRangeSaturates", {0x86, 0xA0, 0x00, 0x01}, 32767},   // 100000
        {"BelowRangeSaturates", {0x79, 0x60, 0xFF, 0xFE}, -32768},  // -100000
    };
    for (const Case& c : cases)
        EXPECT_EQ(WirePairAsInt16(c.bytes), c.expected) << c.name;
}
