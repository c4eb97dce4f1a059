/*
 * Turns a chart source, a time window and calculation parameters into pixel positions and texts
 * for a chart with one time axis and two vertical axes. Changing the file, window, channel or
 * calculation parameters drops the cached run, and the next call that needs it builds a new one.
 * Both curves walk the plot column by column, convert each column to a time with PixelToTime and
 * look that time up in the run. The cursor is kept as a time, so it can be placed again after the
 * window or plot width changes.
 */
#include "charts/CProcessModel.h"

#include <algorithm>
#include <cmath>

#include "charts/CChartScale.h"
#include "charts/ValueText.h"
#include "platform/Numeric.h"
#include "platform/TimeFormats.h"

namespace {

constexpr int kLabels = 10;  // ticks and labels on each axis; the top carries no number

// The filled tip of an arrow from (x1, y1) to (x2, y2).
std::array<ChartPoint, 3> ArrowTip(int x1, int y1, int x2, int y2, int length, int half) {
    // The angle points from the tip back along the shaft, so the two base corners lie `length`
    // behind the tip and `half` to either side of it.
    const double a = std::atan2(y1 - y2, x1 - x2);
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {ChartPoint{x2, y2},
            ChartPoint{x2 + static_cast<int>(length * c - half * s),
                       y2 + static_cast<int>(half * c + length * s)},
            ChartPoint{x2 + static_cast<int>(length * c + half * s),
                       y2 + static_cast<int>(length * s - half * c)}};
}

ProcessAxes::Arrow MakeArrow(int x1, int y1, int x2, int y2, const ProcessGeometry& g) {
    return {{{x1, y1}, {x2, y2}}, ArrowTip(x1, y1, x2, y2, g.head, g.half)};
}

// Beside an axis there is room for about eleven characters of a number: an axis with a longer
// one, as near the float limits, is labelled with exponents.
constexpr size_t kFixedChars = 11;

// The labels of an axis from low to high: "%.2f" of low + i (high - low) / 10, or "%.2E" of
// every one when one is too long; the row whose value is zero reads 0. In double precision: the
// span of two floats near the limits overflows a float.
std::array<std::string, kLabels> AxisNumbers(float low, float high) {
    std::array<double, kLabels> values{};
    std::array<std::string, kLabels> texts;
    const double span = static_cast<double>(high) - low;
    bool fits = true;
    for (int i = 0; i < kLabels; ++i) {
        values[i] = CChartScale::AxisRowValue(low + i * span / kLabels, low, high, kLabels);
        texts[i] = FormatChartValue("%.2f", values[i]);
        fits = fits && texts[i].size() <= kFixedChars;
    }
    // One long label switches the whole axis, so its rows never mix notations: 12345678.90 has 11
    // characters and still fits, 123456789.00 has 12 and does not.
    for (int i = 0; i < kLabels && !fits; ++i)
        texts[i] = FormatChartValue("%.2E", values[i]);
    return texts;
}

// The row `fraction` of the plot height above the time axis. The product is taken in double
// precision, so no range of floats overflows it, and the row stays within the reach beyond the
// plot that the trend curves keep.
int RowAt(const ProcessGeometry& g, double fraction) {
    const int above = SaturatingCast<int>(fraction * g.hp);
    // Rows grow downwards, hence the subtraction: with y0 = 500 and hp = 400 a fraction of 0.25
    // gives row 400.
    return g.y0 - std::clamp(above, -CChartScale::kRowReach, g.hp + CChartScale::kRowReach);
}

}  // namespace

void CProcessModel::SetFile(const CChartSource* file) {
    // A null file is ignored and the previous one stays in use. Only the pointer is stored, so the
    // source must live as long as the model reads from it.
    if (!file)
        return;
    m_file = file;
    m_interval = file->GetInterval();
    Changed();
}

void CProcessModel::SetTimeRange(int64_t start, int64_t end) {
    m_start = start;
    m_end = end;
    Changed();
}

void CProcessModel::SetChannel(int channel) {
    m_params.channel = channel;
    Changed();
}

void CProcessModel::SetParams(float td, float z, float trip) {
    m_params.td = td;
    m_params.z = z;
    m_params.trip = trip;
    Changed();
}

// Unlike the other setters this keeps the cached run: Axes and FCurve read the two limits afresh
// at each call.
void CProcessModel::SetFRange(float low, float high) {
    m_params.low = low;
    m_params.high = high;
}

