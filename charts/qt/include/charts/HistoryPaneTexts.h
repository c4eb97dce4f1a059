#pragma once
// The texts of the five status panes of the trend views, each value after its caption.
#include <QStringList>
#include <cstdint>

#include "charts/CChartSource.h"

// Device, channels, period, interval and the duration of the window from start to end.
QStringList HistoryPaneTexts(const CChartSource& file, int64_t windowStart, int64_t windowEnd);
// The five captions alone, as the panes read before any file is shown.
QStringList PaneCaptions();
