/*
 * Converts between FILETIME (10,000 ticks per millisecond since 1601), Unix milliseconds and dates
 * counted in days since 1899-12-30, and prints a FILETIME as UTC text. Apart from the clock
 * reading, everything passes through whole Unix milliseconds, so finer ticks are lost.
 */
#include "opctoolkit/FileTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr int64_t kTicksPerMs = 10'000;
constexpr int64_t kMsPerDay = 86'400'000;
// 1601-01-01 to 1970-01-01, and 1899-12-30 to 1970-01-01, in milliseconds.
constexpr int64_t kFileEpochToUnixMs = 11'644'473'600'000;
constexpr int64_t kDateEpochToUnixMs = 2'209'161'600'000;

}  // namespace

FILETIME FileTimeNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<FILETIME>(
        std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10 +
        kFileEpochToUnixMs * kTicksPerMs);
}

FILETIME FileTimeFromUnixMs(int64_t ms) {
    return static_cast<FILETIME>((ms + kFileEpochToUnixMs) * kTicksPerMs);
}

double FileTimeToVariantDate(FILETIME time) {
    const int64_t unixMs = static_cast<int64_t>(time / kTicksPerMs) - kFileEpochToUnixMs;
    return static_cast<double>(unixMs + kDateEpochToUnixMs) / kMsPerDay;
}

FILETIME VariantDateToFileTime(double date) {
    // Rounded, since a fraction of a day is seldom exact in a double and truncation could lose a
    // millisecond. 25569.5 gives 43,200,000 ms, noon on 1970-01-01.
    const auto ms = static_cast<int64_t>(std::llround(date * kMsPerDay)) - kDateEpochToUnixMs;
    return FileTimeFromUnixMs(ms);
}

std::string FileTimeToText(FILETIME time) {
    if (time == 0)
        return "-";
    const int64_t unixMs = static_cast<int64_t>(time / kTicksPerMs) - kFileEpochToUnixMs;
    // Rounds down before 1970 too: -1 ms gives second -1 and 999 ms, where plain division would
    // leave a negative millisecond part.
    const time_t seconds = static_cast<time_t>(unixMs >= 0 ? unixMs / 1000 : (unixMs - 999) / 1000);
    tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", parts.tm_year + 1900,
             parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
             static_cast<int>(unixMs - static_cast<int64_t>(seconds) * 1000));
    return text;
}
