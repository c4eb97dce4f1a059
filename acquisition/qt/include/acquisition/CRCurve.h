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
    // Follow-timer ticks after a cursor drag before the cursor returns to the newest record.
    static constexpr int kIdleTicks = 7;

    explicit CRCurve(QWidget* parent = nullptr);

    // Links the scroll bar both ways: the bar drives the chart, the chart keeps the bar in step.
    void LinkScrollBar(CBarScrl* bar);
    void StartFollowTimer();
    void StopFollowTimer();
    void SyncScrollBar();
    // A new record was written.
    void OnNewRecord();

    bool IsFollowing() const { return m_follow == 1; }
    bool IsFollowTimerActive() const { return m_followTimer.isActive(); }
    int IdleCounter() const { return m_idle; }

    void Refresh() override;
    void SetScrollWidth(float width) override;
    void ComputeTimeWindow() override;

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // Seconds between records; 1 without a file.
    int Interval();
    void OnFollowTick();
    void Redraw();

    int m_idle = 0;
    int m_follow = 1;
    CBarScrl* m_bar = nullptr;
    QTimer m_followTimer;
};
