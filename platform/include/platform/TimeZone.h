#pragma once
// Local offset from UTC from the system time-zone database, daylight saving included, and the
// one conversion of local calendar fields into a time.
#include <cstdint>

// Exact offset in seconds (a half-hour zone keeps its half hour).
int32_t GetUtcOffsetSeconds(int64_t t);
// The offset in hours; fractional for zones that are not whole hours from UTC.
double GetUtcOffsetHours(int64_t t);
// Turns seconds counted in local time (as segmented files store them) into seconds since
// 1970 UTC, with LocalFieldsToTime's rule for repeated and skipped readings; null does
// nothing.
void LocalToUtc(int64_t* t);
// The time at which the local clock showed these fields (month 1 to 12; fields beyond their
// range carry over into the next larger one, as mktime does). A reading the clock showed twice
// (the hour repeated when the clock goes back) is the earlier of the two; a reading the clock
// skipped is the one it would have shown without the jump, so it lies the jump's length later.
// mktime alone answers a repeated reading with either, depending on what it converted before.
// False, and t untouched, when the C library cannot convert the fields.
bool LocalFieldsToTime(int year, int month, int day, int hour, int minute, int second, int64_t* t);
// Both times at which the local clock showed these fields: the earlier and the later of a
// repeated reading, the one time twice for any other (a skipped reading as LocalFieldsToTime
// reads it). False, and both untouched, when the C library cannot convert the fields.
bool LocalFieldsToTimes(int year, int month, int day, int hour, int minute, int second,
                        int64_t* earlier, int64_t* later);
// The time of a picked local reading: shown itself when its reading is these fields (a picker
// still showing the time it was given gives that time back, in the repeated hour too), else as
// LocalFieldsToTime.
bool PickedLocalTime(int year, int month, int day, int hour, int minute, int second, int64_t shown,
                     int64_t* t);
