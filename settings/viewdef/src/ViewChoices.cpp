/*
 * Checks and clamps display choices and copies them into the record. ApplyViewChoice clamps the
 * grid counts itself but takes the Y range as given, so CheckYRange has to accept the range first.
 */
#include "settings/ViewChoices.h"

#include <algorithm>
#include <cmath>

#include "platform/Numeric.h"

int ClampGridCount(int typed) {
    return std::clamp(typed, kGridCountMin, kGridCountMax);
}

// The limit counts sign, point and decimals: 1e16 takes 17 digits plus ".000", 21 characters, and
// is refused.
bool IsStorableY(float value) {
    return std::isfinite(value) && FormatDouble("%.3f", value).size() <= kYTextMax;
}

YRangeCheck CheckYRange(int yMode, float yLow, float yHigh) {
    if (yMode == 0 && (yLow < 0.0f || yHigh > 100.0f))
        return YRangeCheck::OutsidePercent;
    // Equal ends fail too: 5 to 5 is a BadRange.
    if (!IsStorableY(yLow) || !IsStorableY(yHigh) || !(yHigh > yLow))
        return YRangeCheck::BadRange;
    return YRangeCheck::Accepted;
}

void ApplyViewChoice(const ViewChoice& choice, _tagViewDef& view) {
    view.fYHigh = choice.yHigh;
    view.fYLow = choice.yLow;
    view.nXGrids = static_cast<uint8_t>(ClampGridCount(choice.xGrids));
    view.nYGrids = static_cast<uint8_t>(ClampGridCount(choice.yGrids));
    view.nXMode = static_cast<uint8_t>(choice.xMode);
    view.nYMode = static_cast<uint8_t>(choice.yMode);
    view.clrBk = choice.clrBk;
    view.clrGrid = choice.clrGrid;
    std::copy(choice.clrChnl.begin(), choice.clrChnl.end(), view.clrChnl);
}
