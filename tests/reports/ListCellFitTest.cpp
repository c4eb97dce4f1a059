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

// Captions and numbers alike shrink for their cell down to six points; past that a caption is
// cut with "…" and a number, never cut, shows "#" marks.
TEST(ListCellFit, TextsShrinkForTheirCellThenAreCutOrMarked) {
    const struct {
        const char* name;
        bool number;
        std::string text;
        int room;
        CellFit fit;
    } cases[] = {
        {"caption: fits at the page's height", false, "AB", 100, {"AB", kHeight}},
        {"caption: a little long, a little smaller", false, "ABCD", 150, {"ABCD", 75}},
        {"caption: down to six points", false, "ABCD", 120, {"ABCD", 60}},
        {"caption: past six points, cut at a character", false, "ABCDEFGH", 150, {"ABC…", 60}},
        {"caption: a double-byte character is never split", false, "温度温度", 150, {"温…", 60}},
        {"caption: no room even for the mark, nothing", false, "ABCD", 50, {"", 60}},
        {"time: fits at the page's height",
         true,
         "2023-11-14 22:13:20",
         950,
         {"2023-11-14 22:13:20", kHeight}},
        {"value: fits at the page's height", true, "12.5", 200, {"12.5", kHeight}},
        {"value: a little long, a little smaller", true, "12.5", 150, {"12.5", 75}},
        {"value: past six points, marks fill the cell", true, "123456.7", 100, {"###", 60}},
        {"unreadable past six points: marks too", true, "----", 100, {"###", 60}},
        {"value: no room for one mark, nothing", true, "1", 20, {"", 60}},
    };
    for (const auto& c : cases) {
        const CellFit fit = c.number ? FitNumber(kRuler, c.text, c.room, kHeight, true)
                                     : FitCaption(kRuler, c.text, c.room, kHeight, false);
        EXPECT_EQ(fit.text, c.fit.text) << c.name;
        EXPECT_EQ(fit.height, c.fit.height) << c.name;
    }
}

}  // namespace
