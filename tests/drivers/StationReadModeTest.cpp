/*
 * Checks the rules by which a meter's read mode is found and what follows from it. The identity
 * text gives the mode, and the mode then decides the registers to ask for, the size of a total and
 * its conversion to a double. Each rule is tested as a plain function, without a recorder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "StationReadMode.h"

TEST(StationReadMode, IdentityPicksTheMode) {
    struct Case {
        const char* name;
        const char* identity;
        int mode;
    };
    // The seventh character chooses between the 3 and 7 families, and a 7 in fourth place moves
    // the result to that family's second mode. Other or too short identities give -1.
    const Case cases[] = {
        {"SeventhThree", "RZK4HN3555", 1},  {"SeventhThreeFourthSeven", "RZK7HN3555", 3},
        {"SeventhSeven", "RZK4HN7555", 2},  {"SeventhSevenFourthSeven", "RZK7HN7555", 4},
        {"OtherSeventh", "RZK4HN5555", -1}, {"TooShort", "RZK7", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadModeFromIdentity(reinterpret_cast<const uint8_t*>(c.identity),
                                       std::strlen(c.identity)),
                  c.mode)
            << c.name;
}

TEST(StationReadMode, StoredModeIsItsLowByte) {
    // 260 is 0x104, so its low byte is 4; -1 becomes 255, which is no known mode either.
    EXPECT_EQ(NormalisedReadMode(260), 4);
    EXPECT_EQ(NormalisedReadMode(10), 10);
    EXPECT_EQ(NormalisedReadMode(-1), 255);
    EXPECT_FALSE(IsKnownReadMode(NormalisedReadMode(10)));
    EXPECT_FALSE(IsKnownReadMode(-1));
    EXPECT_TRUE(IsKnownReadMode(0));
    EXPECT_TRUE(IsKnownReadMode(4));
}

TEST(StationReadMode, RegistersPerMode) {
    struct Case {
        int mode;
        int first;
        uint16_t values;
        uint16_t totals;
        size_t bytes;
    };
    // The totals address moves on by the size of one total per channel: mode 0 from 320 by 2 (320
    // + 3 * 2 = 326), mode 2 from 36 by 4 (36 + 2 * 4 = 44), mode 4 from 10 by 4 (10 + 4 = 14).
    const Case cases[] = {{0, 0, 192, 320, 4}, {0, 3, 192, 326, 4}, {1, 1, 0, 38, 4},
                          {2, 2, 0, 44, 8},    {3, 2, 0, 14, 4},    {4, 1, 0, 14, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(InstantValuesRegister(c.mode), c.values) << c.mode;
        EXPECT_EQ(TotalsRegister(c.mode, c.first), c.totals) << c.mode;
        EXPECT_EQ(TotalBytes(c.mode), c.bytes) << c.mode;
    }
}

TEST(StationReadMode, TotalConversions) {
    const uint8_t allOnes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_DOUBLE_EQ(TotalFromWire(1, allOnes), 4294967295.0 * 0.1) << "unsigned, not -0.1";
    EXPECT_DOUBLE_EQ(TotalFromWire(3, allOnes), 4294967295.0 * 0.1);
    EXPECT_DOUBLE_EQ(TotalFromWire(2, allOnes), -0.01) << "signed 64-bit";
    const uint8_t hundred[8] = {0x27, 0x10, 0, 0, 0, 0, 0, 0};  // 10000 hundredths
    EXPECT_DOUBLE_EQ(TotalFromWire(4, hundred), 100.0);
    const uint8_t float125[4] = {0x00, 0x00, 0x42, 0xFA};  // 125.0f = 0x42FA0000, low half first
    EXPECT_DOUBLE_EQ(TotalFromWire(0, float125), 125.0);
}
