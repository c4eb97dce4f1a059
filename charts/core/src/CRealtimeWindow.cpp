#include "charts/CRealtimeWindow.h"

#include "platform/Numeric.h"

namespace {
// The thumb counts as touching the right end within float rounding.
constexpr float kRightEnd = 0.9999f;
}  // namespace

void CRealtimeWindow::ThumbMoved(float position, float width) {
    m_follow = position + width >= kRightEnd;
}

void CRealtimeWindow::Apply(CChartScale& scale, int plotWidth) const {
    const int interval = scale.Interval();
    const auto length = static_cast<int32_t>(plotWidth * interval);
    if (m_follow) {
        scale.SetWindow(scale.FullEnd() - length, scale.FullEnd());
        return;
    }
    // The span has no extra second here, unlike the history window.
    const auto span = static_cast<int32_t>(scale.FullEnd() - scale.FullStart());
    const auto offset = SaturatingCast<int32_t>(scale.GetScrollPos() * static_cast<float>(span));
    const int64_t start = scale.FullStart() + int64_t{interval} * (offset / interval);
    scale.SetWindow(start, start + length);
}

ScrollThumb CRealtimeWindow::Thumb(const CChartScale& scale, int plotWidth) const {
    const auto span = static_cast<int32_t>(scale.FullEnd() - scale.FullStart());
    const int32_t columns = span / scale.Interval();
    ScrollThumb thumb;
    // A file shorter than one interval is all in view.
    thumb.width = columns > 0 ? static_cast<float>(plotWidth) / static_cast<float>(columns) : 1.0f;
    thumb.position = scale.WindowStart() < scale.FullStart() || span <= 0
                         ? 0.0f
                         : static_cast<float>(scale.WindowStart() - scale.FullStart()) /
                               static_cast<float>(span);
    return thumb;
}

bool CRealtimeWindow::Tick() {
    if (m_idle < kIdleTicks) {
        ++m_idle;
        return false;
    }
    return true;
}
