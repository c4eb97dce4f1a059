/*
 * Builds the text of the history panes: the device, channel count, period and interval come from
 * the file, the duration from the window passed in.
 */
#include "charts/CHistoryPanes.h"

#include "charts/ValueText.h"
#include "platform/TimeFormats.h"

HistoryPaneValues CHistoryPanes::Values(const CChartSource& file, int64_t windowStart,
                                        int64_t windowEnd, std::string_view durationPattern) {
    HistoryPaneValues v;
    v.deviceName = file.GetDeviceName();
    v.channelCount = std::to_string(file.GetChannelCount());
    v.period = FormatLocalTime(file.GetStartTime(), timefmt::kDateTime) + " => " +
               FormatLocalTime(file.GetEndTime(), timefmt::kDateTime);
    v.interval = std::to_string(file.GetInterval()) + "S";
    v.duration = Duration(static_cast<uint32_t>(windowEnd - windowStart), durationPattern);
    return v;
}

std::string CHistoryPanes::Duration(uint32_t d, std::string_view pattern) {
    // Hours are not carried over into days: 7384 seconds gives 2, 3 and 4, and 100000 gives 27, 46
    // and 40.
    return FillNumbers(pattern, {d / 3600, (d % 3600) / 60, (d % 3600) % 60});
}
