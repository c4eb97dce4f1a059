#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>

#include <QPrinter>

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

    // The one application printer: 600 dpi; 1 and 2 set the orientation, others change nothing.
    QPrinter& printer = CKroApp::Printer();
    EXPECT_EQ(&printer, &CKroApp::Printer());
    EXPECT_EQ(printer.resolution(), 600);
    const struct {
        int orientation;
        QPageLayout::Orientation expected;
    } cases[] = {{2, QPageLayout::Landscape}, {0, QPageLayout::Landscape},
                 {1, QPageLayout::Portrait},  {3, QPageLayout::Portrait},
                 {-1, QPageLayout::Portrait}, {2, QPageLayout::Landscape}};
    for (const auto& c : cases) {
        CKroApp::SetPrintOrientation(c.orientation);
        EXPECT_EQ(printer.pageLayout().orientation(), c.expected) << c.orientation;
    }
}

}  // namespace
