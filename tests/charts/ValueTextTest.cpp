/*
 * Checks the text side of charts: turning values and times into strings, reading a shown value
 * back as a number, and placing labels within a pixel range. The tests are table-driven: a row
 * holds inputs and the expected result, and its format, zone or reason is printed on failure. The
 * numeric sweep has no expected values and instead holds ChartValueNumber against
 * ParseDoubleStrict run on FormatChartValue's text. Time formatting takes no zone argument, so
 * those results depend on the zone in force when the call is made.
 */
#include "charts/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ZoneScope.h"
#include "charts/TextFit.h"
#include "platform/Numeric.h"

namespace {

// A format that isn't a plain value format falls back to two decimals, so "%s%n" with 1.0 gives
// "1.00". The 2.5 row pins ties to even: it reads "2", not "3".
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

// The number must be the very double that reading the text gives, sign of zero included: the
// values of every exponent, ties that round to even, and each format's precision.
TEST(ValueText, ChartValueNumberIsTheDoubleOfTheText) {
    const char* formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.9f", "%.1E", "%.6E", "%s"};
    auto check = [&](float v) {
        for (const char* format : formats) {
            const std::string text = FormatChartValue(format, v);
            double fromText = 0.0;
            double number = 0.0;
            // Both sides must agree on success as well as on the number. A failed ASSERT leaves
            // just this lambda, so the sweeps go on with the next value.
            ASSERT_EQ(ChartValueNumber(format, v, number), ParseDoubleStrict(text, fromText))
                << format << " " << text;
            if (std::isfinite(v)) {
                // Compares bytes because == treats 0.0 and -0.0 as equal.
                ASSERT_EQ(std::memcmp(&number, &fromText, sizeof number), 0)
                    << format << " " << text << " gave " << number;
            }
        }
    };
    for (float v : {0.0f, -0.0f, -0.001f, 0.05f, 0.125f, 0.25f, 2.5f, -2.5f, 1.005f, 16777217.0f,
                    3.4028235e38f, 1e-45f, std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), std::nanf("")})
        check(v);
    // Eighths are exact in binary and so give true ties, such as 0.125 at two decimals; the
    // multiples of 0.01f mostly lie just beside a decimal.
    for (int k = -4000; k <= 4000; ++k) {
        check(static_cast<float>(k) / 8.0f);
        check(static_cast<float>(k) * 0.01f);
    }
    // The counter is 64 bits wide because a 32-bit one would wrap and never reach the bound. The
    // stride gives about 390 samples per exponent and sign.
    for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 21481) {
        const uint32_t pattern = static_cast<uint32_t>(bits);
        float v = 0.0f;
        std::memcpy(&v, &pattern, sizeof v);
        check(v);
    }
}

TEST(ValueText, AxisTimesInLocalTime) {
    // 3725 is 1 h 2 min 5 s, so the expected text needs a zone with no offset from UTC at that
    // instant.
    EXPECT_EQ(FormatAxisTime(3725, false), "01:02:05");
    EXPECT_EQ(FormatAxisTime(3725, true), "1970-01-01 01:02:05");
}

// Axis and value texts on the clock-change days: the clock's own reading, the repeated hour
// twice, the skipped hour never, and the half hour of a half-hour zone.
TEST(ValueText, AxisTimesOnTheClockChangeDays) {
    const struct {
        const char* zone;
        int64_t t;
        const char* text;
    } rows[] = {
        {zones::kBerlin, 1711846799, "2024-03-31 01:59:59"},
        {zones::kBerlin, 1711846800, "2024-03-31 03:00:00"},
        {zones::kBerlin, 1729989000, "2024-10-27 02:30:00"},
        {zones::kBerlin, 1729992600, "2024-10-27 02:30:00"},
        {zones::kBerlin, 1729994400, "2024-10-27 03:00:00"},
        {zones::kAdelaide, 1712419200, "2024-04-07 02:30:00"},
        {zones::kAdelaide, 1712422800, "2024-04-07 02:30:00"},
        {zones::kAdelaide, 1728145799, "2024-10-06 01:59:59"},
        {zones::kAdelaide, 1728145800, "2024-10-06 03:00:00"},
    };
    for (const auto& r : rows) {
        // Must stand before the three calls and outlive them.
        CZoneScope zone(r.zone);
        EXPECT_EQ(FormatAxisTime(r.t, true), r.text) << r.zone << " " << r.t;
        // The date and its space take 11 characters; the rest is the short form.
        EXPECT_EQ(FormatAxisTime(r.t, false), std::string(r.text).substr(11)) << r.zone;
        EXPECT_EQ(FormatLocalTime(r.t, "%Y-%m-%d %H:%M:%S"), r.text) << r.zone;
    }
}

}  // namespace

namespace {

// A centre of 381 with extent 40 would span 361 to 401, so the start moves back to 360.
TEST(TextFit, ALabelMovesJustFarEnoughToStayInside) {
    struct Row {
        const char* why;
        int centre, extent, low, high, start;
    } rows[] = {
        {"room on both sides: centred", 100, 40, 0, 400, 80},
        {"on the right edge: moved in", 400, 40, 0, 400, 360},
        {"on the left edge: moved in", 0, 40, 0, 400, 0},
        {"one pixel too far right", 381, 40, 0, 400, 360},
        {"wider than the room: from its start", 50, 120, 0, 100, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(KeepWithin(r.centre, r.extent, r.low, r.high), r.start) << r.why;
}

// Exponents only once a plain label is wider than its room; a label exactly as wide fits.
TEST(TextFit, ValueLabelsReadAsExponentsOnlyWhenAPlainOneIsWiderThanItsRoom) {
    // At 7 per character, "100.00" measures 42 and "1000.00" 49, so one wide value switches the
    // format for the whole set.
    const TextWidth perCharacter = [](const std::string& text) {
        return 7 * static_cast<int>(text.size());
    };
    struct Row {
        const char* why;
        std::vector<double> values;
        int room;
        bool measured;
        const char* format;
    } rows[] = {
        {"\"100.00\" exactly as wide as its room", {100, 50, 0}, 42, true, "%.2f"},
        {"\"100.00\" a pixel wider than its room", {100, 50, 0}, 41, true, "%.2E"},
        {"only the last value too wide", {5, 50, 1000}, 42, true, "%.2E"},
        {"no labels", {}, 0, true, "%.2f"},
        {"no measure", {1e9}, 0, false, "%.2f"},
    };
    for (const Row& r : rows)
        EXPECT_STREQ(ValueLabelFormat(r.values, r.room, r.measured ? perCharacter : nullptr),
                     r.format)
            << r.why;
}

// The end label would start at 375 and is moved to 350. Its neighbour spans 335 to 385, so it gets
// -1, which keeps the results aligned with the input.
TEST(TextFit, TheEndLabelStaysAndOneItWouldTouchIsLeftOut) {
    struct Row {
        const char* why;
        std::vector<AxisLabel> labels;
        std::vector<int> starts;
    } rows[] = {
        {"apart: all kept", {{100, 50}, {200, 50}, {400, 50}}, {75, 175, 350}},
        {"the end label moved onto its neighbour",
         {{300, 50}, {360, 50}, {400, 50}},
         {275, -1, 350}},
        {"a single label wider than the room", {{400, 500}}, {0}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PlaceAxisLabels(r.labels, 0, 400, 6), r.starts) << r.why;
}

}  // namespace
