#pragma once
// The real-time trend chart: one record per plot column over the growing temporary file.
// While it follows, the window ends at the newest record and slides with every record; a
// thumb moved away from the right end of the scroll bar parks the window. After a short idle
// time the label cursor returns to the newest record.
#include <QTimer>

#include "charts/CCurveCtrl.h"

class CRCurve : public CCurveCtrl {
    Q_OBJECT
  public:
    static constexpr int kFollowPeriodMs = 500;

    explicit CRCurve(QWidget* parent = nullptr);

    // Links the scroll bar both ways: the bar drives the chart, the chart keeps the bar in step.
    void LinkScrollBar(CBarScrl* bar);
    void StartFollowTimer();
    void StopFollowTimer();
    void SyncScrollBar();
    // A new record was written.
    void OnNewRecord();
    // A new acquisition starts at its newest record, wherever the last one was parked.
    void FollowNewest() { Window().FollowNewest(); }

    bool IsFollowing() const { return Window().IsFollowing(); }
    bool IsFollowTimerActive() const { return m_followTimer.isActive(); }
    int IdleCounter() const { return Window().IdleCounter(); }

    void Refresh() override;
    void SetScrollWidth(float width) override;

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // The model's real-time window, which every layout and recomputation of the chart uses.
    CRealtimeWindow& Window();
    const CRealtimeWindow& Window() const;
    void OnFollowTick();
    void Redraw();

    CBarScrl* m_bar = nullptr;
    QTimer m_followTimer;
};
