#pragma once
// Item timestamps: 100-nanosecond intervals since 1601-01-01 UTC.
#include <cstdint>
#include <string>

using FILETIME = uint64_t;

FILETIME FileTimeNow();
FILETIME FileTimeFromUnixMs(int64_t ms);
// Days since 1899-12-30 (the variant date), to the millisecond and back; exact both ways for
// whole milliseconds.
double FileTimeToVariantDate(FILETIME time);
FILETIME VariantDateToFileTime(double date);
// "YYYY-MM-DD HH:MM:SS.mmm" in UTC; "-" for time 0 (never set).
std::string FileTimeToText(FILETIME time);
