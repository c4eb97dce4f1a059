#include <gtest/gtest.h>

#include "platform/ProgramSettings.h"
#include "platform/qt/StoredText.h"

namespace {

class StoredText : public ::testing::Test {
  protected:
    void TearDown() override { SetInterfaceLanguage(0); }
};

TEST_F(StoredText, FollowsTheInterfaceLanguage) {
    const std::string name = "\xBC\xF2\xCC\xE5";  // 简体
    SetInterfaceLanguage(0);
    EXPECT_EQ(StoredToQString(name), QString::fromUtf8("简体"));
    EXPECT_EQ(QStringToStored(QString::fromUtf8("简体")), name);
    SetInterfaceLanguage(2);
    EXPECT_EQ(StoredToQString(name), QString::fromUtf8("簡體"));
    EXPECT_EQ(QStringToStored(QString::fromUtf8("簡體")), name);
}

// Units as GetUnitText hands them over: in English the rewrite has put Western micro and
// per-mille signs after a space; everything else is still GBK.
TEST_F(StoredText, UnitsReadAsTheirInterfaceShowsThem) {
    struct Case {
        int language;
        const char* unit;
        const char* shown;
    };
    const Case cases[] = {
        {1, "\xB6\xD6/h", "吨/h"},
        {1, "\xC3\xD7", "米"},
        {1, "\xB5\xE7\xD7\xE8", "电阻"},  // a GBK lead byte of the micro sign's value
        {1,
         " \xB5"
         "A",
         " µA"},
        {1, "\xC3\xD7 \x89", "米 ‰"},
        {1, "'C", "'C"},
        {1, "m 3/h", "m 3/h"},
        {1, "kPa", "kPa"},
        {0, "\xA1\xE6", "℃"},
        {2, "\xB6\xD6/h", "噸/h"},
    };
    for (const Case& c : cases) {
        SetInterfaceLanguage(c.language);
        EXPECT_EQ(UnitToQString(c.unit), QString::fromUtf8(c.shown)) << c.shown;
    }
}

TEST_F(StoredText, StopsAtNulAndCutsWholeCharacters) {
    SetInterfaceLanguage(0);
    EXPECT_EQ(StoredToQString(std::string("ab\0cd", 5)), QString("ab"));
    EXPECT_EQ(QStringToStored(QString::fromUtf8("a简体"), 4), std::string("a\xBC\xF2"));
}

}  // namespace
