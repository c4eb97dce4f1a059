#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>

#include "CKroApp.h"

namespace {

TEST(KroApp, NumbersStayInTheCLocaleUnderAUserLocaleWithADecimalComma) {
    // The set-up (tools/setup/install-deps.sh) generates this locale.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "de_DE.UTF-8 is not installed";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "app_kroapp_test";
    char* argv[] = {name, nullptr};

    CKroApp app(argc, argv);  // Qt takes the user's locale here

    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "de_DE.UTF-8");  // the rest stays the user's
}

}  // namespace
