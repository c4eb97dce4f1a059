#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempFolder.h"
#include "platform/ProgramSettings.h"
#include "settings/ViewDef.h"

namespace {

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
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    EXPECT_EQ(GetProgramFolder(), before);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(before + "platform_test"));
}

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
    ASSERT_TRUE(WriteLanguageSetting(2));
    EXPECT_EQ(ReadLanguageSetting(), 2);
}

TEST_F(ProgramSettings, LastDirDefaultsToTheDataFolderAndCreatesIt) {
    EXPECT_EQ(ReadLastDir(), m_dir.Path() + "Data");
    struct stat st {};
    ASSERT_EQ(stat((m_dir.Path() + "Data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    ASSERT_TRUE(WriteLastDir("/srv/plant/line 2.plr"));
    EXPECT_EQ(ReadLastDir(), "/srv/plant/line 2.plr");
}

TEST_F(ProgramSettings, ViewDefaultsUseTheProgramsOwnKeys) {
    _tagViewDef view{};
    view.nXMode = 7;
    LoadViewDefaults(&view);
    EXPECT_EQ(view.nXMode, 7);  // not read
    EXPECT_EQ(view.nYMode, 0);
    EXPECT_FLOAT_EQ(view.fYLow, 0.0f);
    EXPECT_FLOAT_EQ(view.fYHigh, 100.0f);
    EXPECT_EQ(view.nXGrids, 10);
    EXPECT_EQ(view.clrGrid, 0x404000u);
    EXPECT_EQ(view.bGridShown, 1);
    EXPECT_EQ(view.clrChnl[6], 0x400080u);

    WriteText(m_dir.File("QViewDef.ini"),
              "[ViewDef]\nXGrids=3\nXGridsTime=6\nYLow=-12.5\nDisplayGrid=0\nclrChnl7=255\n");
    LoadViewDefaults(&view);
    EXPECT_EQ(view.nXGrids, 6);
    EXPECT_FLOAT_EQ(view.fYLow, -12.5f);
    EXPECT_EQ(view.bGridShown, 0);
    EXPECT_EQ(view.clrChnl[6], 255u);
    LoadViewDefaults(nullptr);
}

}  // namespace
