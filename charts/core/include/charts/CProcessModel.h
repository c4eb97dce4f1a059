#pragma once
// The arithmetic of the pasteurisation process chart: the plot geometry on screen and on a
// printed page, the mapping between plot columns and times, the axes, the temperature and F
// curves, the cursor and its read-out. The F of every record is kept for the window and the
// parameters, so cursor moves and later paints read no record again.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/CChartSource.h"
#include "charts/CCurveModel.h"
#include "charts/CSterRun.h"
#include "charts/ChartRect.h"
#include "charts/SterParams.h"

struct ProcessGeometry {
    bool print = false;
    ChartRect area;  // the frame rectangle on screen, the page when printing
    int x0 = 0;      // F axis and left end of the time axis
    int y0 = 0;      // time axis
    int plotTop = 0;
    int wp = 0;  // plot width
    int hp = 0;  // plot height
    int xT = 0;  // temperature axis
    int tick = 5;
    int head = 10;  // arrow head length and half width
    int half = 5;
    int fontHeight = 14;
    int penScale = 1;

    ChartRect Plot() const { return {x0, y0 - hp, x0 + wp, y0}; }
    bool Drawable() const { return wp > 0 && hp > 0; }
};

struct ProcessLine {
    ChartPoint from;
    ChartPoint to;
};

struct ProcessText {
    enum Align { Centre, Right };
    ChartRect rect;
    std::string text;
    Align align = Right;
    bool number = false;  // an axis number: the numbers share a face small enough for each rect
};

struct ProcessAxes {
    struct Arrow {
        ProcessLine line;
        std::array<ChartPoint, 3> tip;
    };
    std::vector<Arrow> arrows;       // time, F, temperature
    std::vector<ProcessLine> ticks;  // solid
    std::vector<ProcessLine> grid;   // dotted
    std::vector<ProcessText> texts;  // time, F and temperature labels, then the unit
    ChartRect redKey;                // temperature
    ChartRect greenKey;              // F
};

struct ProcessReadout {
    ChartRect box;
    std::string time;
    std::optional<float> value;  // the temperature at the cursor, when it can be read
    float f = 0.0f;
};

class CProcessModel {
  public:
    static constexpr int kBoxWidth = 160;
    static constexpr int kBoxHeight = 54;

    void SetFile(const CChartSource* file);
    void SetTimeRange(int64_t start, int64_t end);
    void SetChannel(int channel);
    void SetParams(float td, float z, float trip);
    void SetFRange(float low, float high);
    const CChartSource* File() const { return m_file; }
    int Channel() const { return m_params.channel; }
    const SterParams& Params() const { return m_params; }
    int64_t Start() const { return m_start; }
    int64_t End() const { return m_end; }

    static ProcessGeometry ScreenGeometry(const ChartRect& frame);
    static ProcessGeometry PrintGeometry(const ChartRect& page);

    int64_t PixelToTime(int x, int wp) const;
    int TimeToPixel(int64_t t, int wp) const;

    ProcessAxes Axes(const ProcessGeometry& g) const;
    // The temperature curve: one point per readable column, x = x0 ... x0 + Wp.
    std::vector<ChartPoint> TemperatureCurve(const ProcessGeometry& g) const;
    // The F curve: one point per column, F capped at the top of its range.
    std::vector<ChartPoint> FCurve(const ProcessGeometry& g) const;

    // A press inside the plot puts the cursor at its column; false outside the plot.
    bool PressAt(int x, int y, const ProcessGeometry& g);
    int64_t CursorTime() const { return m_cursorTime; }
    // The window column of the cursor; none without a file or a cursor inside the window. The
    // pressed column while the plot keeps its width and the column shows the cursor's record;
    // otherwise the first column that shows it (PixelToTime is the one mapping of the two).
    std::optional<int> CursorColumn(const ProcessGeometry& g) const;
    // The read-out of the cursor at window column x; the box stays inside the plot.
    ProcessReadout Readout(int x, const ProcessGeometry& g) const;

    const CSterRun& Run() const;

  private:
    void Changed();
    // The first plot column that shows the record at t, or the last one before it when no
    // column shows that record.
    int FirstColumnShowing(int64_t t, int wp) const;

    const CChartSource* m_file = nullptr;
    int m_interval = 0;
    int64_t m_start = 0;
    int64_t m_end = 0;
    SterParams m_params;
    int64_t m_cursorTime = 0;
    int m_cursorColumn = 0;  // the pressed plot column
    int m_cursorWidth = 0;   // the plot width it was pressed in
    mutable std::optional<CSterRun> m_run;
};
