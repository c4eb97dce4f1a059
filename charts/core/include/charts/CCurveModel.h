#pragma once
// The trend chart's model: a data file seen through the chart's layout, scale map and
// interaction state, and what the layers show of it: axes, grid, curves, time labels, reference
// lines, the cursor read-out and the selection band. The chart control draws what this
// computes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/CChartInteraction.h"
#include "charts/CChartLayout.h"
#include "charts/CChartScale.h"
#include "charts/CChartSource.h"
#include "charts/CRealtimeWindow.h"
#include "charts/ChartRect.h"
#include "charts/TextFit.h"

struct ValueTick {
    int y = 0;  // in the value-axis strip
    bool labelled = false;
    // Labelled, and its label drawn in the strip: a row in it, or one of the range just beyond
    // an edge, whose label moves in.
    bool drawn = false;
    double value = 0.0;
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
    CCurveModel() = default;
    CCurveModel(const CCurveModel&) = delete;
    CCurveModel& operator=(const CCurveModel&) = delete;

    // The three parts: the areas, the scale map and what the user has put on the chart.
    const CChartLayout& Layout() const { return m_layout; }
    const CChartScale& Scale() const { return m_scale; }
    CChartScale& Scale() { return m_scale; }
    const CChartInteraction& Interaction() const { return m_interaction; }
    CChartInteraction& Interaction() { return m_interaction; }

    // Binding and display settings.
    void SetFile(CChartSource* file);
    CChartSource* GetFile() const { return m_file; }
    void ApplyFileDisplay();
    void SetFullRange(int64_t start, int64_t end) { m_scale.SetFullRange(start, end); }
    void SetDateLabels(int on) { m_dateLabels = on; }
    int DateLabels() const { return m_dateLabels; }
    void SetTimeDivisions(int n) { m_timeDivisions = n; }
    int TimeDivisions() const { return m_timeDivisions; }
    // n value steps; the grid spacing follows the bound file's count of steps.
    void SetYGrids(int n);
    void SetValueMode(int mode) { m_valueMode = mode; }
    int GetValueMode() const { return m_valueMode; }
    void SetGridVisible(int on) { m_gridShown = on; }
    int GridShown() const { return m_gridShown; }
    void SetStripShown(int on) { m_layout.SetStripShown(on); }

    // The window follows the real-time rule from now on instead of position and width.
    void UseRealtimeWindow() { m_realtime.emplace(); }
    CRealtimeWindow* RealtimeWindow() { return m_realtime ? &*m_realtime : nullptr; }
    const CRealtimeWindow* RealtimeWindow() const { return m_realtime ? &*m_realtime : nullptr; }
    // A tick of the real-time follow timer: once the idle time is over the label cursor
    // returns to the file's end time, whether or not the window shows it.
    void FollowTick();

    // Lays the areas out in the client and derives the window and the value scale for them.
    void Resize(int clientWidth, int clientHeight);
    void ComputeTimeWindow();
    void ComputeValueScale() { m_scale.ComputeValueScale(m_layout.PlotHeight()); }

    // The label cursor's time when it is not earlier than full start; 0 otherwise.
    int64_t GetCursorTime() const;
    // Move one end of the window; a time of 0 means the cursor time.
    void SetWindowStart(int64_t t);
    void SetWindowEnd(int64_t t);
    // The window becomes a .. b; with either 0 the selection, which is then cleared.
    void ZoomToSelection(int64_t a, int64_t b);
    // The label cursor goes to t and the window, keeping its length, is centred on it.
    void GoToTime(int64_t t);

    // The mouse and the keys, in client coordinates.
    bool InPlot(int x, int y) const { return m_layout.InPlot(x, y); }
    bool InValueStrip(int x, int y) const { return m_layout.InValueStrip(x, y); }
    int GetMode() const { return m_interaction.GetMode(); }
    void SetMode(int mode) { m_interaction.SetMode(mode); }
    void SwitchMode(int x, int) { m_interaction.SwitchMode(x); }
    void PlaceCursor(int x, int) { m_interaction.PlaceCursor(x); }
    bool StepCursor(int dx) { return m_interaction.StepCursor(dx); }
    void ClearSelectionStart() { m_interaction.ClearSelectionStart(); }
    void BeginSelection(int x) { m_interaction.BeginSelection(x); }
    void DragSelection(int x) { m_interaction.DragSelection(x); }
    void EndSelection(int x, int y) { m_interaction.EndSelection(x, y); }
    void OrderSelection() { m_interaction.OrderSelection(); }
    void BeginPan(int, int y) { m_interaction.BeginPan(y); }
    void BeginZoom(int, int y) { m_interaction.BeginZoom(y); }
    void EndPan() { m_interaction.EndPan(); }
    void EndZoom() { m_interaction.EndZoom(); }
    bool Panning() const { return m_interaction.Panning(); }
    bool Zooming() const { return m_interaction.Zooming(); }
    // A value-axis drag to the point: the scale pans, or zooms when the spacing allows.
    void PanTo(int, int y);
    bool ZoomTo(int, int y);

    // What the layers hold.
    // textWidth: when given, the narrowest a text can be drawn in the value strip; every label
    // reads "%.2E" once a "%.2f" one drawn in the strip is wider than its rectangle even so.
    // textHeight: when given, the height the drawn labels are drawn at together; a label moved
    // in at an edge keeps clear of its neighbour by that height (14 pixels at least).
    std::vector<ValueTick> ValueAxisTicks(const TextWidth& textWidth = nullptr,
                                          const TextHeight& textHeight = nullptr) const;
    std::vector<TimeTick> TimeAxisTicks() const;
    std::vector<int> HorizontalGridRows() const;
    std::vector<int> VerticalGridColumns() const;
    // The record time of each plot column 0 .. plot width, shared by every curve.
    std::vector<int64_t> ColumnTimes() const { return m_scale.ColumnTimes(m_layout.PlotWidth()); }
    std::vector<ChartPoint> CurvePoints(int ch) const { return CurvePoints(ch, ColumnTimes()); }
    std::vector<ChartPoint> CurvePoints(int ch, const std::vector<int64_t>& columnTimes) const;
    std::vector<TimeLabelMark> TimeLabels() const;
    std::vector<ReferenceMark> ReferenceLines() const;
    // String id of the mode caption: "百分比" or "数值".
    int ModeCaptionId() const { return m_valueMode == 0 ? 61267 : 61268; }

    // Overlays. The cursor is drawn with a file when its time lies in the full range; its line
    // stands at CursorLine when its time lies in the window.
    bool CursorDrawable() const;
    // The cursor x moves to the column where its record is drawn.
    void SnapCursor();
    std::optional<int> CursorLine() const;
    ReadoutLayout Readout(int x) const;
    SelectionBand Selection() const;

  private:
    std::vector<ValueTick> ValueTicks(const TextWidth& textWidth, int labelHeight) const;
    std::optional<int> ChannelRow(int ch, int64_t t) const;
    bool ChannelShown(int ch) const;

    CChartSource* m_file = nullptr;
    int m_channelCount = 0;
    int m_gridShown = 1;
    int m_valueMode = 0;
    int m_timeDivisions = 10;
    int m_dateLabels = 0;
    CChartLayout m_layout;
    CChartScale m_scale;
    CChartInteraction m_interaction{m_layout, m_scale};
    std::optional<CRealtimeWindow> m_realtime;
};
