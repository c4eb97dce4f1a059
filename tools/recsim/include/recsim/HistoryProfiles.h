#pragma once
// Recorders that hold a history, for the upload. Each is a driver profile (DriverProfiles.h)
// whose channels also keep recorded values: the value of channel c recorded at time t comes
// from one signal model, HistoryValue, and the live value registers hold the model's value
// at the newest record, so an upload and an acquisition of the same signal agree.
//
// The four ways a recorder hands out its history:
// - value rings (P family and K6): each channel's ring of 262144 2-byte values, the newest
//   record at the ring pointer, read in 256-byte blocks (function 0x13, 32-bit address);
// - history by calendar time (K family): function 0x13 with the local time, a record count
//   and the channel count; the records from that time on, channel values in order;
// - history by record time (four-channel model): function 0x13 with seconds + 28800 and a
//   count; records of 8 bytes whose first values are the channels';
// - time information (function 0x14) as each family answers it.
#include <cstdint>
#include <string>

#include "recsim/CRecorderProfile.h"

struct SimHistory {
    std::string plugin;  // "P4HN3", "P6HN7", "K6HN7", a K-family plug-in or "K77U3"
    int channels = 4;
    int interval = 10;         // seconds between records
    int64_t last = 0;          // time of the newest record (a multiple of the interval)
    uint32_t ringPointer = 0;  // value-ring designs: ring index of the newest record
    uint8_t station = 8;
};

inline constexpr uint32_t kSimRingSize = 262144;

// The recorded value of channel c at record time t, as the plug-in's recorder sends it.
uint16_t HistoryValue(const std::string& plugin, int channel, int64_t t);

// The oldest record time the recorder reports.
int64_t SimHistoryFirst(const SimHistory& history);

// False for an unknown plug-in, an interval the model cannot report or too many channels.
bool MakeHistoryProfile(const SimHistory& history, CRecorderProfile* profile);
