/*
 * Works out where everything on a printed trend page goes, in printer pixels, and leaves the
 * drawing to the caller. The constructor splits the area into the plot above and the legend below
 * and scales the screen's grid to the paper; the other methods only read those sizes, the chart's
 * scale and the file. Curves, reference lines and label values all take their height from
 * ValueRow, and horizontal positions start at m_x0, so they line up with each other. Without a
 * file the methods that need one return empty lists.
 */
#include "charts/CTrendPrintLayout.h"

#include <algorithm>
#include <cmath>

#include "charts/TextFit.h"
#include "charts/ValueText.h"
#include "platform/CodePage.h"
#include "platform/Numeric.h"
#include "platform/TimeFormats.h"

namespace {

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

// A screen length in pixels of a plot `screen` high, on a plot `paper` high.
int ToPaper(int length, int paper, int screen) {
    if (screen <= 0)
        return 0;
    // The product is taken in 64 bits and divided last, to keep precision: 50 pixels of a plot 400
    // high become 50 * 3000 / 400 = 375 on one 3000 high.
    return static_cast<int>(static_cast<int64_t>(length) * paper / screen);
}

constexpr size_t kLabelTextBytes = 15;
constexpr int kLabelDistance = 50;

}  // namespace

std::pair<int64_t, int64_t> CTrendPrintLayout::ContinuousWindow(int64_t start, int interval,
                                                                int page) {
    // Pages count from 1, and a page ends at the time where the next one starts. The interval is
    // widened first so that the product is not taken in int.
    const int64_t span = static_cast<int64_t>(interval) * kRecordsPerPage;
    return {start + (page - 1) * span, start + page * span};
}

// ShownChannels reads m_file while m_rows is being initialised, so the class must declare m_file
// before m_rows.
CTrendPrintLayout::CTrendPrintLayout(const CCurveModel& chart, const ChartRect& area,
                                     double pixelsPerMm)
    : m_chart0(chart),
      m_file(chart.GetFile()),
      m_area(area),
      m_u40(area.Width() / 40),
      m_u30(area.Width() / 30),
      m_u20(area.Width() / 20),
      m_rows(LegendRows(static_cast<int>(ShownChannels().size()))) {
    // The plot's bottom rises by five millimetres for each legend row. The height of one row is
    // made whole before it is multiplied: at 12 pixels per millimetre, two rows take 2 * 60 = 120.
    const int bottom = area.bottom + Trunc(-5.0 * pixelsPerMm) * m_rows;
    const int mm = Trunc(pixelsPerMm);
    m_legend = {area.left, bottom + mm, area.right, area.bottom - mm};
    m_chart = {area.left + m_u20, area.top, area.right, bottom};
    // The column between m_chart.left and m_x0, one m_u20 wide, holds the value labels and their
    // ticks.
    m_x0 = area.left + 2 * m_u20;
    // The m_u30 left under the plot is the room for the time axis texts, which end at
    // m_chart.bottom.
    m_plotHeight = bottom - m_u30 - area.top;
    const CChartScale& scale = chart.Scale();
    const int screenHeight = chart.Layout().PlotHeight();
    m_spacing = ToPaper(scale.GridSpacing(), m_plotHeight, screenHeight);
    m_remainder = ToPaper(scale.PanRemainder(), m_plotHeight, screenHeight);
    m_header = {area.left + m_u20, m_legend.top, area.right, m_legend.bottom};
    m_rowHeight = m_header.Height() / m_rows;
}

// Only state 1 counts as shown. The order of this list also decides which legend cell a channel
// gets.
std::vector<int> CTrendPrintLayout::ShownChannels() const {
    std::vector<int> shown;
    if (!m_file)
        return shown;
    for (int ch = 0; ch < m_file->GetChannelCount(); ++ch)
        if (m_file->GetChannelState(ch) == 1)
            shown.push_back(ch);
    return shown;
}

