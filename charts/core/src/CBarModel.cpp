/*
 * Keeps a bar whose thumb stands for a position and a width, both fractions of the track from 0 to
 * 1. CalcLayout turns the fractions into thumb pixels. Press picks a thumb or grip drag by
 * HitTest, and Move then shifts the pixels and reads the fractions back through TakeFromThumb.
 * CalcLayout has to run before the pointer calls, since they use its thumb and track length.
 */
#include "charts/CBarModel.h"

#include <algorithm>

#include "platform/Numeric.h"

ChartRect CBarModel::PlaceInParent(int parentWidth, int x, int y, int height, int stripShown) {
    int width = parentWidth - x - 2 - (stripShown ? 150 : 0);
    return {2, y, 2 + std::max(width, 0), y + height};
}

void CBarModel::SetWidth(float width) {
    m_width = std::clamp(width, 0.0f, 1.0f);
}

void CBarModel::CalcLayout(int clientWidth, int clientHeight) {
    m_client = {0, 0, clientWidth, clientHeight};
    // Leaving out kMinThumb lets a thumb of width 0 at position 1 still end exactly at TrackRight.
    m_trackLength = TrackRight() - TrackLeft() - kMinThumb;
    const float length = static_cast<float>(m_trackLength);
    m_thumb.left = TrackLeft() + SaturatingCast<int>(m_position * length);
    m_thumb.right = m_thumb.left + SaturatingCast<int>(m_width * length) + kMinThumb;
    m_thumb.right = std::min(m_thumb.right, TrackRight());
    m_thumb.top = m_client.top + 1;
    m_thumb.bottom = m_client.bottom - 1;
}

CBarModel::Hit CBarModel::HitTest(int x, int y) const {
    if (m_thumb.Deflated(1).Contains(x, y))
        return HitThumb;
    if (LeftGrip().Contains(x, y))
        return HitLeftGrip;
    if (RightGrip().Contains(x, y))
        return HitRightGrip;
    return HitNone;
}

void CBarModel::Press(int x, int y) {
    switch (HitTest(x, y)) {
        case HitThumb:
            m_thumbDrag = 1;
            // Kept so that the thumb's edge does not jump to the pointer on the first move.
            m_dragOffset = x - m_thumb.left;
            break;
        case HitLeftGrip:
            m_leftDrag = 1;
            m_dragOffset = x - m_thumb.left;
            break;
        case HitRightGrip:
            m_rightDrag = 1;
            m_dragOffset = m_thumb.right - x;
            break;
        default:
            break;
    }
}

void CBarModel::Release() {
    m_thumbDrag = 0;
    m_leftDrag = 0;
    m_rightDrag = 0;
}

bool CBarModel::DragThumb(int x) {
    m_thumb.left = std::max(x - m_dragOffset, TrackLeft());
    // The same truncation as in CalcLayout, so the thumb keeps its size while it is dragged.
    int w = SaturatingCast<int>(m_width * static_cast<float>(m_trackLength));
    m_thumb.right = m_thumb.left + w + kMinThumb;
    bool pinned = false;
    if (m_thumb.right > TrackRight()) {
        pinned = true;
        m_thumb.right = TrackRight();
        m_thumb.left = TrackRight() - kMinThumb - w;
    }
    m_thumb.left = std::max(m_thumb.left, TrackLeft());
    return pinned;
}

void CBarModel::Move(int x) {
    bool pinned = false;
    if (m_thumbDrag) {
        pinned = DragThumb(x);
    } else if (m_leftDrag && !m_fixedWidth) {
        // With the thumb at 100 to 160, offset 3 and x 150, 147 is held to 142, leaving 18 pixels.
        m_thumb.left = std::max(std::min(x - m_dragOffset, m_thumb.right - 18), TrackLeft());
    } else if (m_rightDrag && !m_fixedWidth) {
        m_thumb.right = std::min(std::max(x + m_dragOffset, m_thumb.left + 18), TrackRight());
    }
    // A bar too short for a track keeps its position and width.
    if (m_trackLength > 0)
        TakeFromThumb(pinned);
}

void CBarModel::TakeFromThumb(bool pinnedRight) {
    const float length = static_cast<float>(m_trackLength);
    // Rereading the width from whole pixels during a thumb drag would let it drift.
    if (!m_thumbDrag)
        m_width =
            std::min(static_cast<float>(m_thumb.right - m_thumb.left - kMinThumb) / length, 1.0f);
    // Whole pixels would miss the exact end: width 0.255 on 100 pixels gives 0.75, not 0.745.
    m_position =
        pinnedRight ? 1.0f - m_width : static_cast<float>(m_thumb.left - TrackLeft()) / length;
    m_position = std::clamp(m_position, 0.0f, 1.0f);
}
