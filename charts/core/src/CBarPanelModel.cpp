/*
 * Lays out one group of channels as bars and works out what each shows at the file's end time.
 * Cells gives the fixed parts, Dividers the lines between cells, and Value the fill, limit marks
 * and text of one cell. They take the channels from CChannelGroups and the rows and columns from
 * Grid, so a cell handed to Value must come from Cells with the same client area and group.
 */
#include "charts/CBarPanelModel.h"

#include <algorithm>

#include "charts/CChannelGroups.h"
#include "charts/ValueText.h"
#include "platform/Numeric.h"

namespace {

int Trunc(double v) {
    return SaturatingCast<int>(v);
}

constexpr int kTicks = 10;
constexpr int kDivider = 4;

// The fraction of the range low .. high at which a limit stands, within 0 .. 1.
double LimitFraction(float limit, float low, float high) {
    if (low > limit)
        return 0.0;
    if (limit > high)
        return 1.0;
    // Equal range ends would divide by zero here, so Value makes no marks for such a range.
    return (static_cast<double>(limit) - low) / (static_cast<double>(high) - low);
}

}  // namespace

int CBarPanelModel::GroupCount() const {
    return CChannelGroups(m_file, kGroupSize).Count();
}

// Clamps on reading, as the number of groups follows the channels' present states.
int CBarPanelModel::Group() const {
    return CChannelGroups(m_file, kGroupSize).Clamp(m_group);
}

// Up to 4 cells share one row; more go in two, the upper taking the odd one, so 7 cells give 4
// columns. No cells still give 1 column, since callers divide by it.
void CBarPanelModel::Grid(int cells, int* rows, int* columns) {
    if (cells <= 4) {
        *rows = 1;
        *columns = std::max(cells, 1);
        return;
    }
    *rows = 2;
    *columns = (cells + 1) / 2;
}

int CBarPanelModel::CellWidth() const {
    int rows = 1;
    int columns = 1;
    Grid(static_cast<int>(CChannelGroups(m_file, kGroupSize).Channels(m_group).size()), &rows,
         &columns);
    return m_client.Width() / columns;
}

int CBarPanelModel::ScaleFontHeight() const {
    // A cell 240 pixels wide gives 16 here and 44 in ValueFontHeight.
    return Trunc(0.8 * CellWidth() / 12.0);
}

int CBarPanelModel::ValueFontHeight() const {
    return Trunc(2.2 * CellWidth() / 12.0);
}

std::vector<BarCell> CBarPanelModel::Cells() const {
    std::vector<BarCell> cells;
    if (!m_file)
        return cells;
    const std::vector<int> channels = CChannelGroups(m_file, kGroupSize).Channels(m_group);
    int r = 1;
    int c = 1;
    Grid(static_cast<int>(channels.size()), &r, &c);
    const int w = m_client.Width();
    const int h = m_client.Height();
    const int cw = w / c;
    const int bw = cw / 3;
    // With 4 channels in 1200 by 600, a cell is 300 wide and the bar 600 - 75 - 10 = 515 high,
    // from 30 to 545, which leaves 55 pixels below for the value text.
    const int bh = h / r - ((3 * w / c) / 12) - 10;
    const int d = cw / 12;
    for (size_t k = 0; k < channels.size(); ++k) {
        BarCell cell;
        cell.channel = channels[k];
        cell.row = static_cast<int>(k) / c;
        cell.column = static_cast<int>(k) % c;
        // Multiplying first spreads the remainder: column 2 of 3 in 1001 pixels starts at 667, not
        // 666.
        const int xk = m_client.left + cell.column * w / c;
        const int yj = m_client.top + cell.row * h / r;
        cell.cell = {xk, yj, xk + cw, yj + h / r};
        const int bx = xk + cw / 3;
        const int by = yj + cw / 12 + 5;
        cell.frame = {bx, by, bx + bw, by + bh};
        cell.captionAt = {xk + 2, yj + 2};
        cell.name = m_file->GetChannelName(cell.channel);
        cell.unit = m_file->GetUnitText(cell.channel);
        cell.leftScale = bx - bw / 10;
        cell.rightScale = bx + bw + bw / 10;
        cell.stub = bw / 8;
        const float lo = m_file->GetRangeLow(cell.channel);
        const float hi = m_file->GetRangeHigh(cell.channel);
        const std::string format = m_file->GetValueFormat(cell.channel);
        const int textX = IsLinearSignal(m_file->GetSignalType(cell.channel)) ? bx - 6 * bw / 10
                                                                              : bx - 9 * bw / 10;
        for (int i = 0; i <= kTicks; ++i) {
            BarTick t;
            // Multiplying before dividing puts the last tick exactly on the frame's bottom.
            t.y = by + bh * i / kTicks;
            t.x1 = bx - bw / 5;
            t.x2 = t.x1 + bw / 10;
            t.textAt = {textX, i == 0 ? by - Trunc(0.2 * d) : t.y - Trunc(0.4 * d)};
            // Ticks run down from the high end: for 0 to 50, tick 3 reads 35.
            t.text = FormatChartValue(format, hi - static_cast<float>(i) * (hi - lo) / kTicks);
            cell.ticks.push_back(t);
        }
        cells.push_back(cell);
    }
    return cells;
}

