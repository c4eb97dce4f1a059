#pragma once
// The clocks the acquisition reads: the process clock that paces the one-second poll schedule
// and the calendar clock that stamps the first record. Tests replace both with virtual time.
#include <cstdint>

class CAcqClock {
  public:
    virtual ~CAcqClock() = default;
    // Milliseconds of a monotonic clock.
    virtual int64_t MonotonicMs() = 0;
    // Seconds since 1970.
    virtual int64_t WallSeconds() = 0;
};
