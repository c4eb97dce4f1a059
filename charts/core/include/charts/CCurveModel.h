#pragma once
// The arithmetic of the trend chart: layout rectangles, the time window on whole record
// intervals, pixel-time mapping, the value scale with pan and zoom, axes, curves, cursor
// read-out and selection band. The chart control draws what this computes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/CChartSource.h"
#include "charts/ChartRect.h"

struct ChartPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ValueTick {
    int y = 0;  // in the value-axis strip
    bool labelled = false;
    float value = 0.0f;
    ChartRect textRect;  // labelled ticks only
    std::string text;
};

struct TimeTick {
    int x = 0;  // from the plot's left edge
    bool labelled = false;
    ChartRect textRect;
    std::string text;
};

struct ReadoutRow {
    int channel = 0;
    ChartRect rect;  // the row rectangle R
    std::string number;
    std::string name;  // stored bytes
    std::string value;
    std::string unit;  // stored bytes
    bool alarm = false;
};

struct ReadoutLayout {
    ChartRect box;
    int lines = 0;
    std::string deviceName;
    std::string timeText;
    std::vector<ReadoutRow> rows;
};

struct SelectionBand {
    bool copyPlot = false;          // the overlay starts from a fresh copy of the plot layer
    std::optional<ChartRect> band;  // client coordinates, GDI rectangle extents
    std::vector<int> markers;       // marker x in the marker strip
};

struct LabelValue {
    ChartPoint at;  // top-left of the text
    std::string value;
    std::string unit;  // stored bytes
};

struct TimeLabelMark {
    int x = 0;
    std::vector<LabelValue> values;
    std::string text;  // stored bytes
    std::string timeText;
};

struct ReferenceMark {
    int y = 0;
    ChartPoint textOrigin;
    std::string text;
};

class CCurveModel {
  public:
    static constexpr int kTopMargin = 10;
    static constexpr int kLeftMargin = 50;
    static constexpr int kBottomMargin = 24;
    static constexpr int kStripWidth = 150;

    CCurveModel();

    // Binding and display settings.
    void SetFile(CChartSource* file);
    CChartSource* GetFile() const { return m_file; }
    void ApplyFileDisplay();
    void SetFullRange(int64_t start, int64_t end);
    void SetDateLabels(int on) { m_dateLabels = on; }
    void SetTimeDivisions(int n) { m_timeDivisions = n; }
    void SetYRange(float min, float max);
    void SetYGrids(int n);
    void SetValueMode(int mode) { m_valueMode = mode; }
    int GetValueMode() const { return m_valueMode; }
    void SetGridVisible(int on) { m_gridShown = on; }
    void SetStripShown(int on) { m_stripShown = on; }
    int GetStripShown() const { return m_stripShown; }
    void SetTimeRange(int64_t start, int64_t end);
    void GetTimeRange(int64_t* start, int64_t* end) const;

    // Position and width of the window as fractions of the full range.
    void SetScrollPos(float position) { m_position = position; }
    void SetScrollWidth(float width) { m_width = width; }
    float GetScrollPos() const { return m_position; }
    float GetScrollWidth() const { return m_width; }

    // Cursors and mode.
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int64_t GetCursorTime() const;
    int64_t GetRawCursorTime() const { return m_cursorTime; }
    void GetCursorRange(int64_t* start, int64_t* end) const;
    void SelectAll();
    void SetWindowStart(int64_t t);
    void SetWindowEnd(int64_t t);
    void ZoomToSelection(int64_t a, int64_t b);
    void GoToTime(int64_t t);

    // Geometry.
    static ChartRect PlaceInParent(int parentWidth, int parentHeight, int x, int y, int stripShown);
    void Layout(int clientWidth, int clientHeight);
    void ComputeTimeWindow();
    void ComputeValueScale();
    int64_t PixelToTime(int x, int width) const;
    int TimeToPixel(int64_t t, int width) const;
    int ValueToRow(float v) const;

    // What the layers hold.
    std::vector<ValueTick> ValueAxisTicks() const;
    std::vector<TimeTick> TimeAxisTicks() const;
    std::vector<int> HorizontalGridRows() const;
    std::vector<int> VerticalGridColumns() const;
    // The record time of each plot column 0 .. plot width, shared by every curve.
    std::vector<int64_t> ColumnTimes() const;
    std::vector<ChartPoint> CurvePoints(int ch) const { return CurvePoints(ch, ColumnTimes()); }
    std::vector<ChartPoint> CurvePoints(int ch, const std::vector<int64_t>& columnTimes) const;
    std::vector<TimeLabelMark> TimeLabels() const;
    std::vector<ReferenceMark> ReferenceLines() const;
    // String id of the mode caption: "百分比" or "数值".
    int ModeCaptionId() const { return m_valueMode == 0 ? 61267 : 61268; }

