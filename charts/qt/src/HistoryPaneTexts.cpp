#include "charts/HistoryPaneTexts.h"

#include "charts/CHistoryPanes.h"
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

QString Caption(uint32_t id) {
    return QString::fromStdString(LoadResString(id));
}

}  // namespace

QStringList PaneCaptions() {
    return {Caption(kDeviceCaption), Caption(kChannelsCaption), Caption(kPeriodCaption),
            Caption(kIntervalCaption), Caption(kDurationCaption)};
}

QStringList HistoryPaneTexts(const CChartSource& file, int64_t windowStart, int64_t windowEnd) {
    const HistoryPaneValues v =
        CHistoryPanes::Values(file, windowStart, windowEnd, LoadResString(kDurationPattern));
    return {Caption(kDeviceCaption) + StoredToQString(v.deviceName),
            Caption(kChannelsCaption) + QString::fromStdString(v.channelCount),
            Caption(kPeriodCaption) + QString::fromStdString(v.period),
            Caption(kIntervalCaption) + QString::fromStdString(v.interval),
            Caption(kDurationCaption) + QString::fromStdString(v.duration)};
}
