/*
 * Checks how the text of dialog fields becomes numbers and how floats become text. A refused text
 * gives an empty optional, so it cannot be confused with a valid 0.
 */
#include <gtest/gtest.h>

#include "settings/DataExchange.h"

namespace {

// Blanks around the number and one sign are allowed. 2147483647 is the largest int; one more is
// refused and does not wrap round.
TEST(DataExchange, IntegerFieldsTakeASignedDecimalOnly) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},
        {" 12\t", 12},
        {"+7", 7},
        {"-3", -3},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"+-3", std::nullopt},
        {"1 2", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDdxInt(c.text), c.value) << '"' << c.text << '"';
}

// 1e39 is well formed but above the float limit of about 3.4e38, so it is refused like inf and
// nan.
TEST(DataExchange, NumberFieldsTakeAFiniteFloat) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"12.5", 12.5f},       {" -3 ", -3.0f},       {"1e3", 1000.0f},
        {"", std::nullopt},    {"abc", std::nullopt}, {"1.5x", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e39", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDdxFloat(c.text), c.value) << '"' << c.text << '"';
}

// Trailing zeros are dropped, so 100.0 shows as 100.
TEST(DataExchange, FloatsShowSixSignificantDigits) {
    EXPECT_EQ(FormatDdxFloat(12.34567f), "12.3457");
    EXPECT_EQ(FormatDdxFloat(100.0f), "100");
    EXPECT_EQ(FormatDdxFloat(0.0f), "0");
    EXPECT_EQ(FormatDdxFloat(-0.5f), "-0.5");
}

}  // namespace
