/*
 * Exercises the ini reader and writer on real files, with a fresh folder for each test. The read
 * tests look up one sample both as numbers and as text, so that the fallback rules of the two
 * forms can be told apart. The write tests compare the whole file afterwards, because comments,
 * blank lines, line ends and untouched keys have to survive an update. The last test switches the
 * locale of the whole process and sets it back at its end.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "TempFolder.h"
#include "platform/Numeric.h"
#include "platform/Profile.h"

namespace {

// Address stands in both sections with different values, so a lookup that ignored the section
// would give 12 where 99 is expected.
const char* const kSample =
    "; comment line\n"
    "[ComSet]\n"
    "  ComPort  =  COM3  \n"
    "Address=12abc\n"
    "Neg=-7\n"
    "Letters=B42\n"
    "Huge=4294967297\n"
    "Quoted=\"  spaced  \"\n"
    "Empty=\n"
    "[Other]\n"
    "Address=99\n";

// One lookup, read twice: as a number with default -1 and as text with default "dflt". Since -1
// differs from 0, a value without leading digits (0) is told from an absent or empty one (-1).
struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    int expectedInt;
    const char* expectedText;
};

TEST(ProfileRead, FollowsTheSystemReaderSemantics) {
    TempFolder dir;
    const std::string ini = dir.File("Test.ini");
    WriteText(ini, kSample);
    // Huge is 2^32 + 1, so 1 is left after wrapping. Empty is where the two readers part: the key
    // exists, so the text is empty and not "dflt", yet the number falls back to -1.
    const ReadCase cases[] = {
        {"names ignore case and blanks", "comset", "COMPORT", 0, "COM3"},
        {"leading digits only", "ComSet", "Address", 12, "12abc"},
        {"signed", "ComSet", "Neg", -7, "-7"},
        {"no leading digit reads zero", "ComSet", "Letters", 0, "B42"},
        {"wraps modulo 2^32", "ComSet", "Huge", 1, "4294967297"},
        {"quotes stripped, inner blanks kept", "ComSet", "Quoted", 0, "  spaced  "},
        {"empty value: default number, empty text", "ComSet", "Empty", -1, ""},
        {"missing key gives the default", "ComSet", "Nothing", -1, "dflt"},
        {"missing section gives the default", "Nowhere", "Address", -1, "dflt"},
        {"other section has its own keys", "OTHER", "address", 99, "99"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, -1, ini), c.expectedInt);
        EXPECT_EQ(ReadProfileString(c.section, c.key, "dflt", ini), c.expectedText);
    }
    // A file that does not exist reads like a missing key: the caller's default comes back.
    EXPECT_EQ(GetPrivateProfileInt("ComSet", "Address", 5, dir.File("missing.ini")), 5);
}

TEST(ProfileRead, StringRoomHoldsSizeMinusOneCharacters) {
    TempFolder dir;
    const std::string ini = dir.File("Test.ini");
    WriteText(ini, "[ComSet]\nComPort=COM123\n");
    // Six bytes hold five characters and the terminating NUL, so COM123 is cut to COM12. The
    // returned count leaves the NUL out: 5 here, and 4 for the default COM1, which is copied into
    // the same buffer.
    char port[6];
    EXPECT_EQ(GetPrivateProfileString("ComSet", "ComPort", "COM1", port, sizeof port, ini), 5u);
    EXPECT_STREQ(port, "COM12");
    EXPECT_EQ(GetPrivateProfileString("ComSet", "Missing", "COM1", port, sizeof port, ini), 4u);
    EXPECT_STREQ(port, "COM1");
}

TEST(ProfileWrite, CreatesUpdatesInPlaceAndAppendsAtSectionEnd) {
    TempFolder dir;
    const std::string ini = dir.File("Config.ini");
    ASSERT_TRUE(WritePrivateProfileString("FileSetting", "LastDir", "/a", ini));
    EXPECT_EQ(ReadText(ini), "[FileSetting]\nLastDir=/a\n");

    WriteText(ini, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    // The key is matched without regard to case but its line is rewritten in the caller's
    // spelling, so x=1 becomes X=10, while the header stays [A].
    ASSERT_TRUE(WritePrivateProfileString("a", "X", "10", ini));  // in place
    // The new key goes right after the section's last entry, ahead of the blank line that
    // separates it from [B].
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", ini));   // end of its section
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "4", ini));   // new section at the end
    ASSERT_TRUE(WritePrivateProfileInt("B", "y", -5, ini));
    EXPECT_EQ(ReadText(ini), "; keep me\n[A]\nX=10\nz=3\n\n[B]\ny=-5\n[C]\nw=4\n");
}

TEST(ProfileWrite, KeepsWindowsLineEndsAndRoundTrips) {
    TempFolder dir;
    const std::string ini = dir.File("QCom.ini");
    WriteText(ini, "[ComSet]\r\nBaudrate=9600\r\n");
    ASSERT_TRUE(WritePrivateProfileString("ComSet", "Parity", "2", ini));
    EXPECT_EQ(ReadText(ini), "[ComSet]\r\nBaudrate=9600\r\nParity=2\r\n");
    EXPECT_EQ(GetPrivateProfileInt("ComSet", "Parity", 0, ini), 2);
    EXPECT_EQ(GetPrivateProfileInt("ComSet", "Baudrate", 0, ini), 9600);
}

// A line break written as it stands would be read back as a new header or key, here changing
// Language from 0 to 1. The write is refused as a whole, for a lone carriage return as well, and
// the file keeps its old bytes.
TEST(ProfileWrite, LineBreaksNeverBecomeNewEntries) {
    TempFolder dir;
    const std::string ini = dir.File("Config.ini");
    const std::string before = "[FileSetting]\nLastDir=/a.plr\n[LanguageSetting]\nLanguage=0\n";
    WriteText(ini, before);
    const char* const values[] = {"/b.plr\n[LanguageSetting]\nLanguage=1", "/b.plr\rLanguage=1"};
    for (const char* value : values)
        EXPECT_FALSE(WritePrivateProfileString("FileSetting", "LastDir", value, ini));
    EXPECT_FALSE(WritePrivateProfileString("FileSetting", "Last\nDir", "x", ini));
    EXPECT_FALSE(WritePrivateProfileString("File\nSetting", "LastDir", "x", ini));
    EXPECT_EQ(ReadText(ini), before);
    EXPECT_EQ(GetPrivateProfileInt("LanguageSetting", "Language", -1, ini), 0);
}

TEST(ProfileWrite, UnwritableFolderFailsAndLeavesNothing) {
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "c", "/nonexistent-folder/x.ini"));
}

// Under a decimal-comma locale printf would write 12,346 and atof would stop at the comma and
// return 12. Both directions must keep to the point, or a file written under one locale would be
// misread under another.
TEST(ProfileLocale, NumbersIgnoreADecimalCommaLocale) {
    // The set-up (tools/setup/install-deps.sh) generates this locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    TempFolder dir;
    const std::string ini = dir.File("QViewDef.ini");
    ASSERT_TRUE(WritePrivateProfileString("ViewDef", "YLow", FormatDouble("%.3f", 12.34567), ini));
    EXPECT_EQ(ReadProfileString("ViewDef", "YLow", "", ini), "12.346");
    EXPECT_FLOAT_EQ(static_cast<float>(ParseDouble(ReadProfileString("ViewDef", "YLow", "", ini))),
                    12.346f);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
