/*
 * Converts between a 64-bit time and a six-byte local time record: year minus 2000, month, day,
 * hour, minute, second. Reading checks the fields against the calendar before the time zone
 * conversion, which yields an earlier and a later time; TimeFromRecord keeps the earlier one.
 * Writing goes through localtime_r.
 */
#include "datafile/TimeRecord.h"

#include <ctime>

#include "platform/TimeZone.h"

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

namespace {

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool TimeFromRecord(const uint8_t record[6], int64_t& t) {
    int64_t later = 0;
    return TimesFromRecord(record, t, later);
}

bool TimesFromRecord(const uint8_t record[6], int64_t& earlier, int64_t& later) {
    const int year = 2000 + record[0];
    const int month = record[1];
    // The month test must come first because DaysInMonth indexes its table with month - 1. Day 29
    // of month 2 passes for 2024 but not for 2023.
    if (month < 1 || month > 12 || record[2] < 1 || record[2] > DaysInMonth(year, month) ||
        record[3] > 23 || record[4] > 59 || record[5] > 59)
        return false;
    return LocalFieldsToTimes(year, month, record[2], record[3], record[4], record[5], &earlier,
                              &later);
}

void RecordFromTime(int64_t t, uint8_t record[6]) {
    const std::time_t value = static_cast<std::time_t>(t);
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr) {
        // Month 0 makes TimesFromRecord reject this record, so a failed conversion never reads
        // back as a time.
        static constexpr uint8_t kFailed[6] = {48, 0, 0, 255, 255, 255};
        for (int i = 0; i < 6; ++i)
            record[i] = kFailed[i];
        return;
    }
    // (year + 48) mod 256 is year - 2000 for the years 2000 to 2255.
    record[0] = static_cast<uint8_t>(local.tm_year + 1900 + 48);
    record[1] = static_cast<uint8_t>(local.tm_mon + 1);
    record[2] = static_cast<uint8_t>(local.tm_mday);
    record[3] = static_cast<uint8_t>(local.tm_hour);
    record[4] = static_cast<uint8_t>(local.tm_min);
    record[5] = static_cast<uint8_t>(local.tm_sec);
}
