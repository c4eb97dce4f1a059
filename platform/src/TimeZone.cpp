#include "platform/TimeZone.h"

#include <algorithm>
#include <ctime>

namespace {

bool SameReading(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// Calendar fields as mktime takes them (month 1 to 12 here, 0 to 11 there).
std::tm Fields(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return fields;
}

}  // namespace

int32_t GetUtcOffsetSeconds(int64_t t) {
    time_t when = static_cast<time_t>(t);
    struct tm local {};
    if (localtime_r(&when, &local) == nullptr)
        return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

double GetUtcOffsetHours(int64_t t) {
    return GetUtcOffsetSeconds(t) / 3600.0;
}

void LocalToUtc(int64_t* t) {
    if (t == nullptr)
        return;
    // The reading's calendar fields, read as the local clock shows them, with the one rule for
    // repeated and skipped readings.
    const std::time_t reading = static_cast<std::time_t>(*t);
    std::tm fields{};
    if (gmtime_r(&reading, &fields) == nullptr)
        return;
    LocalFieldsToTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                      fields.tm_min, fields.tm_sec, t);
}

bool LocalFieldsToTime(int year, int month, int day, int hour, int minute, int second, int64_t* t) {
    int64_t later = 0;
    return LocalFieldsToTimes(year, month, day, hour, minute, second, t, &later);
}

bool LocalFieldsToTimes(int year, int month, int day, int hour, int minute, int second,
                        int64_t* earlier, int64_t* later) {
    std::tm fields = Fields(year, month, day, hour, minute, second);
    fields.tm_isdst = -1;
    const std::time_t first = std::mktime(&fields);
    if (first == static_cast<std::time_t>(-1))
        return false;
    // fields now holds the reading mktime chose, carried over and with its daylight-saving
    // flag; the same reading under the other flag is the other one of a repeated hour.
    std::tm other = fields;
    other.tm_isdst = fields.tm_isdst > 0 ? 0 : 1;
    const std::time_t another = std::mktime(&other);
    const bool repeated = another != static_cast<std::time_t>(-1) && another != first &&
                          other.tm_isdst != fields.tm_isdst && SameReading(other, fields);
    *earlier = repeated ? std::min<int64_t>(first, another) : first;
    *later = repeated ? std::max<int64_t>(first, another) : first;
    return true;
}

bool PickedLocalTime(int year, int month, int day, int hour, int minute, int second, int64_t shown,
                     int64_t* t) {
    const std::time_t when = static_cast<std::time_t>(shown);
    std::tm reading{};
    const std::tm picked = Fields(year, month, day, hour, minute, second);
    if (localtime_r(&when, &reading) != nullptr && SameReading(reading, picked)) {
        *t = shown;
        return true;
    }
    return LocalFieldsToTime(year, month, day, hour, minute, second, t);
}