// Destroys the cached run, so a reference obtained earlier from Run() must not be used after any
// setter that calls this.
void CProcessModel::Changed() {
    m_run.reset();
}

// Built on first use and then shared by the curves and the readout. Without a file it is a default
// run, so Readout can query it without testing for a file first.
const CSterRun& CProcessModel::Run() const {
    if (!m_run) {
        if (m_file)
            m_run.emplace(*m_file, m_params, m_start, m_end);
        else
            m_run.emplace();
    }
    return *m_run;
}

// The margins are fixed pixels: a frame from (0, 0) to (800, 400) gives x0 = 100, y0 = 352, wp =
// 690, hp = 332 and xT = 50.
ProcessGeometry CProcessModel::ScreenGeometry(const ChartRect& frame) {
    ProcessGeometry g;
    g.area = frame;
    g.x0 = frame.left + 100;
    g.y0 = frame.bottom - 48;
    g.wp = frame.right - 10 - g.x0;
    g.plotTop = frame.top + 20;
    g.hp = g.y0 - g.plotTop;
    g.xT = g.x0 - 50;
    return g;
}

// Most margins scale with the page width, so the layout keeps its proportions across printer
// resolutions: a width of 2000 gives x0 at 200, xT at 100, a tick of 13 and a font height of 20.
ProcessGeometry CProcessModel::PrintGeometry(const ChartRect& page) {
    ProcessGeometry g;
    const int w = page.Width();
    g.print = true;
    g.area = page;
    g.x0 = page.left + w / 10;
    g.y0 = page.bottom - w / 30;
    g.plotTop = page.top + w / 40;
    g.wp = page.right - 10 - g.x0;
    g.hp = g.y0 - g.plotTop;
    g.xT = g.x0 - w / 20;
    g.tick = (w / 10) / 15;
    g.head = 50;
    g.half = 25;
    g.fontHeight = w / 100;
    g.penScale = 5;
    return g;
}

// Times step by whole intervals from the window start. For a window of 1000 to 1599, wp = 600 and
// an interval of 10, column 57 gives 1000 + 10 * (57 / 10) = 1050. The last column is taken as the
// full span, which gives 1600 and is cut to 1599, so the window's end can be reached.
int64_t CProcessModel::PixelToTime(int x, int wp) const {
    if (wp <= 0)
        return m_start;
    const double span = static_cast<double>(m_end - m_start + 1);
    const double f = x == wp - 1 ? 1.0 : static_cast<double>(x) / wp;
    // An interval of 0 would divide by zero below.
    const int64_t step = std::max(m_interval, 1);
    int64_t t = m_start + step * (SaturatingCast<int64_t>(span * f) / step);
    if (t < 0)
        t = 0;
    return std::min(t, m_end);
}

int CProcessModel::TimeToPixel(int64_t t, int wp) const {
    // Also keeps the divisor above zero and the bounds of the clamp in order.
    if (m_end <= m_start || wp <= 0)
        return 0;
    t = std::clamp(t, m_start, m_end);
    // The quotient keeps its fraction for the rounding: a click lands on its own column.
    const double scaled =
        static_cast<double>(t - m_start) * wp / static_cast<double>(m_end - m_start);
    const int x = SaturatingCast<int>(static_cast<float>(scaled) + 0.5);
    // The window's end scales to wp, one past the last column, and is pulled back to wp - 1.
    return std::clamp(x, 0, wp - 1);
}

