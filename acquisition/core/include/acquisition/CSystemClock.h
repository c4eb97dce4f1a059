#pragma once
// The real clocks: steady_clock for the schedule, system_clock for record times.
#include "acquisition/CAcqClock.h"

class CSystemClock : public CAcqClock {
  public:
    int64_t MonotonicMs() override;
    int64_t WallSeconds() override;
};
