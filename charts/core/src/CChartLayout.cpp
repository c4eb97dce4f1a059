/*
 * Divides the client area into the plot and the value, time and marker strips around it, each
 * inset by one pixel.
 */
#include "charts/CChartLayout.h"

#include <algorithm>

ChartRect CChartLayout::PlaceInParent(int parentWidth, int parentHeight, int x, int y,
                                      int stripShown) {
    int width = parentWidth - x - (stripShown ? kStripWidth + 2 : 2);
    // A parent too small for the margins gives a width or height of 0, not a negative one.
    return {x, y, x + std::max(width, 0), y + std::max(parentHeight - y - 2, 0)};
}

void CChartLayout::Place(int clientWidth, int clientHeight) {
    m_client = {0, 0, clientWidth, clientHeight};
    const ChartRect& c = m_client;
    m_plot = ChartRect{c.left + kLeftMargin, c.top + kTopMargin, c.right, c.bottom - kBottomMargin}
                 .Deflated(1);
    m_valueStrip = ChartRect{c.left, kTopMargin, kLeftMargin, c.bottom - kBottomMargin}.Deflated(1);
    m_timeStrip =
        ChartRect{c.left + kLeftMargin, c.bottom - kBottomMargin - 1, c.right, c.bottom}.Deflated(
            1);
    // Comes last, since it uses edges of the value strip and the plot set above.
    m_markerStrip = ChartRect{m_valueStrip.right, c.top, c.right, m_plot.top}.Deflated(1);
}
