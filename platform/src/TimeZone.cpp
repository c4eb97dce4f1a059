#include "platform/TimeZone.h"

#include <ctime>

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
    // The offset in force when the clock showed the reading: the offset at the reading taken
    // as UTC is only a first guess, wrong for an hour or two around each change of offset.
    const int64_t guess = *t - GetUtcOffsetSeconds(*t);
    *t -= GetUtcOffsetSeconds(guess);
}
