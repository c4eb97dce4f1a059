#include "reports/FindSteps.h"

#include <optional>

#include "settings/DataExchange.h"

namespace {

int64_t FreshStart(const CQFile& file, int startMode, int64_t position) {
    if (startMode == 0)
        return file.GetStartTime();
    if (startMode == 1)
        return file.GetEndTime();
    return position != 0 ? position : file.GetStartTime();
}

}  // namespace

bool ApplyFindFields(const FindFields& fields, bool restart, FindCriteria& criteria) {
    const std::optional<float> value = ParseDdxFloat(fields.value);
    const std::optional<float> tolerance = ParseDdxFloat(fields.tolerance);
    if (!value || !tolerance)
        return false;
    criteria.fValue = *value;
    criteria.fTolerance = *tolerance;
    criteria.nDirection = fields.direction;
    criteria.nStartMode = fields.startMode;
    criteria.nChannel = fields.channel;
    if (restart)
        criteria.tCurrent = 0;
    return true;
}

int64_t FindFromDialog(const CQFile& file, FindCriteria& criteria, int64_t position) {
    criteria.nActive = 1;
    return FindAgain(file, criteria, position);
}

int64_t FindAgain(const CQFile& file, FindCriteria& criteria, int64_t position) {
    if (criteria.tCurrent != 0)
        criteria.tCurrent += criteria.Step(file.GetInterval());
    else
        criteria.tCurrent = FreshStart(file, criteria.nStartMode, position);
    file.FindValue(&criteria);
    return criteria.tCurrent;
}
