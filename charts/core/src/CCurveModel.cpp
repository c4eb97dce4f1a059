#include "charts/CCurveModel.h"

#include <algorithm>
#include <cmath>

#include "charts/ValueText.h"
#include "platform/Numeric.h"
#include "platform/TimeFormats.h"

namespace {

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

int Round(double v) {
    return SaturatingCast<int>(std::round(v));
}

constexpr int kReadoutLine = 18;

// Two labelled rows stand at least this many pixels apart.
constexpr int kLabelDistance = 12;
// The value labels' face is 14 pixels high; a label is counted at least that high.
constexpr int kLabelHeight = 14;

// Whether the label of a row `count` steps above Y minimum is drawn in a strip `height` pixels
// high, the labelled rows `labelSpan` pixels apart and their labels `labelHeight` high. Every
// row in the strip is. The grid spacing is the plot height rounded to whole pixels, so the range
// can run a few pixels past the strip's bottom (0 .. 100 in 5 steps on a plot 858 high: the zero
// row at 860), and a pan can leave a row of the range just beyond either edge. Such a row less
// than half a label out keeps its label, moved in to the edge, where the next label, centred on
// its row or moved in at the other edge of a low strip (0 .. 100 in 2 steps on a plot 21 high:
// 100.00 on the top edge, the zero row 1 below), stays clear of it; rows farther out, or off the
// range, have none.
bool LabelDrawn(int y, int height, int count, int steps, int labelSpan, int labelHeight) {
    const int beyond = y < 0 ? -y : y - height;
    if (beyond <= 0)
        return true;
    const int next = y < 0 ? y + labelSpan : y - labelSpan;
    const int nextTop = KeepWithin(next, labelHeight, 0, height);
    const bool clear =
        y < 0 ? nextTop >= labelHeight : nextTop + labelHeight <= height - labelHeight;
    return count >= 0 && count <= steps && 2 * beyond < kLabelHeight && clear;
}

std::vector<std::string> DrawnTexts(const std::vector<ValueTick>& ticks) {
    std::vector<std::string> texts;
    for (const ValueTick& t : ticks)
        if (t.drawn)
            texts.push_back(t.text);
    return texts;
}

}  // namespace

void CCurveModel::SetFile(CChartSource* file) {
    m_file = file;
    m_channelCount = file ? file->GetChannelCount() : 0;
    m_scale.SetInterval(file ? file->GetInterval() : 1);
}

void CCurveModel::ApplyFileDisplay() {
    if (!m_file)
        return;
    ChartDisplay d = m_file->GetDisplay();
    SetFullRange(m_file->GetStartTime(), m_file->GetEndTime());
    SetDateLabels(d.xMode);
    SetTimeDivisions(d.xGrids);
    m_scale.SetYRange(d.yLow, d.yHigh);
    SetValueMode(d.yMode);
    SetYGrids(d.yGrids);
    SetGridVisible(d.gridShown);
}

void CCurveModel::SetYGrids(int n) {
    m_scale.SetYGrids(n, m_file ? m_file->GetDisplay().yGrids : n);
}

void CCurveModel::Resize(int clientWidth, int clientHeight) {
    m_layout.Place(clientWidth, clientHeight);
    ComputeTimeWindow();
    ComputeValueScale();
}

void CCurveModel::ComputeTimeWindow() {
    if (m_realtime)
        m_realtime->Apply(m_scale, m_layout.PlotWidth());
    else
        m_scale.ComputeTimeWindow();
}

void CCurveModel::FollowTick() {
    if (m_realtime && m_realtime->Tick() && m_file)
        m_interaction.SetCursorTime(m_file->GetEndTime());
}

int64_t CCurveModel::GetCursorTime() const {
    const int64_t t = m_interaction.CursorTime();
    return t >= m_scale.FullStart() ? t : 0;
}

void CCurveModel::SetWindowStart(int64_t t) {
    m_scale.MoveWindowStart(t != 0 ? t : m_interaction.CursorTime());
}

void CCurveModel::SetWindowEnd(int64_t t) {
    m_scale.MoveWindowEnd(t != 0 ? t : m_interaction.CursorTime());
}

