#include "acquisition/CRCurve.h"

#include <QMouseEvent>

#include "charts/CBarScrl.h"

namespace {
// The thumb counts as touching the right end within float rounding.
constexpr float kRightEnd = 0.9999f;
constexpr int kStartIdle = 6;
}  // namespace

CRCurve::CRCurve(QWidget* parent) : CCurveCtrl(parent) {
    connect(&m_followTimer, &QTimer::timeout, this, &CRCurve::OnFollowTick);
}

int CRCurve::Interval() {
    const CChartSource* file = Model().GetFile();
    return file != nullptr && file->GetInterval() > 0 ? file->GetInterval() : 1;
}

void CRCurve::LinkScrollBar(CBarScrl* bar) {
    m_bar = bar;
    SetScrollBar(bar);
    if (bar) {
        bar->SetTarget(this);
        bar->SetFixedWidth(1);
    }
}

void CRCurve::StartFollowTimer() {
    m_idle = kStartIdle;
    m_followTimer.start(kFollowPeriodMs);
}

void CRCurve::StopFollowTimer() {
    m_followTimer.stop();
}

void CRCurve::Refresh() {
    Layout();
    ComputeTimeWindow();
    RedrawAll();
    SyncScrollBar();
}

void CRCurve::SetScrollWidth(float width) {
    CCurveCtrl::SetScrollWidth(width);
    m_follow = Model().Scale().GetScrollPos() + width >= kRightEnd ? 1 : 0;
}

// One record per column: the window is plot width x interval long. It is not clamped to the
// file, so early in an acquisition the curves grow from the right edge.
void CRCurve::ComputeTimeWindow() {
    CChartScale& m = Model().Scale();
    const int interval = Interval();
    const auto length = static_cast<int32_t>(Model().Layout().PlotWidth() * interval);
    if (m_follow == 1) {
        m.SetWindow(m.FullEnd() - length, m.FullEnd());
        return;
    }
    const auto span = static_cast<int32_t>(m.FullEnd() - m.FullStart());
    const auto offset = static_cast<int32_t>(m.GetScrollPos() * static_cast<float>(span));
    const int64_t start = m.FullStart() + int64_t{interval} * (offset / interval);
    m.SetWindow(start, start + length);
}

void CRCurve::OnNewRecord() {
    if (m_follow == 1)
        Redraw();
    SyncScrollBar();
}

void CRCurve::Redraw() {
    if (BaseImage() == nullptr)
        return;
    ComputeTimeWindow();
    DrawTimeAxis();
    DrawCurves();
    if (GetMode() == 0)
        DrawCursor();
    else
        DrawSelection();
    Present();
}

void CRCurve::SyncScrollBar() {
    if (!m_bar)
        return;
    const CChartScale& m = Model().Scale();
    const auto span = static_cast<int32_t>(m.FullEnd() - m.FullStart());
    const int32_t columns = span / Interval();
    // A file shorter than one interval is all in view.
    const float width =
        columns > 0 ? static_cast<float>(Model().Layout().PlotWidth()) / static_cast<float>(columns)
                    : 1.0f;
    const float position =
        m.WindowStart() < m.FullStart() || span <= 0
            ? 0.0f
            : static_cast<float>(m.WindowStart() - m.FullStart()) / static_cast<float>(span);
    m_bar->SetPos(position);
    m_bar->SetWidth(width);
}

// The cursor returns to the newest record; the next record's redraw shows it there.
void CRCurve::OnFollowTick() {
    if (m_idle < kIdleTicks) {
        ++m_idle;
        return;
    }
    CCurveModel& m = Model();
    CChartSource* file = m.GetFile();
    const CChartLayout& layout = m.Layout();
    if (file == nullptr || layout.PlotWidth() <= 0)
        return;
    const int x = m.Scale().TimeToPixel(file->GetEndTime(), layout.PlotWidth());
    m.PlaceCursor(layout.Plot().left + x, layout.Plot().top);
}

void CRCurve::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::LeftButton)
        m_idle = 0;
    CCurveCtrl::mouseMoveEvent(event);
}
