#pragma once
// The areas of the trend chart in its client rectangle: the plot, the value-axis strip left of
// it, the time-axis strip below it and the marker strip above it. Each is formed from the
// margins and then shrunk by a pixel on every side.
#include "charts/ChartRect.h"

class CChartLayout {
  public:
    static constexpr int kTopMargin = 10;
    static constexpr int kLeftMargin = 50;
    static constexpr int kBottomMargin = 24;
    static constexpr int kStripWidth = 150;

    // The chart's place in its parent: to 2 pixels short of the parent's right and bottom
    // edges, leaving room for the channel strip when it is shown.
    static ChartRect PlaceInParent(int parentWidth, int parentHeight, int x, int y, int stripShown);

    void SetStripShown(int on) { m_stripShown = on; }
    int GetStripShown() const { return m_stripShown; }
    // Forms every area from the client size.
    void Place(int clientWidth, int clientHeight);

    bool InPlot(int x, int y) const { return m_plot.Contains(x, y); }
    bool InValueStrip(int x, int y) const { return m_valueStrip.Contains(x, y); }
    const ChartRect& Client() const { return m_client; }
    const ChartRect& Plot() const { return m_plot; }
    const ChartRect& ValueStrip() const { return m_valueStrip; }
    const ChartRect& TimeStrip() const { return m_timeStrip; }
    const ChartRect& MarkerStrip() const { return m_markerStrip; }
    // The columns of the time axis and the rows of the value axis.
    int PlotWidth() const { return m_timeStrip.Width(); }
    int PlotHeight() const { return m_valueStrip.Height(); }

  private:
    ChartRect m_client;
    ChartRect m_plot;
    ChartRect m_valueStrip;
    ChartRect m_timeStrip;
    ChartRect m_markerStrip;
    int m_stripShown = 0;
};
