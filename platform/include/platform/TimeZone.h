#pragma once
// Local offset from UTC from the system time-zone database, daylight saving included.
#include <cstdint>

// Exact offset in seconds (a half-hour zone keeps its half hour).
int32_t GetUtcOffsetSeconds(int64_t t);
// The offset in hours; fractional for zones that are not whole hours from UTC.
double GetUtcOffsetHours(int64_t t);
// Turns seconds counted in local time (as segmented files store them) into seconds since
// 1970 UTC; null does nothing.
void LocalToUtc(int64_t* t);
