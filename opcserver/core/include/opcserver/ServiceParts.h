#pragma once
// What the poll service works with, each replaceable by a test: the serial link, the
// station-polling driver and the clock of the items' timestamps. (Pauses go through the
// acquisition's CAcqSleeper.)
#include "opctoolkit/FileTime.h"
#include "settings/ComParam.h"

class CModbusMaster;
class CStationDevice;

class CServiceLink {
  public:
    virtual ~CServiceLink() = default;
    virtual bool Open(const _tagComParam& param) = 0;
    virtual void Close() = 0;
    // Ends the current wait on the line at once (the read fails).
    virtual void Interrupt() = 0;
    // What the driver is attached to.
    virtual CModbusMaster* Master() = 0;
};

class CStationLoader {
  public:
    virtual ~CStationLoader() = default;
    // The driver's device, loaded anew; null when there is no driver.
    virtual CStationDevice* Load() = 0;
};

class CServiceClock {
  public:
    virtual ~CServiceClock() = default;
    virtual FILETIME Now() = 0;
};
