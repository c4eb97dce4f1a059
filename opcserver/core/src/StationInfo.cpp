/*
 * Creates station records whose instantaneous values and totals start at -1, not at zero.
 */
#include "opcserver/StationInfo.h"

#include <algorithm>

std::unique_ptr<_tagStationInfo> NewStationInfo() {
    auto info = std::make_unique<_tagStationInfo>();
    std::fill(std::begin(info->fValue), std::end(info->fValue), -1.0f);
    std::fill(std::begin(info->dTotal), std::end(info->dTotal), -1.0);
    return info;
}
