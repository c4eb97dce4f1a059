#include "charts/CCurveModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "charts/ValueText.h"
#include "platform/Numeric.h"

namespace {

int64_t LocalMidnight(int year, int month, int day) {
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

constexpr int kReadoutLine = 18;

}  // namespace

CCurveModel::CCurveModel()
    : m_fullStart(LocalMidnight(1998, 3, 24)), m_fullEnd(LocalMidnight(1998, 4, 15)) {}

void CCurveModel::SetFile(CChartSource* file) {
    m_file = file;
    m_channelCount = file ? file->GetChannelCount() : 0;
    m_interval = file ? file->GetInterval() : 1;
}

void CCurveModel::ApplyFileDisplay() {
    if (!m_file)
        return;
    ChartDisplay d = m_file->GetDisplay();
    SetFullRange(m_file->GetStartTime(), m_file->GetEndTime());
    SetDateLabels(d.xMode);
    SetTimeDivisions(d.xGrids);
    SetYRange(d.yLow, d.yHigh);
    SetValueMode(d.yMode);
    SetYGrids(d.yGrids);
    SetGridVisible(d.gridShown);
}

void CCurveModel::SetFullRange(int64_t start, int64_t end) {
    if (end < start)
        return;
    m_fullStart = start;
    m_fullEnd = end;
}

void CCurveModel::SetYRange(float min, float max) {
    m_yMin = min;
    m_yMax = max;
    m_topGridValue = max;
}

void CCurveModel::SetYGrids(int n) {
    m_yGridCount = n;
    m_panRemainder = 0;
    int fileGrids = m_file ? m_file->GetDisplay().yGrids : n;
    // A file without value divisions keeps the whole range as one step.
    m_gridFraction = fileGrids > 0 ? 1.0f / static_cast<float>(fileGrids) : 1.0f;
}

void CCurveModel::SetTimeRange(int64_t start, int64_t end) {
    m_windowStart = start;
    m_windowEnd = end;
}

void CCurveModel::GetTimeRange(int64_t* start, int64_t* end) const {
    if (start)
        *start = m_windowStart;
    if (end)
        *end = m_windowEnd;
}

int64_t CCurveModel::GetCursorTime() const {
    return m_cursorTime >= m_fullStart ? m_cursorTime : 0;
}

void CCurveModel::GetCursorRange(int64_t* start, int64_t* end) const {
    if (start)
        *start = m_selectionStart;
    if (end)
        *end = m_selectionEnd;
}

void CCurveModel::SelectAll() {
    m_selectionStart = m_windowStart;
    m_selectionEnd = m_windowEnd;
}

float CCurveModel::Fraction(int64_t t) const {
    int64_t span = m_fullEnd - m_fullStart;
    if (span <= 0)
        return 0.0f;
    return static_cast<float>(t - m_fullStart) / static_cast<float>(span);
}

void CCurveModel::SetWindowStart(int64_t t) {
    if (t == 0)
        t = m_cursorTime;
    float p = Fraction(t);
    // A start beyond the window's end takes the end along: the window never turns over.
    m_width = std::max((m_position + m_width) - p, 0.0f);
    m_position = p;
    ComputeTimeWindow();
}

void CCurveModel::SetWindowEnd(int64_t t) {
    if (t == 0)
        t = m_cursorTime;
    float e = Fraction(t);
    m_width = m_width - ((m_position + m_width) - e);
    // An end before the window's start takes the start along: the window never turns over.
    if (m_width < 0.0f) {
        m_position = e;
        m_width = 0.0f;
    }
    ComputeTimeWindow();
}

void CCurveModel::ZoomToSelection(int64_t a, int64_t b) {
    if (a == 0 || b == 0) {
        a = m_selectionStart;
        b = m_selectionEnd;
        m_selectionStart = 0;
        m_selectionEnd = 0;
    }
    SetWindowStart(a);
    SetWindowEnd(b);
}

void CCurveModel::GoToTime(int64_t t) {
    int64_t start = m_file ? m_file->GetStartTime() : m_fullStart;
    int64_t end = m_file ? m_file->GetEndTime() : m_fullEnd;
    int32_t length = static_cast<int32_t>(m_windowEnd - m_windowStart);
    int32_t half = length / 2;
    m_cursorTime = t;
    m_mode = 0;
    int64_t s = t - half;
    int64_t e = t + length - half;
    if (s < start) {
        s = start;
        e = start + length;
    }
    if (e > end) {
        e = end;
        s = end - length;
    }
    s = std::max(s, start);
    e = std::min(e, end);
    SetWindowStart(s);
    SetWindowEnd(e);
}

ChartRect CCurveModel::PlaceInParent(int parentWidth, int parentHeight, int x, int y,
                                     int stripShown) {
    int width = parentWidth - x - (stripShown ? kStripWidth + 2 : 2);
    return {x, y, x + std::max(width, 0), y + std::max(parentHeight - y - 2, 0)};
}

void CCurveModel::Layout(int clientWidth, int clientHeight) {
    m_client = {0, 0, clientWidth, clientHeight};
    const ChartRect& c = m_client;
    m_plot = ChartRect{c.left + kLeftMargin, c.top + kTopMargin, c.right, c.bottom - kBottomMargin}
                 .Deflated(1);
    m_valueStrip = ChartRect{c.left, kTopMargin, kLeftMargin, c.bottom - kBottomMargin}.Deflated(1);
    m_timeStrip =
        ChartRect{c.left + kLeftMargin, c.bottom - kBottomMargin - 1, c.right, c.bottom}.Deflated(
            1);
    m_markerStrip = ChartRect{m_valueStrip.right, c.top, c.right, m_plot.top}.Deflated(1);
    m_readoutBox = {};
    m_plotWidth = m_timeStrip.Width();
    ComputeTimeWindow();
    ComputeValueScale();
}

void CCurveModel::ComputeTimeWindow() {
    const int i = Step();
    const float span = static_cast<float>(static_cast<int32_t>(m_fullEnd - m_fullStart + 1));
    if (m_position + m_width < 1.0f) {
        m_windowStart = m_fullStart + static_cast<int64_t>(i) * (Trunc(span * m_position) / i);
        m_windowEnd =
            m_fullStart + static_cast<int64_t>(i) * (Trunc(span * (m_position + m_width)) / i);
    } else {
        m_windowEnd = m_fullEnd;
        m_windowStart = m_fullEnd - static_cast<int64_t>(i) * (Trunc(span * m_width) / i);
    }
    m_windowStart = std::max(m_windowStart, m_fullStart);
    m_windowEnd = std::min(m_windowEnd, m_fullEnd);
}

int64_t CCurveModel::PixelToTime(int x, int width) const {
    int64_t result = m_windowStart;
    if (static_cast<double>(m_position) + static_cast<double>(m_width) >= 0.9999 && x == width - 1)
        x = width;
    if (width > 0) {
        double span = static_cast<double>(m_windowEnd - m_windowStart + 1);
        int64_t cols = SaturatingCast<int64_t>(span * x / width);
        result = m_windowStart + Step() * (cols / Step());
        if (result < 0)
            result = 0;
    }
    return std::min(result, m_fullEnd);
}

int CCurveModel::TimeToPixel(int64_t t, int width) const {
    t = std::clamp(t, m_fullStart, std::max(m_fullStart, m_fullEnd));
    int64_t length = m_windowEnd - m_windowStart;
    if (length == 0 || width <= 0)
        return 0;
    float f = static_cast<float>(static_cast<double>(t - m_windowStart) * width /
                                 static_cast<double>(length));
    return std::clamp(Trunc(f + 0.5f), 0, width - 1);
}

float CCurveModel::ValueStep() const {
    if (m_yGridCount <= 0)
        return 0.0f;
    return (m_yMax - m_yMin) / static_cast<float>(m_yGridCount);
}

void CCurveModel::ComputeValueScale() {
    m_plotHeight = m_valueStrip.Height();
    const int h = m_plotHeight;
    m_gridSpacing = Trunc(m_gridFraction * static_cast<float>(h) + 0.5f);
    float perPixel = m_gridSpacing > 0 ? ValueStep() / static_cast<float>(m_gridSpacing) : 0.0f;
    float rem = static_cast<float>(std::abs(m_panRemainder));
    m_valueTop = m_topGridValue - rem * perPixel;
    m_valueBottom = m_topGridValue - (static_cast<float>(h) + rem) * perPixel;
}

int CCurveModel::ValueToRow(float v) const {
    float h = static_cast<float>(m_plotHeight);
    float range = m_valueTop - m_valueBottom;
    // No scale (equal Y limits, no divisions, no height): every value on the bottom edge.
    if (range == 0.0f || !std::isfinite(range))
        return m_plotHeight;
    return Trunc(h - h * (v - m_valueBottom) / range);
}

std::vector<ValueTick> CCurveModel::ValueAxisTicks() const {
    std::vector<ValueTick> ticks;
    if (!m_file || m_gridSpacing <= 0)
        return ticks;
    const int w = m_valueStrip.Width();
    const float s = ValueStep();
    int k = 1;
    while (k * m_gridSpacing < 12)
        ++k;
    for (int i = -1;; ++i) {
        int y = m_panRemainder + i * m_gridSpacing;
        if (y - m_plotHeight > 2 * m_gridSpacing)
            break;
        ValueTick t;
        t.y = y;
        t.value = m_topGridValue - static_cast<float>(i) * s;
        // Without a value step (equal limits, no divisions) there is no scale to label.
        t.labelled = s != 0.0f && Trunc((t.value - m_yMin) / s) % k == 0;
        if (t.labelled) {
            t.textRect = {0, y - 10, w - 6, y + 10};
            t.text = FormatChartValue("%.2f", t.value);
        }
        ticks.push_back(t);
    }
    return ticks;
}

std::vector<TimeTick> CCurveModel::TimeAxisTicks() const {
    std::vector<TimeTick> ticks;
    if (!m_file || m_timeDivisions <= 0)
        return ticks;
    const float p = static_cast<float>(m_plotWidth) / static_cast<float>(m_timeDivisions);
    const float labelWidth = m_dateLabels ? 100.0f : 50.0f;
    int last = 0;
    for (int i = 1; i <= m_timeDivisions; ++i) {
        TimeTick t;
        t.x = Trunc(static_cast<float>(i) * p);
        if (static_cast<float>(i - last) * p > labelWidth) {
            t.labelled = true;
            t.textRect = {t.x - 100, 4, t.x + 100, m_timeStrip.Height()};
            t.text = FormatAxisTime(PixelToTime(t.x, m_plotWidth), m_dateLabels != 0);
            last = i;
        }
        ticks.push_back(t);
    }
    return ticks;
}

std::vector<int> CCurveModel::HorizontalGridRows() const {
    std::vector<int> rows;
    if (m_gridSpacing <= 0)
        return rows;
    for (int i = -1;; ++i) {
        int y = m_panRemainder + i * m_gridSpacing;
        if (y - m_plotHeight > 2 * m_gridSpacing)
            break;
        rows.push_back(y);
    }
    return rows;
}

std::vector<int> CCurveModel::VerticalGridColumns() const {
    std::vector<int> cols;
    if (m_timeDivisions <= 0)
        return cols;
    const float w = static_cast<float>(m_plotWidth);
    for (int i = 1; i <= m_timeDivisions; ++i)
        cols.push_back(Trunc(static_cast<float>(i) * w / static_cast<float>(m_timeDivisions)));
    return cols;
}

bool CCurveModel::ChannelShown(int ch) const {
    return m_file->GetChannelState(ch) == 1;
}

std::optional<int> CCurveModel::ChannelRow(int ch, int64_t t) const {
    float value = 0.0f;
    float percent = 0.0f;
    if (!m_file->GetValue(ch, t, &value, &percent))
        return std::nullopt;
    return ValueToRow(m_valueMode == 1 ? value : percent);
}

std::vector<int64_t> CCurveModel::ColumnTimes() const {
    std::vector<int64_t> times;
    times.reserve(static_cast<size_t>(std::max(m_plotWidth, 0)) + 1);
    for (int x = 0; x <= m_plotWidth; ++x)
        times.push_back(PixelToTime(x, m_plotWidth));
    return times;
}

std::vector<ChartPoint> CCurveModel::CurvePoints(int ch,
                                                 const std::vector<int64_t>& columnTimes) const {
    std::vector<ChartPoint> points;
    if (!m_file)
        return points;
    points.reserve(columnTimes.size());
    for (size_t x = 0; x < columnTimes.size(); ++x) {
        const int64_t t = columnTimes[x];
        // A column that shows the same record as the one before reads nothing.
        if (x > 0 && t == columnTimes[x - 1])
            continue;
        if (auto y = ChannelRow(ch, t))
            points.push_back({static_cast<int>(x), *y});
    }
    return points;
}

std::vector<TimeLabelMark> CCurveModel::TimeLabels() const {
    std::vector<TimeLabelMark> marks;
    if (!m_file)
        return marks;
    const int h = m_plotHeight;
    const char* timeFormat = m_file->GetDisplay().xMode != 0 ? "%H:%M:%S" : "%Y-%m-%d %H:%M:%S";
    for (int k = 0; k < m_file->GetLabelCount(); ++k) {
        ChartLabel label = m_file->GetLabel(k);
        if (!InWindow(label.time))
            continue;
        TimeLabelMark mark;
        mark.x = TimeToPixel(label.time, m_plotWidth);
        for (int ch = 0; ch < m_channelCount; ++ch) {
            float value = 0.0f;
            float percent = 0.0f;
            if (!ChannelShown(ch) || !m_file->GetValue(ch, label.time, &value, &percent))
                continue;
            int y = ValueToRow(m_valueMode == 1 ? value : percent);
            ChartPoint at{mark.x + 2, y + 2 > h - 20 ? y - 18 : y + 2};
            mark.values.push_back(
                {at, FormatChartValue(m_file->GetValueFormat(ch), value), m_file->GetUnitText(ch)});
        }
        if (!mark.values.empty()) {
            mark.text = label.text;
            mark.timeText = FormatLocalTime(label.time, timeFormat);
        }
        marks.push_back(mark);
    }
    return marks;
}

std::vector<ReferenceMark> CCurveModel::ReferenceLines() const {
    std::vector<ReferenceMark> marks;
    if (!m_file)
        return marks;
    ChartDisplay d = m_file->GetDisplay();
    float low = m_file->GetRangeLow(0);
    float high = m_file->GetRangeHigh(0);
    for (const ChartReferenceLine& line : d.lines) {
        if (!line.on)
            continue;
        float percent = high != low ? (line.value - low) / (high - low) * 100.0f : 0.0f;
        ReferenceMark mark;
        mark.y = ValueToRow(m_valueMode == 1 ? line.value : percent);
        mark.textOrigin = {2, mark.y + 2 > m_plotHeight - 20 ? mark.y - 18 : mark.y + 2};
        mark.text = line.caption + FormatChartValue("%.2f", line.value);
        marks.push_back(mark);
    }
    return marks;
}

bool CCurveModel::CursorDrawable() const {
    return m_file && m_cursorTime >= m_fullStart && m_cursorTime <= m_fullEnd;
}

std::optional<int> CCurveModel::CursorLine() {
    if (!CursorDrawable())
        return std::nullopt;
    m_cursorX = m_plot.left + TimeToPixel(m_cursorTime, m_plotWidth);
    if (!InWindow(m_cursorTime))
        return std::nullopt;
    return m_cursorX;
}

ReadoutLayout CCurveModel::Readout(int x) {
    ReadoutLayout r;
    r.deviceName = m_file->GetDeviceName();
    size_t widest = r.deviceName.size() + 6;
    int shown = 0;
    for (int ch = 0; ch < m_channelCount; ++ch) {
        widest = std::max(widest, m_file->GetChannelName(ch).size() + 6);
        shown += ChannelShown(ch) ? 1 : 0;
    }
    int width = std::max(160, 11 * static_cast<int>(widest) + 40);
    r.lines = std::min(m_plotHeight / kReadoutLine, shown + 2);
    int left = x > m_plot.left + m_plot.Width() / 2 ? m_plot.left : m_plot.right - width;
    r.box = {left, m_plot.top, left + width, m_plot.top + kReadoutLine * r.lines};
    m_readoutBox = r.box;
    r.timeText = FormatAxisTime(m_cursorTime, true);
    for (int ch = 0; ch < m_channelCount && static_cast<int>(r.rows.size()) < r.lines - 2; ++ch) {
        float value = 0.0f;
        if (!ChannelShown(ch) || !m_file->GetValue(ch, m_cursorTime, &value, nullptr))
            continue;
        ReadoutRow row;
        row.channel = ch;
        int top = r.box.top + 2 * kReadoutLine + kReadoutLine * static_cast<int>(r.rows.size());
        row.rect = {r.box.left + 10, top, r.box.right - 10, top + kReadoutLine};
        row.number = FillNumbers(ch + 1 < 10 ? "0%d " : "%d ", {ch + 1});
        row.name = m_file->GetChannelName(ch);
        row.value = FormatChartValue(m_file->GetValueFormat(ch), value);
        row.unit = m_file->GetUnitText(ch);
        float lo = m_file->GetAlarmLow(ch);
        float hi = m_file->GetAlarmHigh(ch);
        row.alarm = hi > lo && (value < lo || value > hi);
        r.rows.push_back(row);
    }
    return r;
}

SelectionBand CCurveModel::Selection() {
    SelectionBand s;
    if (!m_file || m_selectionStart < m_fullStart || m_selectionEnd > m_fullEnd ||
        m_selectionStart == m_selectionEnd)
        return s;
    s.copyPlot = true;
    bool before = m_selectionStart < m_windowStart && m_selectionEnd < m_windowStart;
    bool after = m_selectionStart > m_windowEnd && m_selectionEnd > m_windowEnd;
    if (before || after)
        return s;
    int x1 = TimeToPixel(m_selectionStart, m_plotWidth);
    int x2 = TimeToPixel(m_selectionEnd, m_plotWidth);
    m_selAnchor = x1;
    m_selEnd = x2;
    ChartRect band =
        ChartRect{m_plot.left + x1, m_plot.top, m_plot.left + x2, m_plot.bottom}.Normalized();
    band.right += 1;
    band = band.Deflated(-1);
    if (band.left <= m_plot.left)
        band.left = m_plot.left - 1;
    if (band.right > m_plot.right)
        band.right = m_plot.right;
    if (band.right < m_plot.left)
        return s;
    s.band = band;
    if (InWindow(m_selectionStart))
        s.markers.push_back(x1);
    if (InWindow(m_selectionEnd))
        s.markers.push_back(x2 + 1);
    return s;
}

std::optional<std::pair<int, int>> CCurveModel::CopyColumns() {
    if (m_selectionStart < m_windowStart || m_selectionEnd > m_windowEnd)
        return std::nullopt;
    int x1 = TimeToPixel(m_selectionStart, m_plotWidth);
    int x2 = TimeToPixel(m_selectionEnd, m_plotWidth);
    m_selAnchor = x1;
    m_selEnd = x2;
    int left = std::max(std::min(x1, x2), 0);
    int right = std::min(std::max(x1, x2) + 1, m_plotWidth);
    if (right <= left)
        return std::nullopt;
    return std::make_pair(left, right);
}

void CCurveModel::BeginPan(int x, int y) {
    m_panDrag = 1;
    m_dragX = x;
    m_dragY = y;
}

void CCurveModel::BeginZoom(int x, int y) {
    m_zoomDrag = 1;
    m_dragX = x;
    m_dragY = y;
}

void CCurveModel::PanTo(int x, int y) {
    m_dragX = x;
    m_panRemainder += y - m_dragY;
    m_dragY = y;
    if (m_gridSpacing > 0) {
        while (m_panRemainder > 0 || std::abs(m_panRemainder) > m_gridSpacing) {
            int q = m_panRemainder > 0 ? 1 : -1;
            m_panRemainder -= q * m_gridSpacing;
            m_topGridValue += ValueStep() * static_cast<float>(q);
        }
    }
    ComputeValueScale();
}

bool CCurveModel::ZoomTo(int x, int y) {
    int dy = y - m_dragY;
    m_dragX = x;
    m_dragY = y;
    int s = m_gridSpacing - dy;
    if (s < 4 || s > 600 || m_plotHeight <= 0)
        return false;
    m_gridSpacing = s;
    m_gridFraction = static_cast<float>(s) / static_cast<float>(m_plotHeight);
    ComputeValueScale();
    return true;
}

void CCurveModel::PlaceCursor(int x, int y) {
    m_cursorX = std::clamp(x, m_plot.left, std::max(m_plot.left, m_plot.right - 1));
    m_cursorY = y;
    m_cursorTime = ClientToTime(m_cursorX);
}

bool CCurveModel::StepCursor(int dx) {
    if (m_mode != 0)
        return false;
    // The line snaps back to the column of its record, so a step goes on to the first column
    // that shows another record; otherwise the right key could never leave a wide record.
    const int64_t from = m_cursorTime;
    do {
        if (dx < 0 && m_cursorX > m_plot.left)
            --m_cursorX;
        else if (dx > 0 && m_cursorX < m_plot.right)
            ++m_cursorX;
        else
            break;
        m_cursorTime = ClientToTime(m_cursorX);
    } while (m_cursorTime == from);
    return true;
}

void CCurveModel::BeginSelection(int x) {
    m_selAnchor = std::max(x, m_plot.left);
    m_selectionStart = ClientToTime(m_selAnchor);
}

void CCurveModel::DragSelection(int x) {
    m_selEnd = std::max(std::min(x, m_plot.right), m_plot.left);
    m_selectionEnd = ClientToTime(m_selEnd);
}

void CCurveModel::EndSelection(int x, int y) {
    if (InPlot(x, y)) {
        m_selEnd = std::min(x, m_plot.right);
        m_selectionEnd = ClientToTime(m_selEnd);
    }
}

void CCurveModel::OrderSelection() {
    if (m_selectionEnd < m_selectionStart)
        std::swap(m_selectionStart, m_selectionEnd);
}

void CCurveModel::SwitchMode(int x, int y) {
    if (m_mode == 0) {
        m_mode = 1;
        m_selectionStart = 0;
        m_selectionEnd = 0;
    } else {
        m_mode = 0;
        PlaceCursor(x, y);
    }
}
