/*
 * Supplies milliseconds from the steady clock for measuring intervals and whole seconds from the
 * system clock for dates.
 */
#include "acquisition/CSystemClock.h"

#include <chrono>

int64_t CSystemClock::MonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t CSystemClock::WallSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
