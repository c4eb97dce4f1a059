// Printed data list texts fitted to their cells: at the page's height where they fit, smaller
// for their own cell only, never below six points; past that a caption cut with "…" and a
// number shown as "#" marks; nothing drawn that does not fit. Measured by a ruler whose
// characters are half the font height wide (ASCII) or the whole height (others).
#include "reports/ListCellFit.h"

#include <gtest/gtest.h>

#include <string>

#include "ListRulerFake.h"

namespace {

constexpr int kHeight = 100;  // the page's font height in the cases below
// At 720 dpi six points are 60 pixels: an ASCII character 30 pixels, "…" or "温" 60.
const ListRuler kRuler = FakeRuler(720);

TEST(ListCellFit, SixPointsComeFromTheResolution) {
    for (const auto& [dpi, pixels] : {std::pair{150, 13}, {300, 25}, {600, 50}, {1200, 100}})
        EXPECT_EQ(FakeRuler(dpi).Smallest(), pixels) << dpi << " dpi";
}

TEST(ListCellFit, CaptionsShrinkForTheirCellThenAreCutWithAnEllipsis) {
    const struct {
        const char* name;
        std::string text;
        int room;
        CellFit fit;
    } cases[] = {
        {"fits at the page's height", "AB", 100, {"AB", kHeight}},
        {"a little long: a little smaller", "ABCD", 150, {"ABCD", 75}},
        {"down to six points", "ABCD", 120, {"ABCD", 60}},
        {"past six points: cut at a character", "ABCDEFGH", 150, {"ABC…", 60}},
        {"a double-byte character is never split", "温度温度", 150, {"温…", 60}},
        {"no room even for the mark: nothing", "ABCD", 50, {"", 60}},
    };
    for (const auto& c : cases) {
        const CellFit fit = FitCaption(kRuler, c.text, c.room, kHeight, false);
        EXPECT_EQ(fit.text, c.fit.text) << c.name;
        EXPECT_EQ(fit.height, c.fit.height) << c.name;
    }
}

TEST(ListCellFit, NumbersShrinkForTheirCellThenShowMarksAndAreNeverCut) {
    const struct {
        const char* name;
        std::string text;
        int room;
        CellFit fit;
    } cases[] = {
        {"a time that fits at the page's height",
         "2023-11-14 22:13:20",
         950,
         {"2023-11-14 22:13:20", kHeight}},
        {"fits at the page's height", "12.5", 200, {"12.5", kHeight}},
        {"a little long: a little smaller", "12.5", 150, {"12.5", 75}},
        {"past six points: marks fill the cell", "123456.7", 100, {"###", 60}},
        {"unreadable past six points: marks too", "----", 100, {"###", 60}},
        {"no room for one mark: nothing", "1", 20, {"", 60}},
    };
    for (const auto& c : cases) {
        const CellFit fit = FitNumber(kRuler, c.text, c.room, kHeight, true);
        EXPECT_EQ(fit.text, c.fit.text) << c.name;
        EXPECT_EQ(fit.height, c.fit.height) << c.name;
    }
}

}  // namespace
