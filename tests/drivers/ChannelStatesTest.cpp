/*
 * Checks two ways to find a channel's state, 1 for in use and 2 for switched off: from the counts
 * of two channel groups, and from a table with one byte per channel.
 */
#include <gtest/gtest.h>

#include <array>

#include "ChannelStates.h"

TEST(ChannelStates, GroupCountsRuleOf0xC01E) {
    struct Case {
        const char* name;
        uint8_t b0;
        uint8_t b3;
        std::array<uint8_t, 12> expected;  // channels 0 to 11
    };
    // Channels 0 to 7 form the first group, 8 to 11 the second. Counts 3 and 2 put 0 to 2 and 8 to
    // 9 in use.
    const Case cases[] = {
        {"ThreeAndTwoInUse", 3, 2, {1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 2, 2}},
        {"FirstGroupFullSecondEmpty", 8, 0, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2}},
        {"FirstGroupEmptySecondFull", 0, 4, {2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1}},
        {"FirstCountAboveEightSpillsIntoSecond", 10, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        const uint8_t bytes[6] = {c.b0, 0, 0, c.b3, 0, 0};
        for (int channel = 0; channel < 12; ++channel)
            EXPECT_EQ(StateFromGroupCounts(bytes, channel), c.expected[channel])
                << c.name << " channel " << channel;
    }
}

TEST(ChannelStates, TableZeroMeansSwitchedOff) {
    const uint8_t table[4] = {1, 0, 7, 0};
    EXPECT_EQ(StateFromTable(table, 0), 1);
    EXPECT_EQ(StateFromTable(table, 1), 2);
    EXPECT_EQ(StateFromTable(table, 2), 1);
    EXPECT_EQ(StateFromTable(table, 3), 2);
}
