/*
 * Checks how CBarModel turns a position and a width between 0 and 1 into pixels, and how dragging
 * turns pixels back into those fractions. Most tests use a bar of 422 by 20 pixels, whose track
 * runs from 11 to 411. Values are set first and CalcLayout then places the thumb; a drag is one
 * Press followed by Moves to absolute positions.
 */
#include "charts/CBarModel.h"

#include <gtest/gtest.h>

namespace {

// Lays the bar out after the values are set, so that the thumb reflects them. With fixed at 0 the
// grips can change the width.
CBarModel Bar(float position, float width, int fixed = 0) {
    CBarModel b;
    b.SetPos(position);
    b.SetWidth(width);
    b.SetFixedWidth(fixed);
    b.CalcLayout(422, 20);
    return b;
}

TEST(BarModelGeometry, TrackAndThumbOf422PixelBar) {
    CBarModel whole = Bar(0.0f, 1.0f);
    // The thumb is 17 pixels wide at width 0, so 383 of the 400 between 11 and 411 are left for
    // the fractions. Width 1 gives 17 + 383 = 400, the whole track.
    EXPECT_EQ(whole.TrackLength(), 383);
    EXPECT_EQ(whole.Thumb(), (ChartRect{11, 1, 411, 19}));
    CBarModel empty = Bar(0.5f, 0.0f);
    EXPECT_EQ(empty.Thumb().Width(), 17);
    EXPECT_EQ(empty.LeftGrip(), (ChartRect{empty.Thumb().left - 10, 1, empty.Thumb().left, 19}));
}

TEST(BarModelGeometry, ThumbNeverReachesPastTheRightEndOfTheTrack) {
    // In the second row the thumb would start at 11 + 229 = 240 and end at 240 + 191 + 17 = 448,
    // so it is held at 411.
    struct Row {
        float position, width;
        int right;
    } rows[] = {{0.5f, 0.5f, 202 + 191 + 17},  // fits: 11 + trunc(0.5 x 383) = 202
                {0.6f, 0.5f, 411},
                {0.8f, 0.5f, 411},
                {1.0f, 1.0f, 411}};
    for (const Row& r : rows)
        EXPECT_EQ(Bar(r.position, r.width).Thumb().right, r.right) << r.position << " " << r.width;
}

TEST(BarModelGeometry, WidthIsClampedToZeroToOne) {
    CBarModel b;
    b.SetWidth(1.5f);
    EXPECT_EQ(b.GetWidth(), 1.0f);
    b.SetWidth(-0.2f);
    EXPECT_EQ(b.GetWidth(), 0.0f);
}

TEST(BarModelGeometry, StripTakes150PixelsOfTheParent) {
    EXPECT_EQ(CBarModel::PlaceInParent(800, 2, 300, 20, 0), (ChartRect{2, 300, 798, 320}));
    EXPECT_EQ(CBarModel::PlaceInParent(800, 2, 300, 20, 1), (ChartRect{2, 300, 648, 320}));
}

TEST(BarModelDrag, ThumbAgainstTheRightEndGivesExactlyOneMinusWidth) {
    CBarModel b = Bar(0.1f, 0.3f);
    int x = b.Thumb().left + 5;
    b.Press(x, 10);
    b.Move(x + 1000);
    EXPECT_EQ(b.Thumb().right, 411);
    EXPECT_FLOAT_EQ(b.GetPos(), 1.0f - 0.3f);
    EXPECT_FLOAT_EQ(b.GetWidth(), 0.3f);  // a thumb drag keeps the width
    // Continues the same drag without a new Press, so coming back from far outside must still
    // work.
    b.Move(-1000);
    EXPECT_EQ(b.Thumb().left, 11);
    EXPECT_FLOAT_EQ(b.GetPos(), 0.0f);
}

TEST(BarModelDrag, GripsKeepEighteenPixelsAndStayInTheTrack) {
    struct Row {
        const char* why;
        bool left;
        int to;
        int thumbLeft, thumbRight;
    } rows[] = {
        {"left grip past the right end", true, 1000, 200 - 18, 200},
        {"left grip past the track start", true, -1000, 11, 200},
        {"right grip past the left end", false, -1000, 100, 118},
        {"right grip past the track end", false, 1000, 100, 411},
    };
    for (const Row& r : rows) {
        CBarModel b;
        b.SetFixedWidth(0);
        b.CalcLayout(422, 20);
        // thumb 100 .. 200
        b.SetPos((100.0f - 11.0f) / 383.0f);
        // Works the layout backwards: a thumb 100 pixels wide is the fixed 17 plus 83 of 383.
        b.SetWidth((100.0f - 17.0f) / 383.0f);
        b.CalcLayout(422, 20);
        ASSERT_EQ(b.Thumb().left, 100) << r.why;
        ASSERT_EQ(b.Thumb().right, 200) << r.why;
        // Five pixels outside the thumb on either side, which is inside the 10 pixel wide grip.
        int x = r.left ? 95 : 205;
        b.Press(x, 10);
        b.Move(r.to);
        EXPECT_EQ(b.Thumb().left, r.thumbLeft) << r.why;
        EXPECT_EQ(b.Thumb().right, r.thumbRight) << r.why;
        EXPECT_FLOAT_EQ(b.GetWidth(), (r.thumbRight - r.thumbLeft - 17) / 383.0f) << r.why;
    }
}

TEST(BarModelDrag, FixedWidthGripsMoveNothing) {
    CBarModel b = Bar(0.0f, 1.0f, 1);
    ChartRect before = b.Thumb();
    b.Press(5, 10);  // left grip
    b.Move(200);
    EXPECT_EQ(b.Thumb(), before);
    EXPECT_FLOAT_EQ(b.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(b.GetPos(), 0.0f);
}

TEST(BarModelDrag, TooShortForATrackKeepsItsValues) {
    CBarModel b;
    b.SetPos(0.2f);
    b.SetWidth(0.5f);
    // The 422 pixel bar loses 39 pixels before its track length, so 30 pixels leave no track to
    // divide by.
    b.CalcLayout(30, 20);
    b.Press(15, 10);
    b.Move(20);
    EXPECT_FLOAT_EQ(b.GetPos(), 0.2f);
    EXPECT_FLOAT_EQ(b.GetWidth(), 0.5f);
}

}  // namespace
