#include "charts/ValueText.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueText, OnlyPlainValueFormatsAreHonoured) {
    struct Row {
        const char* format;
        double v;
        const char* text;
    } rows[] = {{"%.2f", 3.14159, "3.14"},    {"%.0f", 2.5, "2"},    {"%.1E", 1.5e-9, "1.5E-09"},
                {"%.1E", 12345.0, "1.2E+04"}, {"%s%n", 1.0, "1.00"}, {"", -0.5, "-0.50"},
                {"%.3f", 50.0008, "50.001"}};
    for (const Row& r : rows)
        EXPECT_EQ(FormatChartValue(r.format, r.v), r.text) << r.format;
}

TEST(ValueText, AxisTimesInLocalTime) {
    EXPECT_EQ(FormatAxisTime(3725, false), "01:02:05");
    EXPECT_EQ(FormatAxisTime(3725, true), "1970-01-01 01:02:05");
}

}  // namespace
