#pragma once
// The time window of the real-time trend chart: one record per plot column over the growing
// acquisition file. While it follows, the window ends at the newest record and slides with
// every record; a scroll-bar thumb moved away from the right end parks it where the position
// puts it, and only the scroll bar keeps up with the file. Neither end is clamped to the file,
// so early in an acquisition the curves grow from the right edge.
//
// After a cursor drag, a few ticks of the follow timer bring the label cursor back to the
// newest record.
#include "charts/CChartScale.h"

struct ScrollThumb {
    float position = 0.0f;
    float width = 1.0f;
    bool operator==(const ScrollThumb&) const = default;
};

class CRealtimeWindow {
  public:
    // Follow-timer ticks: the count a new acquisition starts at, and the count after a cursor
    // drag at which the cursor returns to the newest record.
    static constexpr int kStartIdle = 6;
    static constexpr int kIdleTicks = 7;

    bool IsFollowing() const { return m_follow; }
    // A new acquisition starts at its newest record, wherever the last one was parked.
    void FollowNewest() { m_follow = true; }
    // The scroll bar's thumb now stands at position with width: the window follows while the
    // thumb touches the right end.
    void ThumbMoved(float position, float width);
    // The scale's window for a plot of the given width.
    void Apply(CChartScale& scale, int plotWidth) const;
    // Where the scroll bar's thumb stands for the scale's window and the file's length.
    ScrollThumb Thumb(const CChartScale& scale, int plotWidth) const;

    void StartIdle() { m_idle = kStartIdle; }
    void CursorDragged() { m_idle = 0; }
    // One tick of the follow timer; true when the cursor returns to the newest record.
    bool Tick();
    int IdleCounter() const { return m_idle; }

  private:
    bool m_follow = true;
    int m_idle = 0;
};
