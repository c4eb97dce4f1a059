#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecorderText.h"

namespace {

struct TextCase {
    const char* name;
    std::vector<uint8_t> field;
    size_t width;
    size_t size;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyRecorderTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CopyRecorderTextTest, StopsAtZeroWidthOrBufferAndAlwaysEndsWithZero) {
    const TextCase& c = GetParam();
    std::vector<char> out(c.size + 4, '#');
    CopyRecorderText(out.data(), c.size, c.field.data(), c.width);
    EXPECT_EQ(std::string(out.data()), c.expected);
    EXPECT_EQ(out[c.size], '#') << "wrote past the destination";
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyRecorderTextTest,
    testing::Values(TextCase{"StopsAtFirstZero", Bytes(std::string("TI-01\0junk", 10)), 10, 32,
                             "TI-01"},
                    TextCase{"FullFieldWithoutZeroCutAtWidth", Bytes("ABCDEFGHIJKLMNOPQ"), 12, 32,
                             "ABCDEFGHIJKL"},
                    TextCase{"CutByDestinationKeepsRoomForZero", Bytes("ABCDEFGH"), 8, 5, "ABCD"},
                    TextCase{"CutByDestinationNeverSplitsGbkCharacter", Bytes("AB\xCE\xC2\xB6\xC8"),
                             6, 4, "AB"},
                    TextCase{"GbkCharacterAtFieldEndKept", Bytes("A\xCE\xC2"), 3, 32, "A\xCE\xC2"},
                    TextCase{"EmptyField", Bytes(std::string("\0\0", 2)), 2, 32, ""}),
    [](const auto& info) { return info.param.name; });

TEST(CopyRecorderText, NoDestinationWritesNothing) {
    char out = '#';
    const uint8_t field[] = {'A'};
    CopyRecorderText(&out, 0, field, 1);
    EXPECT_EQ(out, '#');
}

struct GlyphCase {
    const char* name;
    std::vector<uint8_t> unit;
    size_t positions;
    std::vector<uint8_t> expected;
};

void PrintTo(const GlyphCase& c, std::ostream* os) {
    *os << c.name;
}

class RewriteUnitGlyphsTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(RewriteUnitGlyphsTest, ReplacesEscapedGlyphs) {
    GlyphCase c = GetParam();
    RewriteUnitGlyphs(c.unit.data(), c.positions);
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
