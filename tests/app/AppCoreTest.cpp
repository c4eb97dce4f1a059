/*
 * Checks the small functions that decide which file the program opens and how: the kind of a path,
 * its write bit, the command-line argument, the dialog filter and the stored language. Pure string
 * functions run through tables of inputs and expected results. Tests that touch the disk use
 * TempFolder, which gives each test a new folder and deletes it afterwards; the aliases only give
 * each group its own suite name. The language test also points the process-wide program folder
 * there and has to reset it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/CommandLine.h"
#include "app/FileDialogFilter.h"
#include "app/FileDispatch.h"
#include "platform/ProgramSettings.h"

namespace fs = std::filesystem;

namespace {

class TempFolder : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/tavlo-core-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The temporary stream is closed at the end of its statement, so the data is written before
    // the permissions change. Setting them explicitly replaces whatever the umask left.
    std::string Make(const std::string& name, fs::perms perms) {
        std::string path = m_folder + "/" + name;
        std::ofstream(path) << "data";
        fs::permissions(path, perms);
        return path;
    }

    std::string m_folder;
};

struct DispatchCase {
    const char* path;
    FileKind kind;
};

// Only the tail of the whole string counts, not a parsed extension: "x.plrx" ends in "lrx" and
// "/data.plr/readme" in "dme", so neither matches, while a bare "plr" does. Paths shorter than
// three characters are of no kind.
TEST(FileDispatch, DecidesByTheUpperCasedLastThreeCharacters) {
    const DispatchCase cases[] = {
        {"x.plr", FileKind::Native},
        {"X.PLR", FileKind::Native},
        {"/data/a b/Run.Plr", FileKind::Native},
        {"y.arf", FileKind::Cumulative},
        {"z.RDZ", FileKind::Segmented},
        {"plr", FileKind::Native},  // only the last three characters count
        {"x.plrx", FileKind::None},
        {"x.txt", FileKind::None},
        {"/data.plr/readme", FileKind::None},
        {"lr", FileKind::None},
        {"", FileKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyDataFile(c.path), c.kind) << c.path;
    EXPECT_EQ(FrameTitleId(FileKind::Native), 61228u);
    EXPECT_EQ(FrameTitleId(FileKind::Segmented), 61228u);
    EXPECT_EQ(FrameTitleId(FileKind::Cumulative), 61288u);
}

using WriteBit = TempFolder;

TEST_F(WriteBit, ReadOnlyFileGetsItsWriteBitAndKeepsTheRest) {
    // Mode 0440 must become 0640: the owner's write bit is added and the group's read bit stays.
    const std::string path = Make("r.plr", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(RestoreWriteBit(path));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(RestoreWriteBit(path));  // already writable
    EXPECT_FALSE(RestoreWriteBit(m_folder + "/missing.plr"));
    EXPECT_FALSE(RestoreWriteBit(m_folder));  // a folder is not a data file
}

TEST(CommandLine, FirstNonOptionArgumentMadeAbsolute) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"-x", "--flag"}, ""},
        {{"a.plr"}, "/home/u/a.plr"},
        {{"-x", "sub/a b.plr", "second.plr"}, "/home/u/sub/a b.plr"},
        {{"/abs/a.plr"}, "/abs/a.plr"},
    };
    // The working folder is tried with and without a trailing slash; both must give the same path,
    // with no doubled separator.
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineFile(c.arguments, "/home/u"), c.expected);
        EXPECT_EQ(CommandLineFile(c.arguments, "/home/u/"), c.expected);
    }
}

// The extensions fill the "%s" places in order across labels and patterns alike, so two patterns
// take four entries. The Qt filter is built from the pattern part: with one extension for
// "A(*.%s)|*.%s||" the label uses up PLR and the pattern is left as "*.".
TEST(FileDialogFilter, ResourceFilterBecomesQtFilterWithLowerCasePatterns) {
    EXPECT_EQ(
        FileDialogFilter("历史文件(*.%s;*.%s)|*.%s;*.%s|累积报表(*.%s)|*.%s|所有文件(*.*)|*.*||",
                         {"PLR", "RDZ", "PLR", "RDZ", "ARF", "ARF"}),
        "历史文件 (*.PLR *.plr *.RDZ *.rdz);;累积报表 (*.ARF *.arf);;所有文件 (*.*)");
    // Fewer extensions than "%s": the rest stay empty instead of reading past the list.
    EXPECT_EQ(FileDialogFilter("A(*.%s)|*.%s||", {"PLR"}), "A (*.)");
    EXPECT_EQ(FileDialogFilter("", {}), "");
}

using LanguageSetting = TempFolder;

TEST_F(LanguageSetting, ValuesOutsideZeroToTwoReadAsZero) {
    SetProgramFolder(m_folder);
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1},  {"2", 2},
                                                 {"3", 0}, {"-1", 0}, {"abc", 0}};
    for (const auto& [stored, language] : cases) {
        // The stream is a temporary, so the file is closed before the setting is read. Opening it
        // truncates, which leaves one value in the file per case.
        std::ofstream(m_folder + "/Config.ini") << "[LanguageSetting]\nLanguage=" << stored << "\n";
        EXPECT_EQ(ReadLanguageSetting(), language) << stored;
    }
    fs::remove(m_folder + "/Config.ini");
    EXPECT_EQ(ReadLanguageSetting(), 0);
    // The folder is deleted after the test, so the global setting must not go on pointing at it.
    SetProgramFolder("");
}

}  // namespace