ProcessAxes CProcessModel::Axes(const ProcessGeometry& g) const {
    ProcessAxes a;
    if (!g.Drawable())
        return a;
    const int right = g.area.right - 10;
    const int top = g.plotTop;
    a.arrows = {MakeArrow(g.x0, g.y0, right, g.y0, g), MakeArrow(g.x0, g.y0, g.x0, top, g),
                MakeArrow(g.xT, g.y0, g.xT, top, g)};

    // Time positions: steps of Wp / 10 on screen, of (int)(Wp / 10) in print.
    std::array<int, kLabels> k{};
    // The plot column whose time the label prints, while k places the tick and the label. On
    // screen k adds up truncated steps and column does not, so they can differ: with wp = 695,
    // k[2] is 138 and column[2] is 139.
    std::array<int, kLabels> column{};
    const double step = g.wp / 10.0;
    for (int i = 0; i < kLabels; ++i) {
        if (g.print) {
            k[i] = i * (g.wp / 10);
            column[i] = i * g.wp / 10;
        } else {
            k[i] = i == 0 ? 0 : SaturatingCast<int>(k[i - 1] + step);
            column[i] = SaturatingCast<int>(i * step);
        }
    }
    // Whole pixels per row: hp = 332 gives 33, so the tenth row lies 330 above the axis.
    const int hs = g.hp / 10;
    for (int i = 0; i < kLabels; ++i)
        a.ticks.push_back({{g.x0 + k[i], g.y0}, {g.x0 + k[i], g.y0 + g.tick}});
    a.ticks.push_back({{g.xT, g.y0}, {g.xT, g.y0 + g.tick}});
    for (int i = 0; i < kLabels; ++i) {
        const int y = g.y0 - i * hs;
        a.ticks.push_back({{g.x0 - g.tick, y}, {g.x0, y}});
        a.ticks.push_back({{g.xT - g.tick, y}, {g.xT, y}});
    }
    for (int i = 1; i < kLabels; ++i)
        a.grid.push_back({{g.x0 + k[i], g.y0}, {g.x0 + k[i], g.y0 - g.hp}});
    for (int i = 1; i < kLabels; ++i)
        a.grid.push_back({{g.x0, g.y0 - i * hs}, {g.x0 + g.wp, g.y0 - i * hs}});

    const int w = g.area.Width();
    for (int i = 0; i < kLabels; ++i) {
        const int64_t t = PixelToTime(column[i], g.wp);
        const ChartRect r =
            g.print ? ChartRect{g.xT + k[i], g.y0 + g.tick, g.x0 + w / 20 + k[i], g.area.bottom}
                    : ChartRect{g.x0 + k[i] - 40, g.y0 + 8, g.x0 + k[i] + 40, g.area.bottom};
        a.texts.push_back(
            {r, FormatLocalTime(t, timefmt::kDate) + "\n" + FormatLocalTime(t, timefmt::kTimeOfDay),
             ProcessText::Centre});
    }
    const float low = m_file ? m_file->GetRangeLow(m_params.channel) : 0.0f;
    const float high = m_file ? m_file->GetRangeHigh(m_params.channel) : 0.0f;
    const int half = g.print ? w / 20 : 7;
    const std::array<std::string, kLabels> fLabels = AxisNumbers(m_params.low, m_params.high);
    const std::array<std::string, kLabels> valueLabels = AxisNumbers(low, high);
    for (int i = 0; i < kLabels; ++i) {
        const int y = g.y0 - i * hs;
        const ChartRect fr = g.print ? ChartRect{g.xT, y - half, g.x0 - g.tick, y + half}
                                     : ChartRect{g.x0 - 48, y - half, g.x0 - 2, y + half};
        const ChartRect tr = g.print ? ChartRect{g.xT - w / 20, y - half, g.xT - g.tick, y + half}
                                     : ChartRect{g.xT - 48, y - half, g.xT - 2, y + half};
        a.texts.push_back({fr, fLabels[i], ProcessText::Right, true});
        a.texts.push_back({tr, valueLabels[i], ProcessText::Right, true});
    }
    // The unit takes the top row, which has no number.
    const int top10 = g.y0 - 10 * hs;
    a.texts.push_back({g.print ? ChartRect{g.xT - w / 20, top10, g.xT - w / 100, top10 + w / 100}
                               : ChartRect{g.xT - 48, top10, g.xT - 20, top10 + 14},
                       "'C"});
    if (g.print) {
        a.redKey = {g.xT - g.tick, g.y0 - g.tick - g.hp, g.xT + g.tick, g.y0 - w / 300 - g.hp};
        a.greenKey = {g.x0 - g.tick, g.y0 - g.tick - g.hp, g.x0 + g.tick, g.y0 - w / 300 - g.hp};
    } else {
        a.redKey = {g.xT - 5, g.y0 - g.hp - 8, g.xT + 5, g.y0 - g.hp - 3};
        a.greenKey = {g.x0 - 5, g.y0 - g.hp - 8, g.x0 + 5, g.y0 - g.hp - 3};
    }
    return a;
}

