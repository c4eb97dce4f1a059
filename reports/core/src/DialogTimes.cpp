/*
 * Converts between timestamps and local calendar fields, checks a chosen range against the file's,
 * and snaps a time to the file's record grid. The two checks return 0 on success and a reportid
 * value otherwise.
 */
#include "reports/DialogTimes.h"

#include <ctime>

#include "platform/TimeZone.h"
#include "reports/ReportTextIds.h"

LocalFields SplitLocalTime(int64_t t) {
    const time_t seconds = static_cast<time_t>(t);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t JoinLocalTime(const LocalFields& f) {
    // Stays the result if the conversion writes no time.
    int64_t t = -1;
    LocalFieldsToTime(f.year, f.month, f.day, f.hour, f.minute, f.second, &t);
    return t;
}

int64_t CombineDateTime(int64_t date, int64_t timeOfDay) {
    LocalFields fields = SplitLocalTime(date);
    const LocalFields time = SplitLocalTime(timeOfDay);
    fields.hour = time.hour;
    fields.minute = time.minute;
    fields.second = time.second;
    return JoinLocalTime(fields);
}

uint32_t CheckDialogRange(int64_t start, int64_t end, int64_t fileStart, int64_t fileEnd) {
    if (start > end)
        return reportid::kStartAfterEnd;
    if (start < fileStart)
        return reportid::kStartOutOfRange;
    if (end > fileEnd)
        return reportid::kEndOutOfRange;
    return 0;
}

uint32_t GoToTarget(int64_t t, int64_t fileStart, int64_t fileEnd, int interval, int64_t* target) {
    if (interval <= 0)
        return reportid::kTimeWrong;
    // With fileStart 100 and interval 60, a t of 190 becomes 160. Division truncates toward zero,
    // so a t less than one interval before the start, such as 50, lands on 100 and is accepted,
    // while 30 gives 40 and is refused below.
    const int64_t snapped = fileStart + (t - fileStart) / interval * interval;
    if (snapped < fileStart || snapped > fileEnd)
        return reportid::kTimeWrong;
    *target = snapped;
    return 0;
}
