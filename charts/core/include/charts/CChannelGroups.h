#pragma once
// The visible channels of a data file (every channel not switched off, in channel order) in
// groups of a fixed size, as the bar and round charts page through them. The counts are read
// when the object is made: a new acquisition or the file-information dialog may change them
// between two draws.
#include <vector>

#include "charts/CChartSource.h"

class CChannelGroups {
  public:
    CChannelGroups(const CChartSource* file, int groupSize);

    int VisibleCount() const { return static_cast<int>(m_visible.size()); }
    // At least one group, empty when nothing is visible.
    int Count() const;
    // A group index beyond either end becomes the nearest group.
    int Clamp(int group) const;
    // The channels of the (clamped) group: a full group except the last, which holds the rest.
    std::vector<int> Channels(int group) const;

  private:
    std::vector<int> m_visible;
    int m_size;
};
