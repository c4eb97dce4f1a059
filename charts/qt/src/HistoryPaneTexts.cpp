/*
 * Supplies the texts of five information panes, as captions alone or as captions followed by a
 * file's values for a time window. Both lists keep the same order, so an index means the same pane
 * in either.
 */
#include "charts/HistoryPaneTexts.h"

#include "charts/CHistoryPanes.h"
#include "lang/LangText.h"
#include "lang/Resources.h"
#include "platform/qt/StoredText.h"

namespace {

enum Text : uint32_t {
    kDurationPattern = 61307,
    kDeviceCaption = 59143,
    kChannelsCaption = 59144,
    kPeriodCaption = 59145,
    kIntervalCaption = 59146,
    kDurationCaption = 59147,
};

}  // namespace

QStringList PaneCaptions() {
    return {ResString(kDeviceCaption), ResString(kChannelsCaption), ResString(kPeriodCaption),
            ResString(kIntervalCaption), ResString(kDurationCaption)};
}

QStringList HistoryPaneTexts(const CChartSource& file, int64_t windowStart, int64_t windowEnd) {
    const HistoryPaneValues v =
        CHistoryPanes::Values(file, windowStart, windowEnd, LoadResString(kDurationPattern));
    // The device name needs the conversion for stored text; the other values are read as UTF-8.
    return {ResString(kDeviceCaption) + StoredToQString(v.deviceName),
            ResString(kChannelsCaption) + QString::fromStdString(v.channelCount),
            ResString(kPeriodCaption) + QString::fromStdString(v.period),
            ResString(kIntervalCaption) + QString::fromStdString(v.interval),
            ResString(kDurationCaption) + QString::fromStdString(v.duration)};
}
