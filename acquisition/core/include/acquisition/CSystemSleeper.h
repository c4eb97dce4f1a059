#pragma once
// Sleeps the calling thread.
#include "acquisition/CAcqSleeper.h"

class CSystemSleeper : public CAcqSleeper {
  public:
    void Sleep(uint32_t milliseconds) override;
};
