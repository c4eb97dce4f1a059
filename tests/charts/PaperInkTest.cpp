/*
 * Runs tables of colours through PaperInk and compares the ink that comes back. The rows set the
 * band at 0xF0: a colour is expected to change to kPaperStandIn if its red, green and blue all
 * reach that value, while 0xEF in one of them keeps it as it is. The high byte takes no part in
 * the choice, yet a kept colour keeps it, as 0xFF000000 does. The second test puts the default
 * channel colours through the same call.
 */
#include "charts/PaperInk.h"

#include <gtest/gtest.h>

#include "settings/ViewSettings.h"

namespace {

// Colours are 0x00BBGGRR.
TEST(PaperInk, OnlyColoursWithinAFewStepsOfWhitePrintInTheStandIn) {
    struct Row {
        const char* why;
        uint32_t colour;
        uint32_t printed;
    };
    const Row rows[] = {
        {"white, the library's seventh channel", 0x00FFFFFF, kPaperStandIn},
        {"white read back from an ini's \"-1\"", 0xFFFFFFFF, kPaperStandIn},
        {"the palest grey of the band", 0x00F0F0F0, kPaperStandIn},
        {"a warm near-white", 0x00F0F8FF, kPaperStandIn},
        {"a cool near-white", 0x00FFF8F0, kPaperStandIn},
        {"a step below the band in red", 0x00FFFFEF, 0x00FFFFEF},
        {"a step below the band in green", 0x00FFEFFF, 0x00FFEFFF},
        {"a step below the band in blue", 0x00EFFFFF, 0x00EFFFFF},
        {"a light grey a step below the band", 0x00EFEFEF, 0x00EFEFEF},
        {"bright yellow, far below in blue", 0x0000FFFF, 0x0000FFFF},
        {"pale yellow, far below in blue", 0x0080FFFF, 0x0080FFFF},
        {"cyan", 0x00FFFF00, 0x00FFFF00},
        {"black", 0x00000000, 0x00000000},
        {"black with the high byte set", 0xFF000000, 0xFF000000},
        {"the stand-in itself", kPaperStandIn, kPaperStandIn},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PaperInk(r.colour), r.printed) << r.why;
}

// The library's eight defaults: the seventh, white, is the only one that changes.
TEST(PaperInk, OfTheLibrarysDefaultsOnlyWhiteChanges) {
    for (size_t i = 0; i < kDefaultChannelColors.size(); ++i) {
        const uint32_t c = kDefaultChannelColors[i];
        EXPECT_EQ(PaperInk(c), i == 6 ? kPaperStandIn : c) << "colour " << i + 1;
    }
}

}  // namespace
