#pragma once
// The channel selector strip: one 30-pixel row per channel that is not switched off, the
// scroll steps of its scroll bar, and the toggle of a channel's state.
#include <vector>

#include "charts/ChartRect.h"

struct StripRow {
    int channel = 0;
    ChartRect numberRect;
    ChartRect checkRect;
    bool checked = false;
};

class CStripModel {
  public:
    static constexpr int kWidth = 150;
    static constexpr int kRowHeight = 30;
    static constexpr int kScrollBarWidth = 18;
    static constexpr int kScrollMax = 100;
    static constexpr int kCheckBoxId = 32846;
    static constexpr int kNumberId = 32916;
    static constexpr int kScrollBarId = 32910;

    enum ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Top, Bottom };

    static ChartRect PlaceInParent(int parentWidth, int parentHeight, int y);
    // Rows for the channel states (0 hidden, 1 shown, 2 switched off) at a scroll position.
    static std::vector<StripRow> Rows(const std::vector<int>& states, const ChartRect& client,
                                      int scrollPos);
    // The new scroll position; a step that would leave min .. max is refused.
    static int Scroll(ScrollCode code, int pos, int min, int max, int thumb);
    // 0 becomes 1, anything else 0.
    static int Toggled(int state) { return state == 0 ? 1 : 0; }
};
