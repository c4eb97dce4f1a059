#pragma once
// The zoom and scroll bar's geometry: a thumb for the visible window inside the whole range,
// with a 10-pixel grip at either end, and the drags of the left button.
#include "charts/ChartRect.h"

class CBarModel {
  public:
    enum Hit { HitNone = 5, HitThumb = 2, HitLeftGrip = 3, HitRightGrip = 4 };
    static constexpr int kGrip = 10;
    static constexpr int kMinThumb = 17;

    static ChartRect PlaceInParent(int parentWidth, int x, int y, int height, int stripShown);

    void SetPos(float position) { m_position = position; }
    void SetWidth(float width);
    void SetFixedWidth(int fixed) { m_fixedWidth = fixed; }
    int GetFixedWidth() const { return m_fixedWidth; }
    float GetPos() const { return m_position; }
    float GetWidth() const { return m_width; }

    // Client size; computes the track length and the thumb.
    void CalcLayout(int clientWidth, int clientHeight);

    Hit HitTest(int x, int y) const;
    void Press(int x, int y);
    void Release();
    // A move with only the left button down; position and width are then taken again from
    // the thumb, and the target is told.
    void Move(int x);

    const ChartRect& Thumb() const { return m_thumb; }
    ChartRect LeftGrip() const {
        return {m_thumb.left - kGrip, m_thumb.top, m_thumb.left, m_thumb.bottom};
    }
    ChartRect RightGrip() const {
        return {m_thumb.right, m_thumb.top, m_thumb.right + kGrip, m_thumb.bottom};
    }
    const ChartRect& Client() const { return m_client; }
    int TrackLength() const { return m_trackLength; }

  private:
    int TrackLeft() const { return m_client.left + 1 + kGrip; }
    int TrackRight() const { return m_client.right - 1 - kGrip; }
    bool DragThumb(int x);  // true when pinned to the right end
    void TakeFromThumb(bool pinnedRight);

    int m_dragOffset = 0;
    int m_thumbDrag = 0;
    int m_leftDrag = 0;
    int m_rightDrag = 0;
    float m_position = 0.0f;
    int m_trackLength = 0;
    float m_width = 1.0f;
    ChartRect m_thumb;
    ChartRect m_client;
    int m_fixedWidth = 1;
};
