// The time-out arithmetic: settings scaled by the baud factor, and the totals a read or a
// write of n bytes may take.
#include <gtest/gtest.h>

#include <limits>

#include "link/CPortTimeouts.h"

namespace {

// A rate that has no entry of its own gets factor 1: 300 and 0 both do here, so a missing baud
// setting leaves the time-outs as they were entered.
TEST(PortTimeouts, BaudFactorTable) {
    struct Case {
        int32_t baud;
        int32_t factor;
    };
    // Up to 19200, rate times factor is 57600, as in 9600 * 6. At 38400 the quotient is 1.5 and
    // the table has 2, the only rounded entry.
    const Case cases[] = {{1200, 48}, {2400, 24}, {4800, 12},  {9600, 6}, {19200, 3},
                          {38400, 2}, {57600, 1}, {115200, 1}, {300, 1},  {0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPortTimeouts::BaudFactor(c.baud), c.factor) << c.baud;
    }
}

TEST(PortTimeouts, SettingsDefaultsAt9600) {
    // The arguments after the rate are the interval, read constant, read multiplier, write
    // constant and write multiplier. Factor 6 makes 20 into 120 and 50 into 300.
    const CPortTimeouts t = CPortTimeouts::Scaled(9600, 20, 20, 5, 50, 5);
    EXPECT_EQ(t.nReadInterval, 120);
    EXPECT_EQ(t.nReadTotalConstant, 120);
    EXPECT_EQ(t.nReadTotalMultiplier, 5);  // multipliers are not scaled
    EXPECT_EQ(t.nWriteTotalConstant, 300);
    EXPECT_EQ(t.nWriteTotalMultiplier, 5);
    // The first read step asks 5 bytes, the second 4146.
    EXPECT_EQ(t.ReadTotal(5), 5 * 5 + 120);
    // 4146 * 5 + 120 gives 20850 ms, nearly all of it from the multiplier.
    EXPECT_EQ(t.ReadTotal(4146), 4146 * 5 + 120);
    EXPECT_EQ(t.WriteTotal(8), 8 * 5 + 300);
}

TEST(PortTimeouts, FastLinesKeepTheSettingsAnd38400Doubles) {
    const CPortTimeouts fast = CPortTimeouts::Scaled(57600, 20, 30, 5, 50, 7);
    EXPECT_EQ(fast.nReadInterval, 20);
    EXPECT_EQ(fast.nReadTotalConstant, 30);
    EXPECT_EQ(fast.nWriteTotalConstant, 50);
    const CPortTimeouts doubled = CPortTimeouts::Scaled(38400, 20, 30, 5, 50, 7);
    EXPECT_EQ(doubled.nReadInterval, 40);
    EXPECT_EQ(doubled.nReadTotalConstant, 60);
    EXPECT_EQ(doubled.nWriteTotalConstant, 100);
    EXPECT_EQ(doubled.nWriteTotalMultiplier, 7);
}

TEST(PortTimeouts, NoTotalLimitWhenMultiplierAndConstantAreZero) {
    const CPortTimeouts t = CPortTimeouts::Scaled(9600, 20, 0, 0, 0, 0);
    // -1 means no limit, which differs from a total of 0 ms. One nonzero part is enough for a
    // limit: below, 5 * 3 + 0 is 15.
    EXPECT_EQ(t.ReadTotal(5), -1);
    EXPECT_EQ(t.WriteTotal(5), -1);
    const CPortTimeouts multiplierOnly = CPortTimeouts::Scaled(9600, 20, 0, 3, 0, 0);
    EXPECT_EQ(multiplierOnly.ReadTotal(5), 15);
}

TEST(PortTimeouts, NegativeSettingsCountAsZeroAndHugeOnesSaturate) {
    // Half the maximum times factor 48 would overflow 32 bits, so both constants must stop at the
    // maximum instead of wrapping to a negative time-out.
    const int32_t huge = std::numeric_limits<int32_t>::max() / 2;
    const CPortTimeouts t = CPortTimeouts::Scaled(1200, -5, huge, -1, huge, 2);
    EXPECT_EQ(t.nReadInterval, 0);
    EXPECT_EQ(t.nReadTotalMultiplier, 0);
    EXPECT_EQ(t.nReadTotalConstant, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(t.nWriteTotalConstant, std::numeric_limits<int32_t>::max());
    // 64-bit totals: no wrap-around even at the largest values.
    EXPECT_EQ(t.WriteTotal(4146), 4146LL * 2 + std::numeric_limits<int32_t>::max());
}

}  // namespace
