/*
 * Keeps the trend chart and its scroll bar in step while records arrive. A record redraws the
 * chart only while the window follows the newest one, but the thumb is updated either way, as the
 * range it stands for has grown.
 */
#include "acquisition/CRCurve.h"

#include <QMouseEvent>

#include "charts/CBarScrl.h"

CRCurve::CRCurve(QWidget* parent) : CCurveCtrl(parent) {
    // Window dereferences the object made here, so this must come before any use of it.
    Model().UseRealtimeWindow();
    connect(&m_followTimer, &QTimer::timeout, this, &CRCurve::OnFollowTick);
}

CRealtimeWindow& CRCurve::Window() {
    return *Model().RealtimeWindow();
}

const CRealtimeWindow& CRCurve::Window() const {
    return *Model().RealtimeWindow();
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
    Window().StartIdle();
    m_followTimer.start(kFollowPeriodMs);
}

void CRCurve::StopFollowTimer() {
    m_followTimer.stop();
}

void CRCurve::Refresh() {
    CCurveCtrl::Refresh();
    SyncScrollBar();
}

void CRCurve::SetScrollWidth(float width) {
    CCurveCtrl::SetScrollWidth(width);
    Window().ThumbMoved(Model().Scale().GetScrollPos(), width);
}

void CRCurve::OnNewRecord() {
    if (IsFollowing())
        Redraw();
    SyncScrollBar();
}

void CRCurve::Redraw() {
    if (BaseImage() == nullptr)
        return;
    // The time window comes first because the axis and curves are drawn from it; the cursor or
    // selection then goes on top.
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
    const ScrollThumb thumb = Window().Thumb(Model().Scale(), Model().Layout().PlotWidth());
    m_bar->SetPos(thumb.position);
    m_bar->SetWidth(thumb.width);
}

// The cursor returns to the newest record; the next record's redraw shows it there.
void CRCurve::OnFollowTick() {
    Model().FollowTick();
}

void CRCurve::mouseMoveEvent(QMouseEvent* event) {
    // buttons() is compared as a whole, so only a drag with the left button alone counts.
    if (event->buttons() == Qt::LeftButton)
        Window().CursorDragged();
    CCurveCtrl::mouseMoveEvent(event);
}
