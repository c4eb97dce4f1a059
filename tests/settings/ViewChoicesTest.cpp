/*
 * Checks the rules that stand between what a user chooses and what the record holds, without a
 * dialog or a file. CheckYRange judges a pair of ends under a Y mode, ClampGridCount bounds a
 * typed count, and ApplyViewChoice copies a whole choice into a _tagViewDef with its counts
 * clamped.
 */
#include <gtest/gtest.h>

#include "settings/ViewChoices.h"

namespace {

TEST(ViewChoices, YRangeIsCheckedAsTheDialogsDo) {
    // The percent bounds are judged before the order of the ends: -5 to -10 fails both and gives
    // OutsidePercent. The length limit is 20 characters with three decimals: -1e15f is
    // "-999999986991104.000", exactly 20, while -1e16f takes 22 and 1e17f takes 21.
    const struct {
        const char* why;
        int yMode;
        float low, high;
        YRangeCheck expected;
    } cases[] = {
        {"percent with its bounds", 0, 0.0f, 100.0f, YRangeCheck::Accepted},
        {"percent above 100", 0, 0.0f, 100.5f, YRangeCheck::OutsidePercent},
        {"percent below 0", 0, -1.0f, 50.0f, YRangeCheck::OutsidePercent},
        {"value mode takes negatives", 1, -50.0f, 50.0f, YRangeCheck::Accepted},
        {"value mode takes more than 100", 1, 0.0f, 1000.0f, YRangeCheck::Accepted},
        {"no mode checked is not percent", -1, -50.0f, 500.0f, YRangeCheck::Accepted},
        {"equal ends in percent", 0, 50.0f, 50.0f, YRangeCheck::BadRange},
        {"equal ends in value mode", 1, 7.0f, 7.0f, YRangeCheck::BadRange},
        {"reversed ends", 1, 10.0f, 5.0f, YRangeCheck::BadRange},
        {"percent outside wins over reversed", 0, -5.0f, -10.0f, YRangeCheck::OutsidePercent},
        {"a low end too long for the file", 1, -1e16f, 0.0f, YRangeCheck::BadRange},
        {"a high end too long for the file", 1, 0.0f, 1e17f, YRangeCheck::BadRange},
        {"20 characters still read back", 1, -1e15f, 0.0f, YRangeCheck::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CheckYRange(c.yMode, c.low, c.high), c.expected);
    }
}

TEST(ViewChoices, GridCountsAreClampedToOneToFifty) {
    // -5 gives 1, not 50: the clamp sees the whole int and not its low byte, 251.
    const struct {
        int typed, stored;
    } cases[] = {{60, 50}, {-5, 1}, {50, 50}, {0, 1}, {1, 1}, {10, 10}, {2147483647, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampGridCount(c.typed), c.stored) << c.typed;
}

TEST(ViewChoices, ChoiceFillsTheRecordButTheGridFlag) {
    ViewChoice choice;
    choice.xMode = -1;  // no button checked
    choice.yMode = 1;
    choice.yLow = -3.5f;
    choice.yHigh = 7.25f;
    choice.xGrids = 60;
    choice.yGrids = -5;
    choice.clrBk = 0xFFFFFFFF;
    choice.clrGrid = 0x010203;
    for (uint32_t i = 0; i < 8; ++i)
        choice.clrChnl[i] = 100 + i;
    _tagViewDef view{};
    // Not part of the choice, so it must still be 1 afterwards.
    view.bGridShown = 1;
    ApplyViewChoice(choice, view);
    // The field is one byte, so -1 is stored as 255.
    EXPECT_EQ(view.nXMode, 255);
    EXPECT_EQ(view.nYMode, 1);
    EXPECT_EQ(view.fYLow, -3.5f);
    EXPECT_EQ(view.fYHigh, 7.25f);
    EXPECT_EQ(view.nXGrids, 50);
    EXPECT_EQ(view.nYGrids, 1);
    EXPECT_EQ(view.bGridShown, 1);
    EXPECT_EQ(view.clrBk, 0xFFFFFFFFu);
    EXPECT_EQ(view.clrGrid, 0x010203u);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(view.clrChnl[i], 100 + i);
}

}  // namespace