void CCurveModel::ZoomToSelection(int64_t a, int64_t b) {
    if (a == 0 || b == 0) {
        a = m_interaction.SelectionStart();
        b = m_interaction.SelectionEnd();
        m_interaction.ClearSelection();
    }
    SetWindowStart(a);
    SetWindowEnd(b);
}

void CCurveModel::GoToTime(int64_t t) {
    int64_t start = m_file ? m_file->GetStartTime() : m_scale.FullStart();
    int64_t end = m_file ? m_file->GetEndTime() : m_scale.FullEnd();
    int32_t length = static_cast<int32_t>(m_scale.WindowEnd() - m_scale.WindowStart());
    int32_t half = length / 2;
    m_interaction.SetCursorTime(t);
    m_interaction.SetMode(0);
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

void CCurveModel::PanTo(int, int y) {
    m_scale.Pan(m_interaction.DragTo(y));
}

bool CCurveModel::ZoomTo(int, int y) {
    return m_scale.Zoom(m_interaction.DragTo(y));
}

std::vector<ValueTick> CCurveModel::ValueAxisTicks(const TextWidth& textWidth,
                                                   const TextHeight& textHeight) const {
    // The labels' face is chosen by the labels drawn, and leaving a label out can only widen
    // it: the height counted grows to the face's until the labels drawn keep to it.
    int counted = kLabelHeight;
    for (;;) {
        std::vector<ValueTick> ticks = ValueTicks(textWidth, counted);
        const int drawnHeight = textHeight ? textHeight(DrawnTexts(ticks)) : 0;
        if (drawnHeight <= counted)
            return ticks;
        counted = drawnHeight;
    }
}

std::vector<ValueTick> CCurveModel::ValueTicks(const TextWidth& textWidth, int labelHeight) const {
    std::vector<ValueTick> ticks;
    const int spacing = m_scale.GridSpacing();
    if (!m_file || spacing <= 0)
        return ticks;
    const int w = m_layout.ValueStrip().Width();
    const int h = m_layout.ValueStrip().Height();
    const double s = m_scale.ValueStep();
    const int steps = std::max(m_scale.YGridCount(), 1);
    int k = 1;
    while (k * spacing < kLabelDistance)
        ++k;
    const std::vector<int> rows = m_scale.GridRows();
    std::vector<double> drawn;  // the labels in the strip
    for (size_t i = 0; i < rows.size(); ++i) {
        ValueTick t;
        t.y = rows[i];
        t.value = m_scale.GridValue(static_cast<int>(i) - 1);
        // Without a value step (equal limits) there is no scale to label. A row lies a whole
        // number of steps from Y minimum; the division leaves that count a little over or under,
        // so it is rounded.
        const int count = s != 0.0 ? Round((t.value - m_scale.YMin()) / s) : 0;
        t.labelled = s != 0.0 && count % k == 0;
        if (t.labelled) {
            t.textRect = {0, t.y - 10, w - 6, t.y + 10};
            t.drawn = LabelDrawn(t.y, h, count, steps, k * spacing, labelHeight);
            if (t.drawn)
                drawn.push_back(t.value);
        }
        ticks.push_back(t);
    }
    const char* format = ValueLabelFormat(drawn, w - 6, textWidth);
    for (ValueTick& t : ticks)
        if (t.labelled)
            t.text = FormatChartValue(format, t.value);
    return ticks;
}

std::vector<TimeTick> CCurveModel::TimeAxisTicks() const {
    std::vector<TimeTick> ticks;
    if (!m_file || m_timeDivisions <= 0)
        return ticks;
    const int width = m_layout.PlotWidth();
    const float p = static_cast<float>(width) / static_cast<float>(m_timeDivisions);
    const float labelWidth = m_dateLabels ? 100.0f : 50.0f;
    int last = 0;
    for (int i = 1; i <= m_timeDivisions; ++i) {
        TimeTick t;
        t.x = Trunc(static_cast<float>(i) * p);
        if (static_cast<float>(i - last) * p > labelWidth) {
            t.labelled = true;
            t.textRect = {t.x - 100, 4, t.x + 100, m_layout.TimeStrip().Height()};
            t.text = FormatAxisTime(m_scale.PixelToTime(t.x, width), m_dateLabels != 0);
            last = i;
        }
        ticks.push_back(t);
    }
    return ticks;
}

std::vector<int> CCurveModel::HorizontalGridRows() const {
    // A count of 0 value steps keeps the scale but draws no grid lines.
    if (m_scale.YGridCount() <= 0)
        return {};
    return m_scale.GridRows();
}

std::vector<int> CCurveModel::VerticalGridColumns() const {
    std::vector<int> cols;
    if (m_timeDivisions <= 0)
        return cols;
    const float w = static_cast<float>(m_layout.PlotWidth());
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
    return m_scale.ValueToRow(m_valueMode == 1 ? value : percent);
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
    const int h = m_layout.PlotHeight();
    const char* timeFormat =
        m_file->GetDisplay().xMode != 0 ? timefmt::kTimeOfDay : timefmt::kDateTime;
    for (int k = 0; k < m_file->GetLabelCount(); ++k) {
        ChartLabel label = m_file->GetLabel(k);
        if (!m_scale.InWindow(label.time))
            continue;
        TimeLabelMark mark;
        mark.x = m_scale.TimeToPixel(label.time, m_layout.PlotWidth());
        for (int ch = 0; ch < m_channelCount; ++ch) {
            float value = 0.0f;
            float percent = 0.0f;
            if (!ChannelShown(ch) || !m_file->GetValue(ch, label.time, &value, &percent))
                continue;
            int y = m_scale.ValueToRow(m_valueMode == 1 ? value : percent);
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
    const int h = m_layout.PlotHeight();
    for (const ChartReferenceLine& line : d.lines) {
        if (!line.on)
            continue;
        float percent = high != low ? (line.value - low) / (high - low) * 100.0f : 0.0f;
        ReferenceMark mark;
        mark.y = m_scale.ValueToRow(m_valueMode == 1 ? line.value : percent);
        mark.textOrigin = {2, mark.y + 2 > h - 20 ? mark.y - 18 : mark.y + 2};
        mark.text = line.caption + FormatChartValue("%.2f", line.value);
        marks.push_back(mark);
    }
    return marks;
}

bool CCurveModel::CursorDrawable() const {
    return m_file && m_scale.InFullRange(m_interaction.CursorTime());
}

void CCurveModel::SnapCursor() {
    if (CursorDrawable())
        m_interaction.SnapCursor();
}

std::optional<int> CCurveModel::CursorLine() const {
    if (!CursorDrawable())
        return std::nullopt;
    return m_interaction.CursorLine();
}

ReadoutLayout CCurveModel::Readout(int x) const {
    ReadoutLayout r;
    r.deviceName = m_file->GetDeviceName();
    size_t widest = r.deviceName.size() + 6;
    int shown = 0;
    for (int ch = 0; ch < m_channelCount; ++ch) {
        widest = std::max(widest, m_file->GetChannelName(ch).size() + 6);
        shown += ChannelShown(ch) ? 1 : 0;
    }
    const ChartRect& plot = m_layout.Plot();
    const int64_t cursorTime = m_interaction.CursorTime();
    int width = std::max(160, 11 * static_cast<int>(widest) + 40);
    r.lines = std::min(m_layout.PlotHeight() / kReadoutLine, shown + 2);
    int left = x > plot.left + plot.Width() / 2 ? plot.left : plot.right - width;
    r.box = {left, plot.top, left + width, plot.top + kReadoutLine * r.lines};
    r.timeText = FormatAxisTime(cursorTime, true);
    for (int ch = 0; ch < m_channelCount && static_cast<int>(r.rows.size()) < r.lines - 2; ++ch) {
        float value = 0.0f;
        if (!ChannelShown(ch) || !m_file->GetValue(ch, cursorTime, &value, nullptr))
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

SelectionBand CCurveModel::Selection() const {
    if (!m_file)
        return {};
    return m_interaction.Band();
}
