/*
 * Checks number parsing, narrowing casts and integer division on the inputs where careless code
 * goes wrong: trailing text, out-of-range values, NaN and negative operands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/Numeric.h"

TEST(Numeric, ParsesLikeAtofInTheCLocale) {
    EXPECT_DOUBLE_EQ(ParseDouble("12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(ParseDouble(" -3"), -3.0);
    EXPECT_DOUBLE_EQ(ParseDouble("abc"), 0.0);
    double value = 0;
    EXPECT_TRUE(ParseDoubleStrict("1e3", value));
    EXPECT_DOUBLE_EQ(value, 1000.0);
    // ParseDouble takes a leading number and ignores the rest; the strict form refuses text with a
    // remainder, and infinity and empty text too.
    EXPECT_FALSE(ParseDoubleStrict("1,5", value));
    EXPECT_FALSE(ParseDoubleStrict("inf", value));
    EXPECT_FALSE(ParseDoubleStrict("", value));
}

TEST(Numeric, SaturatingCastClampsAndDropsNan) {
    EXPECT_EQ(SaturatingCast<int16_t>(1e9), std::numeric_limits<int16_t>::max());
    EXPECT_EQ(SaturatingCast<int16_t>(-1e9), std::numeric_limits<int16_t>::min());
    EXPECT_EQ(SaturatingCast<int32_t>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(SaturatingCast<int32_t>(-2.7), -2);
}

// Plain C++ division truncates toward zero, so -7 / 3 gives -2. That is the ceiling; the floor
// must be -3.
TEST(Numeric, QuotientsRoundDownAndUpForEitherSign) {
    const struct {
        int64_t a, b, floor, ceil;
    } cases[] = {{7, 3, 2, 3},    {6, 3, 2, 2},    {0, 3, 0, 0},
                 {-7, 3, -3, -2}, {-6, 3, -2, -2}, {-1, 10, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(FloorDiv(c.a, c.b), c.floor) << c.a << " / " << c.b;
        EXPECT_EQ(CeilDiv(c.a, c.b), c.ceil) << c.a << " / " << c.b;
    }
}
