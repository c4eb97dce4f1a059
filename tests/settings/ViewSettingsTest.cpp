/*
 * Checks how the view record travels to QViewDef.ini and back. WriteViewSettings and
 * ReadViewSettings form a pair that leaves bGridShown alone, while LoadViewDefaults reads the same
 * file with some keys and defaults of its own. Many reads start from Garbage(), so that a field
 * left unfilled shows, and bad texts must end in values the dialogs would accept. The fixture
 * gives each of its tests a new, empty program folder, so no file exists until the test writes
 * one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "TempFolder.h"
#include "settings/ViewSettings.h"

namespace {

class ViewSettings : public ::testing::Test {
  protected:
    TempProgramFolder m_folder;
};

// Every byte is 0x5A: a field the reader skips keeps that pattern, as bGridShown is expected to.
_tagViewDef Garbage() {
    _tagViewDef view;
    std::memset(&view, 0x5A, sizeof view);
    return view;
}

// Survives the file exactly: -12.5 and 250.25 need no more than three decimals, and 250.25 is
// allowed because the Y mode is 1. The two colours with the top bit set exercise the signed text
// form.
_tagViewDef Distinct() {
    _tagViewDef view{};
    view.nXMode = 1;
    view.nYMode = 1;
    view.fYLow = -12.5f;
    view.fYHigh = 250.25f;
    view.nXGrids = 7;
    view.nYGrids = 50;
    view.bGridShown = 1;
    view.clrGrid = 0x123456;
    view.clrBk = 0xFFFFFFFF;
    const uint32_t channels[8] = {1, 2, 3, 4, 5, 6, 7, 0x80000000};
    std::memcpy(view.clrChnl, channels, sizeof channels);
    return view;
}

// The flag is left to the callers, as its expected value depends on what their record held before
// the read.
void ExpectSameButTheGridFlag(const _tagViewDef& read, const _tagViewDef& expected) {
    EXPECT_EQ(read.nXMode, expected.nXMode);
    EXPECT_EQ(read.nYMode, expected.nYMode);
    EXPECT_EQ(read.fYLow, expected.fYLow);
    EXPECT_EQ(read.fYHigh, expected.fYHigh);
    EXPECT_EQ(read.nXGrids, expected.nXGrids);
    EXPECT_EQ(read.nYGrids, expected.nYGrids);
    EXPECT_EQ(read.clrGrid, expected.clrGrid);
    EXPECT_EQ(read.clrBk, expected.clrBk);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(read.clrChnl[i], expected.clrChnl[i]) << i;
}

TEST_F(ViewSettings, MissingFileGivesTheDefaultsAndLeavesTheGridFlag) {
    _tagViewDef view = Garbage();
    ReadViewSettings(ViewIniPath(), view);
    EXPECT_EQ(view.nXMode, 0);
    EXPECT_EQ(view.nYMode, 0);
    EXPECT_EQ(view.fYLow, 0.0f);
    EXPECT_EQ(view.fYHigh, 100.0f);
    EXPECT_EQ(view.nXGrids, 10);
    EXPECT_EQ(view.nYGrids, 10);
    EXPECT_EQ(view.bGridShown, 0x5A);
    EXPECT_EQ(view.clrGrid, 4227072u);
    EXPECT_EQ(view.clrBk, 0u);
    const std::array<uint32_t, 8> channels = {255,      65280,    16711680, 65535,
                                              16776960, 16711935, 16777215, 33023};
    for (size_t i = 0; i < channels.size(); ++i)
        EXPECT_EQ(view.clrChnl[i], channels[i]) << i;
}

TEST_F(ViewSettings, WritesEveryKeyInItsOrderIntoAMissingFile) {
    _tagViewDef view = Distinct();
    view.fYLow = 12.34567f;
    view.fYHigh = 50.0f;
    EXPECT_TRUE(WriteViewSettings(ViewIniPath(), view));
    // Colours are written as signed 32-bit numbers: 0xFFFFFFFF becomes -1 and 0x80000000 becomes
    // -2147483648. bGridShown has no line.
    EXPECT_EQ(ReadText(m_folder.File("QViewDef.ini")),
              "[ViewDef]\n"
              "XMode=1\n"
              "YMode=1\n"
              "YLow=12.346\n"
              "YHi=50.000\n"
              "XGrids=7\n"
              "YGrids=50\n"
              "ClrBK=-1\n"
              "ClrGrid=1193046\n"
              "clrChnl1=1\n"
              "clrChnl2=2\n"
              "clrChnl3=3\n"
              "clrChnl4=4\n"
              "clrChnl5=5\n"
              "clrChnl6=6\n"
              "clrChnl7=7\n"
              "clrChnl8=-2147483648\n");
}

TEST_F(ViewSettings, RoundTripKeepsEveryFieldButTheGridFlag) {
    const _tagViewDef written = Distinct();
    ASSERT_TRUE(WriteViewSettings(ViewIniPath(), written));
    _tagViewDef read = Garbage();
    ReadViewSettings(ViewIniPath(), read);
    ExpectSameButTheGridFlag(read, written);
    EXPECT_EQ(read.bGridShown, 0x5A);
    EXPECT_EQ(read.clrBk, 0xFFFFFFFFu);
}

TEST_F(ViewSettings, YValueIsStoredWithThreeDecimals) {
    _tagViewDef view = Distinct();
    view.fYLow = 12.34567f;
    ASSERT_TRUE(WriteViewSettings(ViewIniPath(), view));
    _tagViewDef read = Garbage();
    ReadViewSettings(ViewIniPath(), read);
    EXPECT_EQ(read.fYLow, 12.346f);
}

TEST_F(ViewSettings, StoredTextsReadAsTheDialogsWouldAcceptThem) {
    // Counts are cut to their low byte and then clamped: 266 is 256 + 10 and reads as 10, 200
    // becomes 50. A refused range falls back as a pair: -2.5 to 50 in percent mode gives 0 to 100,
    // and abc with x1 reads as 0 to 0, equal ends, so it gives 0 to 100 too. The 22 digits are cut
    // to 20, which turns 2500 into 25.
    const struct {
        const char* why;
        const char* lines;
        uint8_t xMode, xGrids;
        float yLow, yHigh;
    } cases[] = {
        {"grid count keeps its low byte", "XGrids=266\n", 0, 10, 0.0f, 100.0f},
        {"negative mode keeps its low byte", "XMode=-1\n", 255, 10, 0.0f, 100.0f},
        {"grid count 0 reads as 1", "XGrids=0\n", 0, 1, 0.0f, 100.0f},
        {"grid count above 50 reads as 50", "XGrids=200\n", 0, 50, 0.0f, 100.0f},
        {"Y text that is not a number reads 0", "YMode=1\nYLow=abc\nYHi=x1\n", 0, 10, 0.0f, 100.0f},
        {"Y text spelling not-a-number reads 0", "YLow=nan\n", 0, 10, 0.0f, 100.0f},
        {"a range of two not-a-numbers is refused", "YLow=nan\nYHi=-NAN(1)\n", 0, 10, 0.0f, 100.0f},
        {"Y text with a tail reads its leading number", "YMode=1\nYLow=-2.5mm\n", 0, 10, -2.5f,
         100.0f},
        {"percent range beyond 0 to 100 is refused", "YLow=-2.5\nYHi=50\n", 0, 10, 0.0f, 100.0f},
        {"reversed range is refused", "YMode=1\nYLow=50\nYHi=20\n", 0, 10, 0.0f, 100.0f},
        {"Y text beyond 20 characters is cut", "YMode=1\nYHi=0000000000000000002500\n", 0, 10, 0.0f,
         25.0f},
        {"Y beyond the float range is refused", "YMode=1\nYHi=1e39\n", 0, 10, 0.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The section is in lower case here and must still be found, so its name is matched
        // without regard to case.
        WriteText(ViewIniPath(), std::string("[viewdef]\n") + c.lines);
        _tagViewDef view = Garbage();
        ReadViewSettings(ViewIniPath(), view);
        EXPECT_EQ(view.nXMode, c.xMode);
        EXPECT_EQ(view.nXGrids, c.xGrids);
        EXPECT_EQ(view.fYLow, c.yLow);
        EXPECT_EQ(view.fYHigh, c.yHigh);
    }
}

TEST_F(ViewSettings, ProgramDefaultsUseTheProgramsOwnKeys) {
    _tagViewDef view{};
    view.nXMode = 7;
    // No file yet, so these are the defaults of this reader; its grid colour 0x404000 differs from
    // the 0x408000 that ReadViewSettings gives.
    LoadViewDefaults(&view);
    EXPECT_EQ(view.nXMode, 7);  // not read
    EXPECT_EQ(view.nYMode, 0);
    EXPECT_FLOAT_EQ(view.fYLow, 0.0f);
    EXPECT_FLOAT_EQ(view.fYHigh, 100.0f);
    EXPECT_EQ(view.nXGrids, 10);
    EXPECT_EQ(view.clrGrid, 0x404000u);
    EXPECT_EQ(view.bGridShown, 1);
    EXPECT_EQ(view.clrChnl[6], 0x400080u);

    // Both X grid keys are present, and XGridsTime is the one that counts here. DisplayGrid
    // supplies the flag that ReadViewSettings leaves alone.
    WriteText(ViewIniPath(),
              "[ViewDef]\nXGrids=3\nXGridsTime=6\nYMode=1\nYLow=-12.5\n"
              "DisplayGrid=0\nclrChnl7=255\n");
    LoadViewDefaults(&view);
    EXPECT_EQ(view.nXGrids, 6);
    EXPECT_FLOAT_EQ(view.fYLow, -12.5f);
    EXPECT_EQ(view.bGridShown, 0);
    EXPECT_EQ(view.clrChnl[6], 255u);
    LoadViewDefaults(nullptr);
}

TEST_F(ViewSettings, ProgramDefaultsRefuseWhatTheDialogsRefuse) {
    WriteText(ViewIniPath(), "[ViewDef]\nYLow=nan\nYHi=1e39\nXGridsTime=0\nYGrids=-5\n");
    _tagViewDef view = Garbage();
    LoadViewDefaults(&view);
    EXPECT_EQ(view.fYLow, 0.0f);
    EXPECT_EQ(view.fYHigh, 100.0f);
    EXPECT_EQ(view.nXGrids, 1);
    // 251 is then clamped to 50, whereas a -5 typed in a dialog is clamped as an int and gives 1.
    EXPECT_EQ(view.nYGrids, 50);  // -5 keeps its low byte, 251
}

TEST_F(ViewSettings, DefaultsRestoreEverythingButTheGridFlag) {
    _tagViewDef view = Distinct();
    SetDefaultView(view);
    // SetDefaultView and a read without a file must give the same values.
    _tagViewDef fromFile = Garbage();
    ReadViewSettings(ViewIniPath(), fromFile);  // no file: the defaults
    ExpectSameButTheGridFlag(view, fromFile);
    EXPECT_EQ(view.bGridShown, 1);
}

// A suite name of its own, as gtest does not let TEST and TEST_F share one.
TEST(ViewSettingsPath, IsInTheProgramFolderWhateverTheWorkingDirectory) {
    TempProgramFolder elsewhere;
    TempProgramFolder folder;  // the later one is the program folder
    const auto cwd = std::filesystem::current_path();
    // A relative ini path would now end up in elsewhere.
    std::filesystem::current_path(elsewhere.Path());
    const bool written = WriteViewSettings(ViewIniPath(), Distinct());
    // Restored before the checks and before elsewhere is deleted, so that the process does not
    // stay in a removed folder.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(written);
    EXPECT_TRUE(std::filesystem::exists(folder.File("QViewDef.ini")));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.File("QViewDef.ini")));
}

}  // namespace
