/*
 * Runs RewriteUnitGlyphs over a table of byte strings and checks both its in-place edit and its
 * return value, which tells whether the bytes changed. A pair of 0x80 and a code from 1 to 21
 * becomes two other bytes; codes 0 and 22 stay as they are.
 */
#include "platform/UnitGlyphs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct GlyphCase {
    const char* name;
    std::vector<uint8_t> unit;
    // How many places may start a pair, not the buffer's length: with {'a', 0x80, 5} and 2, the
    // pair at index 1 also takes index 2.
    size_t positions;
    std::vector<uint8_t> expected;
};

void PrintTo(const GlyphCase& c, std::ostream* os) {
    *os << c.name;
}

class RewriteUnitGlyphsTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(RewriteUnitGlyphsTest, ReplacesEscapedGlyphs) {
    GlyphCase c = GetParam();
    // Compared before the call, which overwrites c.unit.
    const bool rewrites = c.unit != c.expected;
    EXPECT_EQ(RewriteUnitGlyphs(c.unit.data(), c.positions), rewrites);
    EXPECT_EQ(c.unit, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewriteUnitGlyphsTest,
    testing::Values(
        GlyphCase{"CodeThreeIsUpperDigitMarker", {'m', 0x80, 3, 0}, 3, {'m', 0x1D, '3', 0}},
        GlyphCase{"CodeTenIsUpperZero", {0x80, 10, 0}, 2, {0x1D, '0', 0}},
        GlyphCase{"CodeElevenIsLowerOne", {0x80, 11, 0}, 2, {0x1C, '1', 0}},
        GlyphCase{"CodeTwentyIsLowerZero", {0x80, 20, 0}, 2, {0x1C, '0', 0}},
        GlyphCase{"CodeTwentyOneIsMicroSign", {0x80, 21, 'g', 0}, 3, {0xA6, 0xCC, 'g', 0}},
        GlyphCase{"CodeZeroAndTwentyTwoStay", {0x80, 0, 0x80, 22, 0}, 4, {0x80, 0, 0x80, 22, 0}},
        GlyphCase{
            "TwoGlyphsInOneUnit", {0x80, 1, '/', 0x80, 2, 0}, 5, {0x1D, '1', '/', 0x1D, '2', 0}},
        GlyphCase{"PairBeyondTheRangeStays", {'a', 'b', 0x80, 3}, 2, {'a', 'b', 0x80, 3}},
        GlyphCase{"LastPositionUsesTheByteAfterIt", {'a', 0x80, 5}, 2, {'a', 0x1D, '5'}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
