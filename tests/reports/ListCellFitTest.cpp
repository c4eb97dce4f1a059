// Printed data list texts fitted to their cells: at the page's height where they fit, smaller
// for their cell, never below six points; past that a caption cut with "…" and a number that
// does not fit even its whole cell shown as "#" marks; nothing drawn that does not fit.
// Measured by a ruler whose characters are half the font height wide (ASCII) or the whole
// height (others), and by one whose glyphs are rounded to whole pixels.
#include "reports/ListCellFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ListRulerFake.h"

namespace {

constexpr int kHeight = 100;  // the page's font height in the cases below
// At 720 dpi six points are 60 pixels: an ASCII character 30 pixels, "…" or "温" 60.
const ListRuler kRuler = FakeRuler(720);

// Every glyph round(0.45 x height) pixels wide: not in proportion to the height.
ListRuler RoundedRuler(int dpi) {
    ListRuler ruler = FakeRuler(dpi);
    ruler.width = [](const std::string& text, int height, bool) {
        const auto glyphs = std::count_if(text.begin(), text.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        return static_cast<double>(glyphs * std::lround(0.45 * height));
    };
    return ruler;
}

// A number, time or value printed in a cell whose margins are inset on both sides: what is
// drawn, at which height and in how wide a rect; nothing: an empty text.
struct PrintedValue {
    std::string text;
    int height = 0;
    int width = 0;
};

PrintedValue FitInCell(const ListRuler& ruler, const std::string& text, int cell, int inset,
                       int height) {
    ListItem item;
    item.kind = ListItem::TextIn;
    item.rect = {inset, 0, cell - inset, height};
    item.text.text = text;
    item.fontHeight = height;
    item.systemFace = true;
    if (!FitItem(ruler, item, inset))
        return {};
    return {ruler.shown(item.text), item.fontHeight, item.rect.Width()};
}

// A number in a cell without margins.
CellFit NumberFit(const ListRuler& ruler, const std::string& text, int room, int height) {
    const PrintedValue v = FitInCell(ruler, text, room, 0, height);
    return {v.text, v.height};
}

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
        const CellFit fit = c.number ? NumberFit(kRuler, c.text, c.room, kHeight)
                                     : FitCaption(kRuler, c.text, c.room, kHeight, false);
        EXPECT_EQ(fit.text, c.fit.text) << c.name;
        if (!fit.text.empty()) {
            EXPECT_EQ(fit.height, c.fit.height) << c.name;
        }
    }
}

// A number, time or value shrinks in its rect down to six points; there, before it shows
// marks, its cell's margins give way: "#" only where it does not fit even its whole cell.
TEST(ListCellFit, AValueTakesItsWholeCellBeforeItShowsMarks) {
    const struct {
        const char* name;
        std::string text;
        int cell;
        int inset;
        PrintedValue printed;
    } cases[] = {
        {"fits inside the margins at the page's height", "12.5", 240, 20, {"12.5", kHeight, 200}},
        {"fits inside the margins a little smaller", "12.5", 190, 20, {"12.5", 75, 150}},
        {"fits inside the margins at six points", "12.5", 160, 20, {"12.5", 60, 120}},
        {"fits only its whole cell at six points", "12.5", 140, 20, {"12.5", 60, 140}},
        {"fits its whole cell exactly", "12.5", 120, 20, {"12.5", 60, 120}},
        {"a pixel too wide for its whole cell: marks inside the margins",
         "12.5",
         119,
         20,
         {"##", 60, 79}},
        {"no mark inside the margins: one in the whole cell", "12.5", 55, 20, {"#", 60, 55}},
        {"not even one mark in the whole cell: nothing", "12.5", 29, 10, {}},
    };
    for (const auto& c : cases) {
        const PrintedValue v = FitInCell(kRuler, c.text, c.cell, c.inset, kHeight);
        EXPECT_EQ(v.text, c.printed.text) << c.name;
        EXPECT_EQ(v.height, c.printed.height) << c.name;
        EXPECT_EQ(v.width, c.printed.width) << c.name;
    }
}

// The fitting's own edges, with glyphs not in proportion to the height: six points are tried
// before a cut or marks, even where the estimate from the page's height lies below them; a
// cut leaves a character off; marks are counted with the width of one mark as measured.
TEST(ListCellFit, SixPointsAreTriedAndMarksCountedWithTheirOwnWidth) {
    // At 144 dpi six points are 12 pixels: a glyph 6 pixels at 14, 5 at 12.
    const ListRuler rounded = RoundedRuler(144);
    const std::string forty(40, 'A');
    {
        const PrintedValue v = FitInCell(rounded, "12345678", 40, 0, 14);
        EXPECT_EQ(v.text, "12345678") << "a value: 40 pixels at 12, estimated at 11";
        EXPECT_EQ(v.height, 12);
    }
    const struct {
        const char* name;
        std::string text;
        int room;
        CellFit fit;
    } captions[] = {
        {"fits at six points, estimated below", "12345678", 40, {"12345678", 12}},
        {"whole at six points, never whole with the mark", forty, 205, {forty, 12}},
        {"a pixel short at six points: cut", "12345678", 39, {"123456…", 12}},
    };
    for (const auto& c : captions) {
        const CellFit fit = FitCaption(rounded, c.text, c.room, 14, false);
        EXPECT_EQ(fit.text, c.fit.text) << c.name;
        EXPECT_EQ(fit.height, c.fit.height) << c.name;
    }
    // At 180 dpi six points are 15 pixels: a mark 7.5 pixels wide.
    const ListRuler half = FakeRuler(180);
    const struct {
        int room;
        const char* marks;
    } marks[] = {{47, "######"}, {45, "######"}, {44, "#####"}, {8, "#"}, {7, ""}};
    for (const auto& m : marks)
        EXPECT_EQ(FitInCell(half, "123456789", m.room, 0, 20).text, m.marks) << m.room;
}

// A column's values at one height, the largest at which all of them fit, also where the
// estimate from the page's height lies below it.
TEST(ListCellFit, AColumnsValuesTakeTheLargestHeightAtWhichAllFit) {
    // At 72 dpi six points are 6 pixels; a glyph 9 pixels at 20 and 19, 8 at 18 and 17, 7 at 16.
    const ListRuler rounded = RoundedRuler(72);
    const struct {
        const char* name;
        std::vector<std::string> values;
        int room;
        int height;
    } cases[] = {
        {"64 pixels at 18, estimated at 17", {"12345678"}, 64, 18},
        {"a shorter value beside it", {"1234", "12345678", "1"}, 64, 18},
        {"a pixel less: 16, as estimated", {"12345678"}, 63, 16},
        // A page narrower than its columns leaves a column less than no room and no values.
        {"no values, no room", {}, 0, 20},
        {"no values, less than no room", {}, -14, 20},
        {"empty values, less than no room", {"", ""}, -14, 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValuesHeight(rounded, c.values, c.room, 20, true), c.height) << c.name;
}

}  // namespace
