#pragma once
// Virtual time for the poll loops: a pause moves the clock on instead of waiting. A hook runs
// after every pause, so a test can make the scheduler late or set the stop event at a time.
#include <cstdint>
#include <functional>

#include "acquisition/CAcqClock.h"
#include "acquisition/CAcqSleeper.h"

class CVirtualTime : public CAcqClock, public CAcqSleeper {
  public:
    int64_t MonotonicMs() override { return m_now; }
    int64_t WallSeconds() override { return wallStart + m_now / 1000; }
    void Sleep(uint32_t milliseconds) override {
        m_now += milliseconds;
        ++sleeps;
        if (afterSleep)
            afterSleep(m_now);
    }
    void Advance(int64_t milliseconds) { m_now += milliseconds; }

    int64_t wallStart = 1'700'000'000;
    int sleeps = 0;
    std::function<void(int64_t now)> afterSleep;

  private:
    int64_t m_now = 0;
};
