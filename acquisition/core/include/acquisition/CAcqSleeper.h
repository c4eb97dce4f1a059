#pragma once
// The pauses of the poll loops. Tests replace it to advance a virtual clock instead.
#include <cstdint>

class CAcqSleeper {
  public:
    virtual ~CAcqSleeper() = default;
    virtual void Sleep(uint32_t milliseconds) = 0;
};