    // Overlays. CursorLine is the client x of the cursor line, or nothing when no line stands.
    bool CursorDrawable() const;
    std::optional<int> CursorLine();
    ReadoutLayout Readout(int x);
    SelectionBand Selection();
    // The plot columns that the clipboard copy takes, or nothing.
    std::optional<std::pair<int, int>> CopyColumns();

    // Interaction.
    bool InPlot(int x, int y) const { return m_plot.Contains(x, y); }
    bool InValueStrip(int x, int y) const { return m_valueStrip.Contains(x, y); }
    void BeginPan(int x, int y);
    void BeginZoom(int x, int y);
    void EndPan() { m_panDrag = 0; }
    void EndZoom() { m_zoomDrag = 0; }
    bool Panning() const { return m_panDrag != 0; }
    bool Zooming() const { return m_zoomDrag != 0; }
    void PanTo(int x, int y);
    bool ZoomTo(int x, int y);
    void PlaceCursor(int x, int y);
    bool StepCursor(int dx);
    void ClearSelectionStart() { m_selectionStart = 0; }
    void BeginSelection(int x);
    void DragSelection(int x);
    void EndSelection(int x, int y);
    void OrderSelection();
    void SwitchMode(int x, int y);

    // State read by the control, the views and the tests.
    const ChartRect& Plot() const { return m_plot; }
    const ChartRect& ValueStrip() const { return m_valueStrip; }
    const ChartRect& TimeStrip() const { return m_timeStrip; }
    const ChartRect& MarkerStrip() const { return m_markerStrip; }
    const ChartRect& Client() const { return m_client; }
    const ChartRect& ReadoutBox() const { return m_readoutBox; }
    int64_t WindowStart() const { return m_windowStart; }
    int64_t WindowEnd() const { return m_windowEnd; }
    int64_t FullStart() const { return m_fullStart; }
    int64_t FullEnd() const { return m_fullEnd; }
    int PlotWidth() const { return m_plotWidth; }
    int PlotHeight() const { return m_plotHeight; }
    int GridSpacing() const { return m_gridSpacing; }
    int PanRemainder() const { return m_panRemainder; }
    float TopGridValue() const { return m_topGridValue; }
    float GridFraction() const { return m_gridFraction; }
    float ValueAtTop() const { return m_valueTop; }
    float ValueAtBottom() const { return m_valueBottom; }
    int CursorX() const { return m_cursorX; }
    int GridShown() const { return m_gridShown; }
    int TimeDivisions() const { return m_timeDivisions; }
    std::pair<int, int> SelectionPixels() const { return {m_selAnchor, m_selEnd}; }

  private:
    int Step() const { return m_interval > 0 ? m_interval : 1; }
    float ValueStep() const;
    float Fraction(int64_t t) const;
    bool InWindow(int64_t t) const { return t >= m_windowStart && t <= m_windowEnd; }
    int64_t ClientToTime(int x) const { return PixelToTime(x - m_plot.left, m_plotWidth); }
    std::optional<int> ChannelRow(int ch, int64_t t) const;
    bool ChannelShown(int ch) const;

    int64_t m_cursorTime = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;
    ChartRect m_readoutBox;
    CChartSource* m_file = nullptr;
    int m_gridShown = 1;
    int m_channelCount = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    int m_panDrag = 0;
    int m_zoomDrag = 0;
    float m_yMax = 10.0f;
    float m_yMin = 0.0f;
    float m_topGridValue = 10.0f;
    int m_gridSpacing = 0;
    int m_yGridCount = 10;
    int m_plotHeight = 0;
    int m_panRemainder = 0;
    int m_valueMode = 0;
    float m_valueTop = 0.0f;
    float m_valueBottom = 0.0f;
    int64_t m_fullStart;
    int64_t m_fullEnd;
    int m_interval = 1;
    int m_timeDivisions = 10;
    int m_plotWidth = 0;
    int m_dateLabels = 0;
    int64_t m_windowEnd = 0;
    int64_t m_windowStart = 0;
    float m_width = 1.0f;
    float m_position = 0.0f;
    ChartRect m_markerStrip;
    ChartRect m_valueStrip;
    ChartRect m_timeStrip;
    ChartRect m_client;
    ChartRect m_plot;
    int m_selAnchor = 0;
    int m_selEnd = 0;
    int64_t m_selectionEnd = 0;
    int64_t m_selectionStart = 0;
    int m_mode = 0;
    float m_gridFraction = 0.2f;
    int m_stripShown = 0;
};
