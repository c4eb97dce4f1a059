/*
 * Works out the rows and scroll position of a strip at its parent's right edge, without drawing.
 * Each row carries its channel's index, because rows and channels stop matching once one is left
 * out.
 */
#include "charts/CStripModel.h"

#include <algorithm>

ChartRect CStripModel::PlaceInParent(int parentWidth, int parentHeight, int y) {
    int x = parentWidth - kWidth;
    return {x, y, x + kWidth, y + std::max(parentHeight, 0)};
}

std::vector<StripRow> CStripModel::Rows(const std::vector<int>& states, const ChartRect& client,
                                        int scrollPos) {
    std::vector<StripRow> rows;
    const int y0 = client.top - scrollPos * kRowHeight;
    for (int i = 0; i < static_cast<int>(states.size()); ++i) {
        if (states[static_cast<size_t>(i)] == 2)
            continue;
        // Counts the rows kept, not the channels, so a skipped one leaves no gap: states 1, 2, 0
        // put channel 2 in the second row.
        int y = y0 + kRowHeight * static_cast<int>(rows.size());
        StripRow row;
        row.channel = i;
        row.numberRect = {client.left + 2, y + 6, client.left + 17, y + 36};
        row.checkRect = {client.left + 22, y, client.left + 132, y + 30};
        row.checked = states[static_cast<size_t>(i)] == 1;
        rows.push_back(row);
    }
    return rows;
}

int CStripModel::Scroll(ScrollCode code, int pos, int min, int max, int thumb) {
    auto stepped = [&](int delta) {
        int next = pos + delta;
        // A step that would leave the range is dropped whole, not cut short: at 3 with min 0,
        // PageUp stays at 3.
        return next < min || next > max ? pos : next;
    };
    switch (code) {
        case LineUp:
            return stepped(-1);
        case LineDown:
            return stepped(1);
        case PageUp:
            return stepped(-5);
        case PageDown:
            return stepped(5);
        case ThumbTrack:
            return thumb;
        case Top:
            return min;
        case Bottom:
            return max;
        default:
            return pos;
    }
}