std::vector<ChartRect> CBarPanelModel::Dividers() const {
    std::vector<ChartRect> dividers;
    if (!m_file)
        return dividers;
    int r = 1;
    int c = 1;
    Grid(static_cast<int>(CChannelGroups(m_file, kGroupSize).Channels(m_group).size()), &r, &c);
    const ChartRect& m = m_client;
    if (r == 2) {
        const int y = m.top + m.Height() / r - 2;
        dividers.push_back({m.left, y, m.right, y + kDivider});
    }
    for (int i = 1; i < c; ++i) {
        const int x = m.left + i * (m.Width() / c) - 2;
        dividers.push_back({x, m.top, x + kDivider, m.bottom});
    }
    return dividers;
}

BarValue CBarPanelModel::Value(const BarCell& cell) const {
    BarValue out;
    float v = 0.0f;
    float p = 0.0f;
    if (!m_file || !m_file->GetValue(cell.channel, m_file->GetEndTime(), &v, &p))
        return out;
    out.readable = true;
    const int ch = cell.channel;
    const ChartRect& f = cell.frame;
    const int bw = f.Width();
    const int bh = f.Height();
    const float lo = m_file->GetRangeLow(ch);
    const float hi = m_file->GetRangeHigh(ch);
    if (IsLinearSignal(m_file->GetSignalType(ch)) && hi != lo) {
        // The loop takes the first two as low limits and the rest as high ones, so the order
        // matters.
        const float limits[] = {m_file->GetAlarmLowLow(ch), m_file->GetAlarmLow(ch),
                                m_file->GetAlarmHigh(ch), m_file->GetAlarmHighHigh(ch)};
        const int x = f.left + bw + bw / 10;
        for (int i = 0; i < 4; ++i) {
            const bool low = i < 2;
            // A limit of 75 in 0 to 100, on a frame 500 high with its top at 30, gives 155.
            const int y = Trunc(f.top + bh * (1.0 - LimitFraction(limits[i], lo, hi)));
            BarMark mark;
            mark.corners[0] = {x, y};
            mark.corners[1] = {x + bw / 8, y};
            // y grows downwards, so a low mark points up and a high mark down.
            mark.corners[2] = {x + bw / 8, low ? y - bw / 12 : y + bw / 12};
            mark.violated = low ? limits[i] > v : limits[i] < v;
            out.marks.push_back(mark);
        }
    }
    out.inner = {f.left + 3, f.top + 3, f.right - 3, f.bottom - 3};
    // p is a percentage of the whole frame height, but the fill rises from 3 pixels above the
    // frame's bottom; without the limit, 100 would run out over the top of the inner area.
    const int top =
        std::max(Trunc(out.inner.bottom - static_cast<double>(bh) * p / 100.0), out.inner.top - 1);
    out.fill = {out.inner.left, top + 1, out.inner.right, out.inner.bottom - 1};
    const float alarmLow = m_file->GetAlarmLow(ch);
    const float alarmHigh = m_file->GetAlarmHigh(ch);
    // The limits count only when high is above low, so equal ones never raise an alarm.
    out.alarm = alarmHigh > alarmLow && (v < alarmLow || v > alarmHigh);
    int rows = 1;
    int columns = 1;
    Grid(static_cast<int>(CChannelGroups(m_file, kGroupSize).Channels(m_group).size()), &rows,
         &columns);
    const ChartRect text{cell.cell.left, out.inner.bottom - 1 + 10,
                         cell.cell.left + m_client.Width() / columns - 10,
                         m_client.top + (m_client.Height() / rows) * (cell.row + 1)};
    out.textRect = {text.left + 3, text.top + 4, text.right - 3, text.bottom - 4};
    out.text = FormatChartValue(m_file->GetValueFormat(ch), v);
    return out;
}
