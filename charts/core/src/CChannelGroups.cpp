/*
 * Splits the channels whose state is not 2 into groups of a fixed size, from a list taken once in
 * the constructor.
 */
#include "charts/CChannelGroups.h"

#include <algorithm>

CChannelGroups::CChannelGroups(const CChartSource* file, int groupSize)
    : m_size(std::max(groupSize, 1)) {
    if (!file)
        return;
    for (int ch = 0; ch < file->GetChannelCount(); ++ch)
        if (file->GetChannelState(ch) != 2)
            m_visible.push_back(ch);
}

int CChannelGroups::Count() const {
    // Rounds up, so 9 channels by 8 make 2 groups; at least 1 keeps Clamp's upper bound from
    // falling below 0.
    return std::max(1, (VisibleCount() + m_size - 1) / m_size);
}

int CChannelGroups::Clamp(int group) const {
    return std::clamp(group, 0, Count() - 1);
}

std::vector<int> CChannelGroups::Channels(int group) const {
    const size_t first = static_cast<size_t>(Clamp(group)) * static_cast<size_t>(m_size);
    const size_t last = std::min(m_visible.size(), first + static_cast<size_t>(m_size));
    // The group is clamped, so this holds only when no channel is visible.
    if (first >= last)
        return {};
    return {m_visible.begin() + static_cast<std::ptrdiff_t>(first),
            m_visible.begin() + static_cast<std::ptrdiff_t>(last)};
}
