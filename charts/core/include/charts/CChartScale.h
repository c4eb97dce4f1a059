#pragma once
// The scale map of a trend chart: which times and which values the plot shows, and the
// conversions between them and plot pixels for a given plot size.
//
// Time: the window is a position and a width, fractions of the full range, turned into times
// on whole record intervals (or set directly by a chart with its own window rule). Value: Y
// minimum to Y maximum in a number of steps; the grid line that carries the top grid value lies
// pan remainder pixels above the plot's top edge and the grid lines are grid spacing pixels
// apart, so panning and zooming the value axis move only these three.
#include <cstdint>
#include <vector>

class CChartScale {
  public:
    // A value-axis zoom keeps the grid spacing within these pixels.
    static constexpr int kMinGridSpacing = 4;
    static constexpr int kMaxGridSpacing = 600;
    // Rows stay within this many pixels beyond the plot's top and bottom edges, so a value far
    // outside the scale leaves room for the offsets of texts and lines. It is far enough that a
    // line to a clamped row crosses the plot where the true line would, within a pixel, on a
    // plot of up to 2048 x 2048 pixels, and near enough for the painter's fixed-point
    // coordinates.
    static constexpr int kRowReach = 1 << 22;

    CChartScale();

    // Time.
    // Ignored when end is earlier than start.
    void SetFullRange(int64_t start, int64_t end);
    // Seconds between records; anything below 1 counts as 1.
    void SetInterval(int seconds) { m_interval = seconds > 0 ? seconds : 1; }
    void SetScrollPos(float position) { m_position = position; }
    void SetScrollWidth(float width) { m_width = width; }
    // Sets the window itself; the next ComputeTimeWindow derives it again.
    void SetWindow(int64_t start, int64_t end);
    // Derives the window from position and width, both ends on whole record intervals.
    void ComputeTimeWindow();
    // Moves one end of the window to t and keeps the other; an end moved past the other takes
    // it along, so the window never turns over.
    void MoveWindowStart(int64_t t);
    void MoveWindowEnd(int64_t t);

    // The record time of plot column x of `width` columns, no later than the file's end.
    int64_t PixelToTime(int x, int width) const;
    // The same time without the file's end as its limit: a window set beyond the file (the
    // last page of a continuous print) has columns after it.
    int64_t WindowTime(int x, int width) const;
    int TimeToPixel(int64_t t, int width) const;
    // The record time of each column 0 .. width, shared by every curve.
    std::vector<int64_t> ColumnTimes(int width) const;
    bool InWindow(int64_t t) const { return t >= m_windowStart && t <= m_windowEnd; }
    bool InFullRange(int64_t t) const { return t >= m_fullStart && t <= m_fullEnd; }

    int64_t FullStart() const { return m_fullStart; }
    int64_t FullEnd() const { return m_fullEnd; }
    int64_t WindowStart() const { return m_windowStart; }
    int64_t WindowEnd() const { return m_windowEnd; }
    int Interval() const { return m_interval; }
    float GetScrollPos() const { return m_position; }
    float GetScrollWidth() const { return m_width; }

    // Value.
    // Y minimum = min; Y maximum and the top grid value = max.
    void SetYRange(float min, float max);
    // n steps from Y minimum to Y maximum; the grid spacing becomes the plot height divided by
    // the file's count of steps (the whole height when the file has none). The pan goes.
    void SetYGrids(int n, int fileGrids);
    void ComputeValueScale(int plotHeight);
    // A value-axis drag by dy pixels: the picture follows pixel by pixel, the top grid value
    // moves in whole steps.
    void Pan(int dy);
    // Widens the grid spacing by -dy pixels; false, and nothing changes, when that would leave
    // the spacing outside kMinGridSpacing .. kMaxGridSpacing.
    bool Zoom(int dy);

    // The plot row of a value, counted from the plot's top edge and kept within kRowReach of
    // the plot.
    int ValueToRow(float v) const;
    // The rows of the grid lines k = -1, 0, 1 ... down to two steps below the plot; none
    // without a grid spacing.
    std::vector<int> GridRows() const;
    // The value of grid line k; the line whose value is zero carries exactly 0, whatever the
    // arithmetic leaves.
    double GridValue(int k) const;
    // The value v of an axis row that lies whole steps of low .. high in `steps` from the low
    // limit: exactly 0 for the row whose value is zero, whatever the arithmetic leaves of it
    // (stepping from a limit, the limits' rounding to floats); v itself for every other row,
    // however near zero. Every value axis labels its rows with it.
    static double AxisRowValue(double v, float low, float high, int steps);
    // The value between two grid lines: the range divided by the count of steps; a count of 0
    // keeps the whole range as one step, so the scale still comes from the Y limits. The values
    // of the scale are taken in double precision: the span of two floats near the limits
    // overflows a float.
    double ValueStep() const;

    float YMin() const { return m_yMin; }
    int YGridCount() const { return m_yGridCount; }
    int GridSpacing() const { return m_gridSpacing; }
    int PanRemainder() const { return m_panRemainder; }
    double TopGridValue() const { return m_topGridValue; }
    float GridFraction() const { return m_gridFraction; }
    double ValueAtTop() const { return m_valueTop; }
    double ValueAtBottom() const { return m_valueBottom; }
    int PlotHeight() const { return m_plotHeight; }

  private:
    float Fraction(int64_t t) const;

    int64_t m_fullStart;
    int64_t m_fullEnd;
    int m_interval = 1;
    float m_position = 0.0f;
    float m_width = 1.0f;
    int64_t m_windowStart = 0;
    int64_t m_windowEnd = 0;

    float m_yMin = 0.0f;
    float m_yMax = 10.0f;
    int m_yGridCount = 10;
    double m_topGridValue = 10.0;
    int m_panRemainder = 0;
    float m_gridFraction = 0.2f;
    int m_gridSpacing = 0;
    int m_plotHeight = 0;
    double m_valueTop = 0.0;
    double m_valueBottom = 0.0;
};
