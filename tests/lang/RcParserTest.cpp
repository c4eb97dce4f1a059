/*
 * Feeds small resource texts to ResourceTable and checks what is stored and how bad input is
 * refused. Each fault case starts with a table holding one string, parses a broken second text and
 * compares the start of the error and the shape left behind. The other tests read one text holding
 * every kind of entry, and two texts that add to the same accelerator table.
 */
#include <gtest/gtest.h>

#include "ResourceTable.h"

namespace {

struct FaultCase {
    const char* name;
    const char* text;
    const char* where;  // expected start of the error text
};

class RcParserFault : public testing::TestWithParam<FaultCase> {};

TEST_P(RcParserFault, RejectsTheFileAndKeepsNothingOfIt) {
    ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("STRING 1 \"kept\"\n", "a.rc", error));
    EXPECT_FALSE(table.Parse(GetParam().text, "b.rc", error));
    // Searching backwards from position 0 can match only at position 0, so this tests for a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(error.rfind(GetParam().where, 0), 0u) << error;
    // Valid entries ahead of the fault must go too: in TwiceInOneFile the first STRING 2 is
    // correct and still may not stay.
    EXPECT_EQ(table.Shape(), std::vector<std::string>{"STRING 1"});
}

// Blank lines count towards the reported line, so the second STRING 2 is found at b.rc:3. A clash
// with an earlier file names no line. In MenuWithoutEnd the only END closes the popup, which
// leaves the menu open at the last line.
INSTANTIATE_TEST_SUITE_P(
    Faults, RcParserFault,
    testing::Values(
        FaultCase{"UnknownEscape", "STRING 2 \"a\\qb\"", "b.rc:1: unknown escape"},
        FaultCase{"UnclosedText", "STRING 2 \"abc", "b.rc:1: text without"},
        FaultCase{"EmptyText", "STRING 2 \"\"", "b.rc:1: empty text"},
        FaultCase{"IdNotANumber", "STRING 2x \"a\"", "b.rc:1: not a resource"},
        FaultCase{"NegativeId", "STRING -2 \"a\"", "b.rc:1: not a resource"},
        FaultCase{"ExtraToken", "STRING 2 \"a\" 3", "b.rc:1: not a resource"},
        FaultCase{"TwiceInOneFile", "STRING 2 \"a\"\n\nSTRING 2 \"b\"", "b.rc:3: STRING 2"},
        FaultCase{"TwiceAcrossFiles", "STRING 2 \"a\"\nSTRING 1 \"b\"", "b.rc: STRING 1"},
        FaultCase{"MenuWithoutEnd", "MENU 5\n  POPUP \"p\"\n  END\n", "b.rc:3: MENU without"},
        FaultCase{"EndOutsideMenu", "END", "b.rc:1: not a resource"},
        FaultCase{"ItemOutsideMenu", "ITEM 3 \"x\"", "b.rc:1: not a resource"},
        FaultCase{"StringInsideMenu", "MENU 5\nSTRING 3 \"x\"\nEND", "b.rc:2: not a menu"},
        FaultCase{"DialogTwice", "DIALOG 9 0 \"a\"\nDIALOG 9 0 \"b\"", "b.rc:2: DIALOG 9 0"},
        FaultCase{"IconTwice", "ICON 4 \"x\"\nICON 4 \"y\"", "b.rc:2: ICON 4"},
        FaultCase{"IconFileLeftToTheGenerator", "ICON 4 FILE \"a.xpm\"", "b.rc:1: not a resource"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RcParser, ReadsEveryKindWithEscapesAndComments) {
    // The C++ compiler resolves one level of escapes first: \\n reaches the parser as a backslash
    // and an n, while the plain \r\n after STRING 7 is a real line ending.
    const char* text =
        "# a comment line\n"
        "STRING 61236 \"提示...\"   # a comment after the entry\n"
        "STRING 7 \"a\\n\\t\\\"\\\\#b\"\r\n"
        "MENU 128\n"
        "  POPUP \"文件(&F)\"\n"
        "    ITEM 57601 \"打开(&O)...\\tCtrl+O\"\n"
        "    SEPARATOR\n"
        "    POPUP \"sub\"\n"
        "      ITEM 32773 \"list\"\n"
        "    END\n"
        "  END\n"
        "END\n"
        "ACCEL 128 \"Ctrl+A\" 32833\n"
        "DIALOG 100 0 \"关于\"\n"
        "ICON 128 \"/* XPM */\\n\\\"1 1 1 1\\\",\"\n";
    ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse(text, "x.rc", error)) << error;

    EXPECT_EQ(*table.FindString(61236), "提示...");
    EXPECT_EQ(*table.FindString(7), "a\n\t\"\\#b");
    EXPECT_EQ(*table.FindDialogText(100, 0), "关于");
    EXPECT_EQ(table.FindDialogText(100, 1), nullptr);
    EXPECT_EQ(*table.FindIcon(128), "/* XPM */\n\"1 1 1 1\",");
    EXPECT_EQ(table.FindIcon(133), nullptr);
    ASSERT_EQ(table.Accelerators(128).size(), 1u);
    EXPECT_EQ(table.Accelerators(128)[0].keys, "Ctrl+A");
    EXPECT_EQ(table.Accelerators(128)[0].command, 32833u);

    const auto* menu = table.FindMenu(128);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> shape;
    // Each entry becomes kind:id:text, with 0 for an item, 1 a separator, 2 a popup and 3 an end.
    // The text has three END lines but only two end entries result, because the one closing the
    // MENU itself is not stored.
    for (const auto& entry : *menu)
        shape.push_back(std::to_string(entry.kind) + ":" + std::to_string(entry.id) + ":" +
                        entry.text);
    EXPECT_EQ(shape, (std::vector<std::string>{"2:0:文件(&F)", "0:57601:打开(&O)...\tCtrl+O",
                                               "1:0:", "2:0:sub", "0:32773:list", "3:0:", "3:0:"}));
}

TEST(RcParser, AcceleratorTablesOfTwoFilesAddUp) {
    ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("ACCEL 128 \"F3\" 1", "a.rc", error));
    ASSERT_TRUE(table.Parse("ACCEL 128 \"F4\" 2", "b.rc", error));
    // A repeated ACCEL id is no clash, unlike STRING, DIALOG or ICON; the entries follow in the
    // order the files were parsed.
    EXPECT_EQ(table.Shape(), (std::vector<std::string>{"ACCEL 128 F3 1", "ACCEL 128 F4 2"}));
}

}  // namespace
