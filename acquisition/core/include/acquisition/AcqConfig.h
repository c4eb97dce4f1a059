#pragma once
// The staging header of a set-up: what the recorder reported, kept apart from the data file
// until the new temporary file exists, so a failed or cancelled set-up leaves the previous
// acquisition's data as it was.
#include <array>
#include <cstdint>

struct AcqChannelConfig {
    char name[32];
    char unit[32];  // bytes 0-15 the unit text as the plug-in hands it over
    // The packed 3-byte settings as the recorder reports them.
    uint8_t rangeLow[3];
    uint8_t rangeHigh[3];
    uint8_t alarmLowLow[3];
    uint8_t alarmLow[3];
    uint8_t alarmHigh[3];
    uint8_t alarmHighHigh[3];
    uint8_t hysteresis[3];
    uint8_t signalType;
    uint8_t state;  // 0 hidden, 1 shown, 2 switched off
};

struct AcqConfig {
    static constexpr int kMaxChannels = 64;

    char model[16];   // the model code after the fix-ups
    char device[32];  // device name
    uint32_t capacity;
    uint8_t valueSize;
    int interval;  // seconds between records, from the serial parameters
    uint8_t address;
    int channels;
    std::array<AcqChannelConfig, kMaxChannels> channel;
};