int CTrendPrintLayout::ValueRow(float v) const {
    const CChartScale& scale = m_chart0.Scale();
    const double h = m_plotHeight;
    const double range = static_cast<double>(scale.ValueAtTop()) - scale.ValueAtBottom();
    // Such a range cannot be divided by, so the value goes to the bottom row.
    if (range == 0.0 || !std::isfinite(range))
        return m_plotHeight;
    // Row 0 is the top: in a plot 1000 high with a range from 0 to 50, the value 20 lands on 1000
    // - 400 = 600. Values outside the range may leave the plot by up to kRowReach, so a curve
    // keeps running towards them while its coordinates stay bounded.
    return std::clamp(Trunc(h - h * (v - scale.ValueAtBottom()) / range), -CChartScale::kRowReach,
                      m_plotHeight + CChartScale::kRowReach);
}

std::vector<int> CTrendPrintLayout::GridRows() const {
    std::vector<int> rows;
    // With a spacing of zero the loop below would never end.
    if (m_spacing <= 0)
        return rows;
    for (int k = -1; m_remainder + k * m_spacing <= m_plotHeight - m_spacing; ++k)
        rows.push_back(m_area.top + m_remainder + k * m_spacing);
    return rows;
}

std::vector<int> CTrendPrintLayout::GridColumns() const {
    std::vector<int> columns;
    const int divisions = m_chart0.TimeDivisions();
    // Only the inner divisions get a line, not the plot's edges. Each is computed from k afresh,
    // so rounding does not add up: a width of 1000 in 3 divisions gives 333 and 666.
    for (int k = 1; k < divisions; ++k)
        columns.push_back(m_x0 +
                          static_cast<int>(static_cast<int64_t>(k) * PlotWidth() / divisions));
    return columns;
}

std::vector<ReferenceMark> CTrendPrintLayout::ReferenceLines() const {
    std::vector<ReferenceMark> marks;
    if (!m_file)
        return marks;
    const float low = m_file->GetRangeLow(0);
    const float high = m_file->GetRangeHigh(0);
    for (const ChartReferenceLine& line : m_file->GetDisplay().lines) {
        if (!line.on)
            continue;
        // The percentage is of channel 0's range, whichever channels are shown: 150 in a range
        // from 100 to 300 gives 25. Equal limits give 0 instead of a division by zero.
        const float percent = high != low ? (line.value - low) / (high - low) * 100.0f : 0.0f;
        const int y = ValueRow(m_chart0.GetValueMode() == 1 ? line.value : percent);
        ReferenceMark mark;
        mark.y = m_area.top + y;
        // The text sits 2 below its line, but moves above it near the plot's bottom: in a plot
        // 1000 high, y = 978 puts it at 980 and y = 979 puts it at 961.
        mark.textOrigin = {m_x0 + 2, m_area.top + (y + 2 > m_plotHeight - 20 ? y - 18 : y + 2)};
        mark.text = line.caption + FormatChartValue("%.2f", line.value);
        marks.push_back(mark);
    }
    return marks;
}

std::vector<ChartPoint> CTrendPrintLayout::CurvePoints(int ch) const {
    std::vector<ChartPoint> points;
    if (!m_file)
        return points;
    const CChartScale& scale = m_chart0.Scale();
    const int width = PlotWidth();
    // A negative width would turn into a huge size_t without the max.
    points.reserve(static_cast<size_t>(std::max(width, 0)));
    for (int j = 0; j < width; ++j) {
        // The last page of a continuous print may reach past the file: the curve ends there.
        const int64_t t = scale.WindowTime(j, width);
        if (t > scale.FullEnd())
            break;
        float value = 0.0f;
        float percent = 0.0f;
        // A column without a value adds no point, so neighbouring points can be more than one
        // pixel apart.
        if (!m_file->GetValue(ch, t, &value, &percent))
            continue;
        const int y = ValueRow(m_chart0.GetValueMode() == 1 ? value : percent);
        points.push_back({m_x0 + j + 2, m_area.top + y});
    }
    return points;
}

