#pragma once
// The poll thread's work: reads every channel's current value through the driver into the
// shared latest values, and the channel totals into the data file, until the stop event is
// set. Two schedules: a 100 ms pause after each pass, or (models whose code has 'K' as third
// character) a fixed one-second schedule on the process clock with catch-up reads. The
// first-data event follows the first value read, before that pass's totals.
#include <cstdint>

class CAcqClock;
class CAcqShared;
class CAcqSleeper;
class CDevice;

class CPollLoop {
  public:
    static constexpr uint32_t kPassPauseMs = 100;
    static constexpr uint32_t kScheduleLookMs = 1;
    static constexpr int64_t kSchedulePeriodMs = 1000;
    // Totals are read on the first pass and then on every eighth pass of the 100 ms schedule.
    static constexpr int kTotalsEveryPasses = 8;
    // The fifth consecutive failed read clears the communication-ok flag.
    static constexpr int kFailuresTolerated = 4;

    CPollLoop(CDevice& device, CAcqShared& shared, CAcqClock& clock, CAcqSleeper& sleeper,
              int channels, int valueSize);

    void RunNormal();
    void RunTimed();

  private:
    void ReadValuesOnce();
    void ReadTotals();

    CDevice& m_device;
    CAcqShared& m_shared;
    CAcqClock& m_clock;
    CAcqSleeper& m_sleeper;
    int m_channels;
    int m_valueSize;
    int m_failures = 0;
};
