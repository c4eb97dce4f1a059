#pragma once
// The items' timestamps from the system clock.
#include "opcserver/ServiceParts.h"

class CSystemFileClock : public CServiceClock {
  public:
    FILETIME Now() override { return FileTimeNow(); }
};