// One pass from left to right: from the last point kept, the directions of the lines that
// pass within the tolerance of every point skipped since narrow to a range of angles; a point
// whose own direction leaves that range makes the one before it the next point kept. A point
// not right of the last kept is kept.
std::vector<ChartPoint> CTrendPrintLayout::Thinned(const std::vector<ChartPoint>& points,
                                                   int tolerance) {
    if (points.size() < 3)
        return points;
    constexpr double kUpright = M_PI / 2;
    std::vector<ChartPoint> kept{points.front()};
    double low = -kUpright;
    double high = kUpright;
    for (size_t i = 1; i < points.size(); ++i) {
        const ChartPoint& p = points[i];
        const ChartPoint& last = points[i - 1];
        double dx = p.x - kept.back().x;
        double dy = p.y - kept.back().y;
        double angle = std::atan2(dy, dx);
        // Leaving the range ends the current line at the previous point. It may be the last kept
        // point already, and is then not added twice.
        if (dx <= 0 || angle < low || angle > high) {
            if (!(last == kept.back()))
                kept.push_back(last);
            // The current point is measured again from the new kept point, with the range wide
            // open.
            dx = p.x - last.x;
            dy = p.y - last.y;
            angle = std::atan2(dy, dx);
            low = -kUpright;
            high = kUpright;
            // The angles cover only directions to the right, so a point straight above, below or
            // to the left is kept itself and the next one starts from it.
            if (dx <= 0) {
                kept.push_back(p);
                continue;
            }
        }
        const double distance = std::hypot(dx, dy);
        // The spread is the angle by which a line may turn and still pass within the tolerance: at
        // distance 10 and tolerance 5 it is asin(0.5), 30 degrees. A point no farther than the
        // tolerance allows every direction, and asin never gets an argument above 1.
        const double spread = distance > tolerance ? std::asin(tolerance / distance) : kUpright;
        low = std::max(low, angle - spread);
        high = std::min(high, angle + spread);
    }
    if (!(points.back() == kept.back()))
        kept.push_back(points.back());
    return kept;
}

int CTrendPrintLayout::LabelExtent(int textHeight) const {
    return std::max(2 * Trunc(0.3 * m_u40), textHeight);
}

int CTrendPrintLayout::ValueLabelInterval(int textHeight) const {
    // Without a spacing no number of lines reaches the distance.
    if (m_spacing <= 0)
        return 1;
    // Labels a label's height apart, and never nearer than 50 printer pixels, as ever.
    const int distance = std::max(kLabelDistance, LabelExtent(textHeight));
    // Rounds up to whole lines: a distance of 50 at a spacing of 20 gives (50 + 19) / 20 = 3, so
    // labels are 60 apart.
    return std::max(1, (distance + m_spacing - 1) / m_spacing);
}

int CTrendPrintLayout::ValueLabelRoom() const {
    // This is the width of the textRect set in ValueTicks less the frame's pen; change the two
    // together.
    return m_u20 - Trunc(0.1 * m_u20) - kFramePen;
}

