/*
 * Checks how the serial record is read from and written to the [ComSet] section of QCom.ini. The
 * fixture gives each test a temporary program folder, and ComIniPath leads into it, so the real
 * settings are not touched. Reads go into records filled with a pattern, which exposes fields the
 * reader skips, and writes are compared with the exact file text or read back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "TempFolder.h"
#include "platform/ProgramSettings.h"
#include "settings/ComSettings.h"

namespace {

class ComSettings : public ::testing::Test {
  protected:
    TempProgramFolder m_folder;
};

// Every field different from its default and from the others.
_tagComParam DistinctParam() {
    // Zeroing clears the bytes behind COM7 too, which the byte comparison of the round trip relies
    // on.
    _tagComParam param{};
    std::strcpy(param.szPort, "COM7");
    param.nBaudrate = 19200;
    // Outside the range the dialogs accept: the file functions keep the number as it is, sign
    // included.
    param.nAddress = -3;
    param.nReadIntervalTimeout = 21;
    param.nReadTotalTimeoutConstant = 22;
    param.nReadTotalTimeoutMultiplier = 23;
    param.nWriteTotalTimeoutConstant = 24;
    param.nWriteTotalTimeoutMultiplier = 25;
    param.nReadErrorTimes = 26;
    param.nWriteErrorTimes = 27;
    param.nParity = 2;
    param.nInterval = 240;
    return param;
}

// Fields set to garbage first, so a field the reader skips shows.
_tagComParam Garbage() {
    _tagComParam param;
    std::memset(&param, 0x5A, sizeof param);
    return param;
}

TEST_F(ComSettings, MissingFileGivesTheDefaults) {
    _tagComParam param = Garbage();
    ReadComSettings(ComIniPath(), param);
    // Compares the whole field, so the four bytes behind the name must be NUL and no longer 0x5A.
    EXPECT_EQ(std::memcmp(param.szPort, "COM1\0\0\0\0", 8), 0);
    EXPECT_EQ(param.nBaudrate, 9600);
    EXPECT_EQ(param.nAddress, 8);
    EXPECT_EQ(param.nReadIntervalTimeout, 20);
    EXPECT_EQ(param.nReadTotalTimeoutConstant, 20);
    EXPECT_EQ(param.nReadTotalTimeoutMultiplier, 5);
    EXPECT_EQ(param.nWriteTotalTimeoutConstant, 50);
    EXPECT_EQ(param.nWriteTotalTimeoutMultiplier, 5);
    EXPECT_EQ(param.nReadErrorTimes, 2);
    EXPECT_EQ(param.nWriteErrorTimes, 3);
    EXPECT_EQ(param.nParity, 0);
    EXPECT_EQ(param.nInterval, 1);
}

TEST_F(ComSettings, WritesEveryKeyInItsOrderIntoAMissingFile) {
    EXPECT_TRUE(WriteComSettings(ComIniPath(), DistinctParam()));
    // Key names do not always follow the fields: the two error counts are stored under
    // ReadDefaultErrorTimes and WriteDefaultErrorTimes.
    EXPECT_EQ(ReadText(m_folder.File("QCom.ini")),
              "[ComSet]\n"
              "ComPort=COM7\n"
              "Address=-3\n"
              "Baudrate=19200\n"
              "Parity=2\n"
              "Interval=240\n"
              "ReadIntervalTimeout=21\n"
              "ReadTotalTimeoutConstant=22\n"
              "ReadTotalTimeoutMultiplier=23\n"
              "WriteTotalTimeoutConstant=24\n"
              "WriteTotalTimeoutMultiplier=25\n"
              "ReadDefaultErrorTimes=26\n"
              "WriteDefaultErrorTimes=27\n");
}

TEST_F(ComSettings, RoundTripKeepsEveryField) {
    const _tagComParam written = DistinctParam();
    ASSERT_TRUE(WriteComSettings(ComIniPath(), written));
    _tagComParam read = Garbage();
    ReadComSettings(ComIniPath(), read);
    EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0);
}

TEST_F(ComSettings, PortNameReachesTheRecordThroughFiveCharacters) {
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"COM1", "COM1"},
        {"COM10", "COM10"},
        {"COM123", "COM12"},
        {"COM12345678", "COM12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The cut to five characters happens on reading, so a longer name can stand in the file:
        // COM123 is read as COM12.
        WriteText(ComIniPath(), std::string("[ComSet]\nComPort=") + c.stored + "\n");
        _tagComParam param = Garbage();
        ReadComSettings(ComIniPath(), param);
        char expected[8] = {};
        std::strcpy(expected, c.expected);
        EXPECT_EQ(std::memcmp(param.szPort, expected, sizeof expected), 0);
    }
}

TEST_F(ComSettings, KeysMatchWithoutRegardToCaseAndMissingOnesDefault) {
    // The section name differs in case as well. Address and Interval are absent and must come out
    // as 8 and 1, not as the pattern.
    WriteText(ComIniPath(), "[comset]\ncomport=COM3\nBAUDRATE=4800\nparity=1\n");
    _tagComParam param = Garbage();
    ReadComSettings(ComIniPath(), param);
    EXPECT_STREQ(param.szPort, "COM3");
    EXPECT_EQ(param.nBaudrate, 4800);
    EXPECT_EQ(param.nParity, 1);
    EXPECT_EQ(param.nAddress, 8);
    EXPECT_EQ(param.nInterval, 1);
}

TEST_F(ComSettings, FullPortFieldWithoutNulIsWrittenWithinItsWidth) {
    _tagComParam param = DistinctParam();
    // Fills all eight bytes, so the writer has to stop at the field's width and cannot look for a
    // NUL.
    std::memcpy(param.szPort, "ABCDEFGH", 8);  // no terminating NUL
    ASSERT_TRUE(WriteComSettings(ComIniPath(), param));
    // 26 characters are the section line (9), the key with its equals sign (8), the name (8) and
    // the line end (1), so any byte read past the field would shift the match.
    EXPECT_EQ(ReadText(ComIniPath()).substr(0, 26), "[ComSet]\nComPort=ABCDEFGH\n");
}

TEST_F(ComSettings, UnwritableFolderIsReported) {
    // Replaces the fixture's folder by one that does not exist; the writer must return false and
    // not create it.
    SetProgramFolder(m_folder.File("no-such-folder/"));
    EXPECT_FALSE(WriteComSettings(ComIniPath(), DistinctParam()));
}

TEST(ComSettingsPath, IsInTheProgramFolderWhateverTheWorkingDirectory) {
    TempProgramFolder elsewhere;
    TempProgramFolder folder;  // the later one is the program folder
    const auto cwd = std::filesystem::current_path();
    // Makes the working directory differ from the program folder, so a relative path would put the
    // file in the wrong place.
    std::filesystem::current_path(elsewhere.Path());
    const bool written = WriteComSettings(ComIniPath(), DistinctParam());
    // Restored before the checks, so a failure cannot leave later tests in the temporary folder.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(written);
    EXPECT_TRUE(std::filesystem::exists(folder.File("QCom.ini")));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.File("QCom.ini")));
}

TEST(ComSettingsPath, DefaultsToTheExecutablesFolder) {
    // On Linux this link names the running executable. The test needs the program folder to be
    // unset, so temporary folders of earlier tests must have given theirs back.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // Keeps the slash: /a/b/test gives /a/b/ and then QCom.ini.
    EXPECT_EQ(ComIniPath(), exe.substr(0, exe.rfind('/') + 1) + "QCom.ini");
}

}  // namespace
