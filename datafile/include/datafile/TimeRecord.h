#pragma once
// The 6-byte local-time records of native files: year - 2000, month, day, hour, minute,
// second.
#include <cstdint>

// Gregorian: every fourth year, but not the centuries unless they divide by 400.
bool IsLeapYear(int year);
// The time of a record, read as local time: a record of the hour the clock repeats stands for
// the earlier of its two times, one of the hour the clock skips for the reading the jump moved
// on. False when the bytes are no valid date and time (February 29 only in leap years); t is
// then left alone.
bool TimeFromRecord(const uint8_t record[6], int64_t& t);
// Both times a record of the hour the clock repeats can stand for, earlier and later; the one
// time of TimeFromRecord twice for any other record. False as TimeFromRecord, both left alone.
bool TimesFromRecord(const uint8_t record[6], int64_t& earlier, int64_t& later);
// A time that cannot be turned into local time gives 48, 0, 0, 255, 255, 255.
void RecordFromTime(int64_t t, uint8_t record[6]);