std::vector<PrintValueTick> CTrendPrintLayout::ValueTicks(int textHeight,
                                                          const TextWidth& textWidth) const {
    std::vector<PrintValueTick> ticks;
    if (!m_file || m_spacing <= 0)
        return ticks;
    const CChartScale& scale = m_chart0.Scale();
    const int k = ValueLabelInterval(textHeight);
    const double step = scale.ValueStep();
    const int steps = std::max(scale.YGridCount(), 1);
    const int axisLeft = m_area.left + m_u20;
    const int half = Trunc(0.3 * m_u40);
    // A label stays whole on the page between the frame's top line and the time axis line,
    // clear of both: the top and bottom labels move in, as on the screen.
    const int low = m_chart.top + kFramePen;
    const int high = AxisLine() - kFramePen;
    const int extent = LabelExtent(textHeight);
    std::vector<double> values;
    // Starts one line above the first, which a pan can bring into view. The loop ends because y
    // grows by a positive m_spacing each time.
    for (int i = -1;; ++i) {
        const int y = m_area.top + m_remainder + i * m_spacing;
        if (y - m_area.top - m_plotHeight > 2 * m_spacing)
            break;
        // Rows farther than half a label above the plot or below its axis line would label the
        // page's margins; rows that close are the plot's top and bottom rounded to the paper.
        if (y < m_area.top - half || y > AxisLine() + half)
            continue;
        const double v = scale.GridValue(i);
        // Where the screen's spacing rounds short, rows run on past the range's bottom.
        const bool inRange = step != 0.0 && i >= 0 && i <= steps;
        PrintValueTick tick;
        tick.y = y;
        // Lines are counted from YMin, not from the top of the plot, so the labels stay on the
        // same values: with YMin 0, step 10 and k = 2 they are 0, 20, 40. Testing inRange first
        // also keeps a zero step out of the division.
        tick.labelled = inRange && std::llround((v - scale.YMin()) / step) % k == 0;
        // Only the label moves to fit; the tick stays on its grid line.
        const int top = KeepWithin(y, extent, low, high);
        tick.textRect = {axisLeft, top, axisLeft + m_u20 - Trunc(0.1 * m_u20), top + extent};
        values.push_back(v);
        ticks.push_back(tick);
    }
    // Must come before the format is chosen, so that a label which is dropped cannot force the
    // exponent form on the others.
    KeepLabelsApart(ticks);
    std::vector<double> shown;
    for (size_t t = 0; t < ticks.size(); ++t)
        if (ticks[t].labelled)
            shown.push_back(values[t]);
    // One format serves all the labels: a single text too wide for the room switches every one of
    // them.
    const char* format = ValueLabelFormat(shown, ValueLabelRoom(), textWidth);
    const int labelled = axisLeft + Trunc(0.92 * m_u20);
    for (size_t t = 0; t < ticks.size(); ++t) {
        PrintValueTick& tick = ticks[t];
        tick.x1 = tick.labelled ? labelled : labelled + 15;
        tick.x2 = axisLeft + m_u20 - 1;
        if (tick.labelled)
            tick.text = FormatChartValue(format, values[t]);
        else
            tick.textRect = {};
    }
    return ticks;
}

// The top and the bottom label stay; one between them that would overlap the label kept above
// it or the bottom one goes. On a plot too low for two, the top one stays.
void CTrendPrintLayout::KeepLabelsApart(std::vector<PrintValueTick>& ticks) {
    std::vector<PrintValueTick*> labels;
    for (PrintValueTick& tick : ticks)
        if (tick.labelled)
            labels.push_back(&tick);
    if (labels.empty())
        return;
    const ChartRect& bottom = labels.back()->textRect;
    const ChartRect* above = &labels.front()->textRect;
    // Both ends are left out of the loop. With labels 40 high at tops 0, 30, 60 and 100, the one
    // at 30 overlaps the first and goes, while the one at 60 ends exactly at 100 and stays.
    for (size_t t = 1; t + 1 < labels.size(); ++t) {
        PrintValueTick& tick = *labels[t];
        tick.labelled = tick.textRect.top >= above->bottom && tick.textRect.bottom <= bottom.top;
        // Moves on only to a label that was kept, since a dropped one takes up no room.
        above = tick.labelled ? &tick.textRect : above;
    }
    if (labels.size() > 1 && bottom.top < labels.front()->textRect.bottom)
        labels.back()->labelled = false;
}

std::vector<TimeLabelMark> CTrendPrintLayout::TimeLabels() const {
    std::vector<TimeLabelMark> marks;
    if (!m_file || m_file->IsSegmented())
        return marks;
    const CChartScale& scale = m_chart0.Scale();
    const char* timeFormat =
        m_file->GetDisplay().xMode != 0 ? timefmt::kTimeOfDay : timefmt::kDateTime;
    const std::vector<int> shown = ShownChannels();
    for (int k = 0; k < m_file->GetLabelCount(); ++k) {
        const ChartLabel label = m_file->GetLabel(k);
        if (!scale.InWindow(label.time))
            continue;
        TimeLabelMark mark;
        mark.x = m_x0 + scale.TimeToPixel(label.time, PlotWidth());
        for (int ch : shown) {
            float value = 0.0f;
            float percent = 0.0f;
            if (!m_file->GetValue(ch, label.time, &value, &percent))
                continue;
            const int y = ValueRow(m_chart0.GetValueMode() == 1 ? value : percent);
            // The text block goes below the point, or 78 above its row where less than 80 would
            // remain under it.
            const ChartPoint at{mark.x + 2,
                                m_area.top + (y + 2 > m_plotHeight - 80 ? y - 78 : y + 2)};
            mark.values.push_back(
                {at, FormatChartValue(m_file->GetValueFormat(ch), value), m_file->GetUnitText(ch)});
        }
        mark.text = label.text.substr(0, GbkCutLength(label.text, kLabelTextBytes));
        mark.timeText = FormatLocalTime(label.time, timeFormat);
        marks.push_back(mark);
    }
    return marks;
}