// Yields at most one point per column, with 0 percent on the time axis and 100 at the plot top. A
// column without a readable record adds nothing, so the points on either side of a gap become
// neighbours in the list.
std::vector<ChartPoint> CProcessModel::TemperatureCurve(const ProcessGeometry& g) const {
    std::vector<ChartPoint> points;
    if (!m_file || !g.Drawable() || m_end <= m_start)
        return points;
    const std::vector<CSterRun::Record>& records = Run().Records();
    for (int x = 0; x <= g.wp; ++x) {
        const long k = Run().IndexAt(PixelToTime(x, g.wp));
        if (k < 0 || !records[static_cast<size_t>(k)].readable)
            continue;
        const float p = records[static_cast<size_t>(k)].percent;
        points.push_back({g.x0 + x, RowAt(g, p / 100.0)});
    }
    return points;
}

std::vector<ChartPoint> CProcessModel::FCurve(const ProcessGeometry& g) const {
    std::vector<ChartPoint> points;
    if (!m_file || !g.Drawable() || m_end <= m_start)
        return points;
    const float low = m_params.low;
    const float high = m_params.high;
    const double span = static_cast<double>(high) - low;
    for (int x = 0; x <= g.wp; ++x) {
        // Values above the range are drawn at its top. Those below it are not raised to `low`;
        // RowAt limits how far under the axis they go.
        const float f = std::min(Run().FAt(PixelToTime(x, g.wp)), high);
        // An empty range would divide by zero, so the curve then lies flat on the axis. Otherwise
        // a range of 0 to 20 puts 5 at a quarter of the height.
        points.push_back(
            {g.x0 + x, low == high ? g.y0 : RowAt(g, (f - static_cast<double>(low)) / span)});
    }
    return points;
}

bool CProcessModel::PressAt(int x, int y, const ProcessGeometry& g) {
    if (!g.Drawable() || !g.Plot().Contains(x, y))
        return false;
    // Keeps a press on the plot's right edge within the last column. Column, width and time are
    // stored together because CursorColumn compares all three; a press outside the plot leaves the
    // old cursor in place.
    m_cursorColumn = std::clamp(x, g.x0, g.x0 + g.wp - 1) - g.x0;
    m_cursorWidth = g.wp;
    m_cursorTime = PixelToTime(m_cursorColumn, g.wp);
    return true;
}

int CProcessModel::FirstColumnShowing(int64_t t, int wp) const {
    // PixelToTime rises with the column: the first column at or after t, by halving.
    int lo = 0;
    int hi = wp - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (PixelToTime(mid, wp) < t)
            lo = mid + 1;
        else
            hi = mid;
    }
    // When no column shows t exactly, the one before is used: with columns showing 0, 10 and 20, a
    // t of 15 finds 20 and steps back to 10.
    return PixelToTime(lo, wp) > t && lo > 0 ? lo - 1 : lo;
}

// Returns a chart x coordinate, with x0 already added. A cursor time of 0 counts as no cursor, and
// one outside the window has no column.
std::optional<int> CProcessModel::CursorColumn(const ProcessGeometry& g) const {
    if (!m_file || !g.Drawable() || m_cursorTime == 0 || m_cursorTime < m_start ||
        m_cursorTime > m_end)
        return std::nullopt;
    // Several columns can show the same time. The pressed one is kept while the width is unchanged
    // and it still shows the cursor time; otherwise the search picks a column.
    const bool pressed = g.wp == m_cursorWidth && PixelToTime(m_cursorColumn, g.wp) == m_cursorTime;
    return g.x0 + (pressed ? m_cursorColumn : FirstColumnShowing(m_cursorTime, g.wp));
}

ProcessReadout CProcessModel::Readout(int x, const ProcessGeometry& g) const {
    ProcessReadout r;
    // The box sits 10 pixels right of x and is pushed left to end within the plot. In a plot
    // narrower than the box the left limit wins.
    const int left = std::max(std::min(x + 10, g.x0 + g.wp - kBoxWidth), g.x0);
    const int top = g.y0 - g.hp;
    r.box = {left, top, left + kBoxWidth, top + kBoxHeight};
    r.time = FormatAxisTime(m_cursorTime, true);
    // The record is found by the cursor time; x only places the box. An unreadable record still
    // supplies f, but no value.
    const long k = Run().IndexAt(m_cursorTime);
    if (k >= 0) {
        const CSterRun::Record& record = Run().Records()[static_cast<size_t>(k)];
        if (record.readable)
            r.value = record.value;
        r.f = record.f;
    }
    return r;
}
