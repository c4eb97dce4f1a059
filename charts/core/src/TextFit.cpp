/*
 * Fits axis labels into the room they have, by moving, dropping or reformatting them.
 */
#include "charts/TextFit.h"

#include <algorithm>

#include "charts/ValueText.h"

int KeepWithin(int centre, int extent, int low, int high) {
    const int start = centre - extent / 2;
    // When the extent exceeds the span, low wins and the label runs over at the high end.
    return std::max(low, std::min(start, high - extent));
}

std::vector<int> PlaceAxisLabels(const std::vector<AxisLabel>& labels, int low, int high, int gap) {
    std::vector<int> starts(labels.size(), -1);
    int limit = high;  // the start of the label kept after the current one
    // Goes backwards so that the last label always stays; an earlier one that would come too close
    // keeps its -1.
    for (size_t i = labels.size(); i-- > 0;) {
        const int start = KeepWithin(labels[i].centre, labels[i].extent, low, high);
        if (i + 1 < labels.size() && start + labels[i].extent + gap > limit)
            continue;
        starts[i] = start;
        limit = start;
    }
    return starts;
}

const char* ValueLabelFormat(const std::vector<double>& values, int room,
                             const TextWidth& textWidth) {
    for (size_t i = 0; i < values.size() && textWidth; ++i)
        if (textWidth(FormatChartValue("%.2f", values[i])) > room)
            return "%.2E";
    return "%.2f";
}