std::vector<PrintTimeTick> CTrendPrintLayout::TimeTicks() const {
    std::vector<PrintTimeTick> ticks;
    const int divisions = m_chart0.TimeDivisions();
    if (!m_file || divisions <= 0)
        return ticks;
    const bool withDate = m_chart0.DateLabels() != 0;
    const float labelWidth = withDate ? 1000.0f : 400.0f;
    const float p = static_cast<float>(PlotWidth()) / static_cast<float>(divisions);
    const int y = AxisLine();
    int last = 0;
    for (int h = 1; h <= divisions; ++h) {
        PrintTimeTick tick;
        const int offset = Trunc(static_cast<float>(h) * p);
        tick.x = m_x0 + offset;
        // A label needs more than labelWidth both from the last labelled tick and to the plot's
        // right end. At 300 pixels per division, 10 divisions and no date, ticks 2, 4, 6 and 8 get
        // one; tick 10 has no room to its right.
        tick.labelled = static_cast<float>(h - last) * p > labelWidth &&
                        static_cast<float>(divisions - h) * p > labelWidth;
        tick.bottom = y + (tick.labelled ? 30 : 15);
        if (tick.labelled) {
            tick.textRect = {tick.x - 500, y + 4, tick.x + 500, m_chart.bottom};
            // The time is read back from the tick's own pixel offset, so the text matches where
            // the tick stands.
            tick.text = FormatAxisTime(m_chart0.Scale().WindowTime(offset, PlotWidth()), withDate);
            last = h;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

int CTrendPrintLayout::CaptionFontHeight() const {
    return Trunc(0.6 * m_u40);
}

ChartRect CTrendPrintLayout::CaptionRect() const {
    return {m_area.left + m_u20, AxisLine(), m_x0, m_chart.bottom};
}

ChartRect CTrendPrintLayout::HeaderCell(int i) const {
    // Four equal cells share the header's first row; pixels left over by the division stay unused
    // at the right.
    const int q = m_header.Width() / 4;
    return {m_header.left + i * q, m_header.top, m_header.left + (i + 1) * q,
            m_header.top + m_rowHeight};
}

std::vector<PrintLegendCell> CTrendPrintLayout::LegendCells() const {
    std::vector<PrintLegendCell> cells;
    const std::vector<int> shown = ShownChannels();
    const int width = m_header.Width() / 8;
    const int rh = m_rowHeight;
    // A swatch half a row high and twice as wide, a quarter row from the cell's left edge and
    // from the name; in a narrow cell the swatch and its gaps take at most half the width.
    const int gap = std::min(rh / 4, width / 8);
    const int height = std::max(rh / 2, 1);
    // The upper limit is held at 1 or more because std::clamp needs its limits in order, even in a
    // cell of no width.
    const int length = std::clamp(2 * height, 1, std::max(width / 4, 1));
    for (size_t k = 0; k < shown.size(); ++k) {
        PrintLegendCell c;
        c.channel = shown[k];
        const int column = static_cast<int>(k % 8);
        // The added 1 skips the row that HeaderCell fills: k = 9 goes to column 1 of row 2.
        const int row = static_cast<int>(k / 8) + 1;
        c.cell = {m_header.left + column * width, m_header.top + row * rh,
                  m_header.left + (column + 1) * width, m_header.top + (row + 1) * rh};
        const int top = c.cell.top + (rh - height) / 2;
        c.swatch = {c.cell.left + gap, top, c.cell.left + gap + length, top + height};
        c.text = {c.swatch.right + gap, c.cell.top, c.cell.right, c.cell.bottom};
        cells.push_back(c);
    }
    return cells;
}
