/*
 * Checks how a fixed-width text field from a recorder becomes a zero-terminated string. Each case
 * gives the field, its width and the destination size, and one parameterised test runs them all
 * with guard characters behind the destination. A separate test covers a destination of size 0.
 */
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

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyRecorderTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(CopyRecorderTextTest, StopsAtZeroWidthOrBufferAndAlwaysEndsWithZero) {
    const TextCase& c = GetParam();
    // Four spare characters behind the stated size reveal a write past the end.
    std::vector<char> out(c.size + 4, '#');
    CopyRecorderText(out.data(), c.size, c.field.data(), c.width);
    EXPECT_EQ(std::string(out.data()), c.expected);
    EXPECT_EQ(out[c.size], '#') << "wrote past the destination";
}

// Takes a std::string so that a case can hold zeros inside its field; those cases pass the length
// explicitly.
std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A size of 4 leaves three bytes for text. "AB" and the first byte of the next two-byte character
// would fit, but half a character is useless, so the result stops at "AB".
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
    // With size 0 there is no room even for the closing zero, so nothing may be written.
    CopyRecorderText(&out, 0, field, 1);
    EXPECT_EQ(out, '#');
}

}  // namespace
