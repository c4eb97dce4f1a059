/*
 * Holds the chart's cursor, time selection and vertical drag, turning client x into times through
 * the layout and scale. The cursor can be stepped only in mode 0, and switching to mode 1 clears
 * the selection. A selection is set by BeginSelection, DragSelection and EndSelection, and its
 * ends may stay reversed until OrderSelection. Band and CopyColumns work from the stored times, so
 * their columns follow the window when it moves.
 */
#include "charts/CChartInteraction.h"

#include <algorithm>

CChartInteraction::CChartInteraction(const CChartLayout& layout, const CChartScale& scale)
    : m_layout(layout), m_scale(scale) {}

int64_t CChartInteraction::ClientToTime(int x) const {
    return m_scale.PixelToTime(x - m_layout.Plot().left, m_layout.PlotWidth());
}

void CChartInteraction::SwitchMode(int x) {
    if (m_mode == 0) {
        m_mode = 1;
        ClearSelection();
    } else {
        m_mode = 0;
        PlaceCursor(x);
    }
}

void CChartInteraction::PlaceCursor(int x) {
    const ChartRect& plot = m_layout.Plot();
    // The inner max keeps the bounds in order when the plot is empty, as std::clamp requires.
    m_cursorX = std::clamp(x, plot.left, std::max(plot.left, plot.right - 1));
    m_cursorTime = ClientToTime(m_cursorX);
}

bool CChartInteraction::StepCursor(int dx) {
    if (m_mode != 0)
        return false;
    const ChartRect& plot = m_layout.Plot();
    // The line snaps back to the column of its record, so a step goes on to the first column
    // that shows another record; otherwise the right key could never leave a wide record.
    const int64_t from = m_cursorTime;
    // The loop also ends at the plot's edge, even if the time has not changed by then.
    do {
        if (dx < 0 && m_cursorX > plot.left)
            --m_cursorX;
        else if (dx > 0 && m_cursorX < plot.right)
            ++m_cursorX;
        else
            break;
        m_cursorTime = ClientToTime(m_cursorX);
    } while (m_cursorTime == from);
    return true;
}

void CChartInteraction::SnapCursor() {
    m_cursorX = m_layout.Plot().left + Column(m_cursorTime);
}

std::optional<int> CChartInteraction::CursorLine() const {
    if (!m_scale.InWindow(m_cursorTime))
        return std::nullopt;
    return m_layout.Plot().left + Column(m_cursorTime);
}

void CChartInteraction::SelectWindow() {
    m_selectionStart = m_scale.WindowStart();
    m_selectionEnd = m_scale.WindowEnd();
}

void CChartInteraction::ClearSelection() {
    m_selectionStart = 0;
    m_selectionEnd = 0;
}

void CChartInteraction::BeginSelection(int x) {
    m_selectionStart = ClientToTime(std::max(x, m_layout.Plot().left));
}

void CChartInteraction::DragSelection(int x) {
    const ChartRect& plot = m_layout.Plot();
    m_selectionEnd = ClientToTime(std::max(std::min(x, plot.right), plot.left));
}

void CChartInteraction::EndSelection(int x, int y) {
    // A release outside the plot keeps the end set by the last drag.
    if (m_layout.InPlot(x, y))
        m_selectionEnd = ClientToTime(std::min(x, m_layout.Plot().right));
}

void CChartInteraction::OrderSelection() {
    if (m_selectionEnd < m_selectionStart)
        std::swap(m_selectionStart, m_selectionEnd);
}

SelectionBand CChartInteraction::Band() const {
    SelectionBand s;
    // An empty selection, or one reaching past the full range, returns before copyPlot is set.
    if (m_selectionStart < m_scale.FullStart() || m_selectionEnd > m_scale.FullEnd() ||
        m_selectionStart == m_selectionEnd)
        return s;
    s.copyPlot = true;
    const int64_t windowStart = m_scale.WindowStart();
    const int64_t windowEnd = m_scale.WindowEnd();
    // Both ends are compared with each edge, as the selection may still be reversed.
    bool before = m_selectionStart < windowStart && m_selectionEnd < windowStart;
    bool after = m_selectionStart > windowEnd && m_selectionEnd > windowEnd;
    if (before || after)
        return s;
    const ChartRect& plot = m_layout.Plot();
    int x1 = Column(m_selectionStart);
    int x2 = Column(m_selectionEnd);
    ChartRect band = ChartRect{plot.left + x1, plot.top, plot.left + x2, plot.bottom}.Normalized();
    // Takes in the column of the later end: columns 10 to 20 become 10 to 21 here, and 9 to 22
    // once the next line widens the band.
    band.right += 1;
    band = band.Deflated(-1);
    if (band.left <= plot.left)
        band.left = plot.left - 1;
    if (band.right > plot.right)
        band.right = plot.right;
    if (band.right < plot.left)
        return s;
    s.band = band;
    if (m_scale.InWindow(m_selectionStart))
        s.markers.push_back(x1);
    if (m_scale.InWindow(m_selectionEnd))
        s.markers.push_back(x2 + 1);
    return s;
}

std::optional<std::pair<int, int>> CChartInteraction::CopyColumns() const {
    // An ordered selection that lies only partly in the window is not copied at all.
    if (m_selectionStart < m_scale.WindowStart() || m_selectionEnd > m_scale.WindowEnd())
        return std::nullopt;
    int x1 = Column(m_selectionStart);
    int x2 = Column(m_selectionEnd);
    int left = std::max(std::min(x1, x2), 0);
    // The right column is exclusive: columns 10 and 20 give the pair 10, 21.
    int right = std::min(std::max(x1, x2) + 1, m_layout.PlotWidth());
    if (right <= left)
        return std::nullopt;
    return std::make_pair(left, right);
}

void CChartInteraction::BeginPan(int y) {
    m_panDrag = true;
    m_dragY = y;
}

void CChartInteraction::BeginZoom(int y) {
    m_zoomDrag = true;
    m_dragY = y;
}

int CChartInteraction::DragTo(int y) {
    // The movement since the last call, not since the press, so a caller can apply each step as it
    // comes. BeginPan or BeginZoom has to set m_dragY first, or the first step is measured from an
    // old drag.
    const int dy = y - m_dragY;
    m_dragY = y;
    return dy;
}
