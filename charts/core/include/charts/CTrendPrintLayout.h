#pragma once
// One printed page of the trend chart: the chart's window, value scale and channels laid out on
// a page area given in printer pixels, with the value axis left of the plot, the time axis
// below it, and under the chart a header row and a legend of the shown channels, eight a row.
// The screen's plot height, grid spacing and pan remainder are scaled to the paper; nothing
// of the chart changes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "charts/CCurveModel.h"
#include "charts/ChartRect.h"
#include "charts/TextFit.h"

struct PrintValueTick {
    int y = 0;
    int x1 = 0;  // from x1 to x2 (exclusive)
    int x2 = 0;
    bool labelled = false;
    ChartRect textRect;
    std::string text;
};

struct PrintTimeTick {
    int x = 0;
    int bottom = 0;  // the tick runs from the axis line down to here
    bool labelled = false;
    ChartRect textRect;
    std::string text;
};

// A legend entry: the channel's colour swatch at the left of its cell, its name after it.
struct PrintLegendCell {
    int channel = 0;
    ChartRect cell;
    ChartRect swatch;
    ChartRect text;
};

class CTrendPrintLayout {
  public:
    // Records a page of a continuous print spans.
    static constexpr int kRecordsPerPage = 2000;
    // The window of page `page` (from 1) of a continuous print from `start`.
    static std::pair<int64_t, int64_t> ContinuousWindow(int64_t start, int interval, int page);
    // Rows of the header and legend: one for the header, one for each eight shown channels.
    static int LegendRows(int shownChannels) { return (shownChannels + 7) / 8 + 1; }

    // area: the page in printer pixels; pixelsPerMm: the printer's horizontal resolution.
    CTrendPrintLayout(const CCurveModel& chart, const ChartRect& area, double pixelsPerMm);

    int U40() const { return m_u40; }
    int U30() const { return m_u30; }
    int U20() const { return m_u20; }
    int Rows() const { return m_rows; }
    // The chart area (value axis, plot and time-axis band), the plot's left edge and size.
    const ChartRect& Chart() const { return m_chart; }
    int PlotLeft() const { return m_x0; }
    int PlotWidth() const { return m_chart.right - m_x0; }
    int PlotHeight() const { return m_plotHeight; }
    int AxisLine() const { return m_chart.bottom - m_u30; }
    // Where the grid, the curves and the time labels are drawn: right of the value axis, above
    // the time axis. Nothing of them shows outside it.
    ChartRect Plot() const { return {m_x0, m_chart.top, m_chart.right, AxisLine()}; }
    const ChartRect& Legend() const { return m_legend; }
    int GridSpacing() const { return m_spacing; }
    int PanRemainder() const { return m_remainder; }

    // The row of a value, counted from the plot's top edge. Everything else is in page
    // coordinates.
    int ValueRow(float v) const;
    std::vector<int> GridRows() const;
    std::vector<int> GridColumns() const;
    std::vector<ReferenceMark> ReferenceLines() const;
    // Every plot column up to the file's end read, one page point per column that has a value.
    std::vector<ChartPoint> CurvePoints(int ch) const;
    // Printer pixels a drawn curve may leave its points by: under half the narrowest pen (5).
    static constexpr int kLineTolerance = 2;
    // The curve as it is drawn: its points less those within kLineTolerance of the line the
    // others draw. A page holds a few hundred points a curve of slow values instead of one a
    // column, which a print preview keeps for every page it shows.
    std::vector<ChartPoint> CurveLine(int ch) const {
        return Thinned(CurvePoints(ch), kLineTolerance);
    }
    // The points of a polyline without those that lie within `tolerance` of the polyline
    // through the points kept; the first and the last stay.
    static std::vector<ChartPoint> Thinned(const std::vector<ChartPoint>& points, int tolerance);
    // The width of the frame's and the axis lines' pen.
    static constexpr int kFramePen = 5;
    // The ticks of the grid rows beside the plot, from its top edge down to the axis line (each
    // within half a label's height). A label is centred on its row, or moved just far enough to
    // lie between the frame's top line and the axis line, clear of both. Rows are labelled by
    // their value at an interval that gives each label its height, as on the screen; the top and
    // the bottom label stay, one that would overlap the label above it or lie outside the range
    // goes.
    // textHeight: the measured height of a label's line, when it is more than the label's
    // rectangle. textWidth: a text's width as the page prints it, in printer pixels; when given,
    // every label reads "%.2E" once a "%.2f" one is wider than ValueLabelRoom.
    std::vector<PrintValueTick> ValueTicks(int textHeight = 0,
                                           const TextWidth& textWidth = nullptr) const;
    // The least count of rows from one label to the next.
    int ValueLabelInterval(int textHeight = 0) const;
    // The width a centred label has right of the frame's left line.
    int ValueLabelRoom() const;
    // Time labels within the window, at page x; none for a segmented file.
    std::vector<TimeLabelMark> TimeLabels() const;
    // Each tick labelled with its own time, also past the file's end.
    std::vector<PrintTimeTick> TimeTicks() const;
    int AxisFontHeight() const { return m_u40 / 2; }
    int CaptionFontHeight() const;
    ChartRect CaptionRect() const;

    // Header and legend: the header area, its row height, the four header cells of width
    // (right - left) / 4 and the legend cells of the shown channels, eight a row.
    const ChartRect& Header() const { return m_header; }
    int RowHeight() const { return m_rowHeight; }
    ChartRect HeaderCell(int i) const;
    std::vector<PrintLegendCell> LegendCells() const;
    std::vector<int> ShownChannels() const;

  private:
    // The height a value label takes: its rectangle, or its measured line when that is more.
    int LabelExtent(int textHeight) const;
    static void KeepLabelsApart(std::vector<PrintValueTick>& ticks);

    const CCurveModel& m_chart0;
    const CChartSource* m_file;
    ChartRect m_area;
    int m_u40;
    int m_u30;
    int m_u20;
    int m_rows;
    ChartRect m_chart;
    ChartRect m_legend;
    ChartRect m_header;
    int m_x0;
    int m_plotHeight;
    int m_spacing = 0;
    int m_remainder = 0;
    int m_rowHeight = 0;
};
