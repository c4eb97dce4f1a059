#pragma once
// The interface of the station-polling plug-in: several meters share one line, so every read
// takes the station address, and the plug-in finds each meter's register map (its read mode)
// from the meter's identity answer.
#include <cstdint>

class CModbusMaster;

// The version node of the station-polling plug-in's GetDevice export (see CDevice.h).
inline constexpr char kStationInterfaceVersion[] = "TAVLO_STATION_1";

inline constexpr int kStationMaxChannels = 64;

class CStationDevice {
  public:
    // Stores mode & 0xFF; a mode outside 0 to 4 is detected again by the next read.
    virtual void SetReadMode(int32_t mode) = 0;
    // count (0 to 64) 32-bit words, channel 0 first. Both reads give 1, or 0 when the station
    // answers no identity request (with no channels too), the link is closed or a page fails.
    virtual int32_t ReadInstantValues(uint8_t station, int16_t count, uint32_t* values) = 0;
    virtual int32_t Attach(CModbusMaster* link) = 0;
    // totals[i] is channel first + i; first + count must not pass 64.
    virtual int32_t ReadTotals(uint8_t station, int16_t first, int16_t count, double* totals) = 0;
    virtual int32_t ShowMessage(const char* text) = 0;
    virtual ~CStationDevice() = default;
};

using GetStationDeviceFunction = CStationDevice* (*)(CStationDevice** device);
