#include "reports/FindSteps.h"

#include <optional>

#include "platform/Numeric.h"
#include "settings/DataExchange.h"

namespace {

// The time of the record that holds t, the one a window shows there: a position typed with
// seconds, or an end that lies off the grid, becomes a record time, so a match is one too and
// the steps from it reach every record up to the file's end.
int64_t RecordHolding(const CQFile& file, int64_t t) {
    const int64_t start = file.GetStartTime();
    const int interval = file.GetInterval();
    if (interval <= 0 || t < start || t > file.GetEndTime())
        return t;
    return start + FloorDiv(t - start, interval) * interval;
}

int64_t FreshStart(const CQFile& file, int startMode, int64_t position) {
    if (startMode == 0)
        return file.GetStartTime();
    if (startMode == 1)
        return RecordHolding(file, file.GetEndTime());
    return position != 0 ? RecordHolding(file, position) : file.GetStartTime();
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
