/*
 * Checks, byte for byte, how unit texts are rewritten for an interface language and how texts are
 * converted between GBK, Big5 and UTF-8. Fixed copies a unit into a zeroed field, lets FixUnitText
 * change it in place and returns the result, which the table of cases is compared with. The other
 * tests call the converters directly, looking at cut lengths and invalid bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/CodePage.h"

namespace {

struct UnitCase {
    const char* name;
    int language;
    std::string before;  // the 16-byte unit text (shorter texts are zero-padded)
    std::string after;
};

std::string Fixed(const std::string& unit, int language) {
    char field[32] = {};
    std::memcpy(field, unit.data(), unit.size());
    FixUnitText(field, language);
    return std::string(field, std::strlen(field));
}

TEST(FixUnitText, RewritesGlyphsForTheInterfaceLanguage) {
    const UnitCase cases[] = {
        {"Chinese: degree Celsius stays", 0, "\xA1\xE6", "\xA1\xE6"},
        {"English: degree Celsius", 1, "\xA1\xE6", "'C"},
        {"English: Fahrenheit", 1, "\xA3\xC6", "'F"},
        {"English: micro before a unit", 1, "\xA6\xCCS", " \xB5S"},
        {"English: per mille", 1, "\xA1\xEB", " \x89"},
        {"English: Sigma and Omega", 1, "k\xA6\xB8 \xA6\xB2", "kOm Sm"},
        {"English: digit marker before a digit", 1,
         "\x1D"
         "3m",
         " 3m"},
        {"English: digit marker before a letter stays", 1,
         "\x1D"
         "m",
         "\x1D"
         "m"},
        {"English: plain text unchanged", 1, "m3/h", "m3/h"},
        {"Traditional: per mille", 2, "\xA1\xEB", "%."},
        {"Traditional: Celsius stays", 2, "\xA1\xE6", "\xA1\xE6"},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fixed(c.before, c.language), c.after);
    }
}

TEST(FixUnitText, NeverTouchesBytesPastTheSixteen) {
    char field[32];
    std::memset(field, 0x41, sizeof field);
    // A1 E6 is the pair that language 1 turns into 'C. Its halves lie at 15 and 16 here, so a scan
    // reading one byte beyond the field would rewrite it.
    field[15] = static_cast<char>(0xA1);
    field[16] = static_cast<char>(0xE6);
    FixUnitText(field, 1);
    EXPECT_EQ(static_cast<unsigned char>(field[15]), 0xA1);
    EXPECT_EQ(static_cast<unsigned char>(field[16]), 0xE6);
}

TEST(CodePages, SimplifiedAndTraditionalSingleCharacters) {
    EXPECT_EQ(GbkToBig5("\xBC\xF2"), "\xC2\xB2");  // 简 -> 簡
    EXPECT_EQ(Big5ToGbk("\xC2\xB2"), "\xBC\xF2");  // 簡 -> 简
    EXPECT_EQ(GbkToBig5("\xCC\xE5"), "\xC5\xE9");  // 体 -> 體
    EXPECT_EQ(GbkToBig5("abc"), "abc");
}

TEST(CodePages, LongTextsAreCutAt63BytesWithoutSplittingACharacter) {
    // 62 letters and a two-byte character make 64 bytes. Cutting at 63 would leave half of it, so
    // the whole character goes.
    std::string text(62, 'a');
    text += "\xCE\xC2";  // 温 straddles byte 63
    EXPECT_EQ(GbkToBig5(text), std::string(62, 'a'));
}

TEST(CodePages, InvalidBytesBecomeReplacementsNeverFailures) {
    EXPECT_EQ(GbkToUtf8("\xCE\xC2\xB6\xC8"), "温度");
    EXPECT_EQ(GbkToUtf8("a\xFF"
                        "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(GbkToUtf8(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(Utf8ToGbk("温度"), "\xCE\xC2\xB6\xC8");
}

TEST(CodePages, CutLengthKeepsDoubleByteCharactersWhole) {
    const std::string text = "a\xCE\xC2\xB6\xC8";
    // A limit of 2 falls inside the first pair, so only "a" fits; 3 ends on a boundary; 100 is
    // capped at the length, 5.
    EXPECT_EQ(GbkCutLength(text, 2), 1u);
    EXPECT_EQ(GbkCutLength(text, 3), 3u);
    EXPECT_EQ(GbkCutLength(text, 100), 5u);
}

}  // namespace
