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
    SetInterfaceLanguage(1);
    EXPECT_EQ(UnitToQString("'C \xB5"), QString::fromUtf8("'C µ"));
}

TEST_F(StoredText, StopsAtNulAndCutsWholeCharacters) {
    SetInterfaceLanguage(0);
    EXPECT_EQ(StoredToQString(std::string("ab\0cd", 5)), QString("ab"));
    EXPECT_EQ(QStringToStored(QString::fromUtf8("a简体"), 4), std::string("a\xBC\xF2"));
}

}  // namespace
