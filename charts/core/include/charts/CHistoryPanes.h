#pragma once
// The values of the five status panes of the history view; the view puts each after its
// caption string.
#include <cstdint>
#include <string>
#include <string_view>

#include "charts/CChartSource.h"

struct HistoryPaneValues {
    std::string deviceName;  // stored bytes
    std::string channelCount;
    std::string period;
    std::string interval;
    std::string duration;
};

class CHistoryPanes {
  public:
    // durationPattern holds three "%d" for hours, minutes and seconds of the visible window.
    static HistoryPaneValues Values(const CChartSource& file, int64_t windowStart,
                                    int64_t windowEnd, std::string_view durationPattern);
    static std::string Duration(uint32_t seconds, std::string_view pattern);
};
