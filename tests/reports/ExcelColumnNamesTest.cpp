// Column names of the Excel export.
#include "reports/ExcelColumnNames.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ExcelColumnNames, DuplicatesBracketsAndDotsAcrossChannels) {
    struct Case {
        const char* why;
        std::vector<ChannelTexts> channels;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"three equal names count up",
         {{"TI", "C"}, {"TI", "C"}, {"TI", "C"}},
         {"[TI(C)]", "[TI(C)-1]", "[TI(C)-2]"}},
        {"letter case aside", {{"Flow", "m3"}, {"FLOW", "M3"}}, {"[Flow(m3)]", "[FLOW(M3)-1]"}},
        {"equal names, other units", {{"TI", "C"}, {"TI", ""}}, {"[TI(C)]", "[TI]"}},
        {"a bracket of the texts is doubled", {{"a]b", "x]"}}, {"[a]]b(x]])]"}},
        {"dots become commas", {{"P.1", "m.s"}}, {"[P,1(m,s)]"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelColumnNames(c.channels), c.names) << c.why;
}

TEST(ExcelColumnNames, UnitMarkersAreBlankedInsideTheUnitOnly) {
    struct Case {
        std::string unit;
        std::string blanked;
    };
    const Case cases[] = {
        {"m.s", "m.s"},
        {std::string("m\x1D"
                     "3"),
         "m 3"},
        {std::string("m\x1C"
                     "2/s"),
         "m 2/s"},
        {std::string("\x1D"
                     "3m"),
         " 3m"},
        {std::string("m\x01"
                     "5"),
         "m 5"},
        {std::string("m\x1D"
                     "1"),
         "m 1"},  // the marker rule alone
        {"mmH2O", "mmH2O"},
        {"mm2", "mm2"},
        {"m12", "m12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlankUnitMarkers(c.unit), c.blanked) << c.unit;

    // Sixteen bytes ending in "m", followed in memory by what would be a marker and a digit.
    char field[19] =
        "abcdefghijklmnom\x1D"
        "3";
    EXPECT_EQ(BlankUnitMarkers(std::string_view(field, 16)), "abcdefghijklmnom");
    EXPECT_EQ(std::memcmp(field + 16,
                          "\x1D"
                          "3",
                          2),
              0);
}

TEST(ExcelColumnNames, DecodedTextKeepsDoubleByteCharactersWhole) {
    // GBK B5 5D: a character whose second byte is "]".
    const std::string name = ExportNameText("\xB5\x5D", 0);
    EXPECT_EQ(name, "礭");
    EXPECT_EQ(ChannelColumnNames({{name, ""}}), std::vector<std::string>{"[礭]"});
    // "温度" (GBK) in the three interface languages.
    EXPECT_EQ(ExportNameText("\xCE\xC2\xB6\xC8", 0), "温度");
    EXPECT_EQ(ExportNameText("\xCE\xC2\xB6\xC8", 1), "温度");
    EXPECT_EQ(ExportNameText("\xCE\xC2\xB6\xC8", 2), "溫度");
    // The English interface's unit rewrite writes the Western micro sign after a blank.
    EXPECT_EQ(ExportUnitText(" \xB5m", 1), " µm");
}
