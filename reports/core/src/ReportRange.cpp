#include "reports/ReportRange.h"

#include <ctime>

ReportRangeError CheckReportRange(int64_t start, int64_t end, int64_t fileStart, int64_t fileEnd) {
    if (start > end)
        return ReportRangeError::StartAfterEnd;
    if (start < fileStart)
        return ReportRangeError::StartBeforeFile;
    if (end > fileEnd)
        return ReportRangeError::EndAfterFile;
    return ReportRangeError::None;
}

int64_t LocalDateTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
}
