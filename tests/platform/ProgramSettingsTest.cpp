/*
 * Checks how the program finds its own folder and how the language and last-path settings are
 * read, defaulted and stored relative to it. The fixture points the program folder at a temporary
 * one, so settings tests work on their own files; the first test uses no fixture and sees the real
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempFolder.h"
#include "platform/ProgramSettings.h"

namespace {

// The program folder outlives a single test, so TearDown resets it before m_dir is destroyed and
// its folder removed.
class ProgramSettings : public ::testing::Test {
  protected:
    void SetUp() override { SetProgramFolder(m_dir.Path()); }
    void TearDown() override { SetProgramFolder(""); }
    TempFolder m_dir;
};

TEST(ProgramFolder, IsTheExecutablesFolderWhateverTheWorkingDirectory) {
    const std::string before = GetProgramFolder();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '/');
    TempFolder elsewhere;
    // The working directory belongs to the whole process; it is put back before the temporary
    // folder goes away.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    EXPECT_EQ(GetProgramFolder(), before);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(before + "platform_test"));
}

// Values out of range fall back to 0 and are not clamped: 3 gives 0, not 2.
TEST_F(ProgramSettings, LanguageOutsideZeroToTwoReadsZero) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"abc", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteText(m_dir.File("Config.ini"),
                  std::string("[LanguageSetting]\nLanguage=") + c.stored + "\n");
        EXPECT_EQ(ReadLanguageSetting(), c.expected);
    }
    // The loop leaves "abc" in the file, so the 2 read next can only come from this write.
    ASSERT_TRUE(WriteLanguageSetting(2));
    EXPECT_EQ(ReadLanguageSetting(), 2);
}

// The first read has a side effect: with nothing stored, it creates the folder it returns, which
// is why stat comes after it.
TEST_F(ProgramSettings, LastDirDefaultsToTheDataFolderAndCreatesIt) {
    EXPECT_EQ(ReadLastDir(), m_dir.Path() + "Data");
    struct stat st {};
    ASSERT_EQ(stat((m_dir.Path() + "Data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_TRUE(WriteLastDir("/srv/plant/line 2.plr"));
    EXPECT_EQ(ReadLastDir(), "/srv/plant/line 2.plr");
}

// "LastDir" holds the last file opened or saved; file dialogs start in its folder.
TEST_F(ProgramSettings, LastDirFolderIsTheFolderOfTheStoredPath) {
    const std::string plant = m_dir.File("plant 2");
    ASSERT_EQ(mkdir(plant.c_str(), 0755), 0);
    WriteText(plant + "/line.plr", "");
    const std::string data = m_dir.Path() + "Data";
    // Only the folder has to exist, not the file: gone.plr still gives its folder, while a path in
    // the absent "removed" gives the data folder. A stored path that is itself a folder is kept
    // whole, without its trailing slash, and not cut to its parent.
    const struct {
        const char* name;
        std::string stored;
        std::string folder;
    } cases[] = {
        {"file path", plant + "/line.plr", plant},
        {"file saved since deleted", plant + "/gone.plr", plant},
        {"folder path", plant, plant},
        {"folder path with slash", plant + "/", plant},
        {"empty", "", data},
        {"missing folder", m_dir.File("removed/line.plr"), data},
        {"no folder at all", "line.plr", data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteLastDir(c.stored));
        EXPECT_EQ(ReadLastDirFolder(), c.folder);
    }
}

}  // namespace
