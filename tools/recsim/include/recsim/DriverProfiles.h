#pragma once
// Recorders for the driver plug-ins. One description of what a recorder holds (device name,
// and per channel tag, unit, settings, signal type, state, current value and total) is laid
// out in each model's own memory and register map, so every plug-in can be driven end to end
// and its answers compared with the description.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recsim/CRecorderProfile.h"

struct SimSetting {
    int16_t value;
    uint8_t decimals;
};

struct SimChannel {
    std::string tag;   // as stored; a tag as long as the field fills it without a zero
    std::string unit;  // as stored; may hold the recorder's glyph escapes (0x80, code)
    // Range low, range high, low-low, low, high, high-high, hysteresis.
    std::array<SimSetting, 7> settings;
    std::array<uint8_t, 2> alternateDecimals;  // range low and high, where a layout has them
    uint8_t signalType;
    bool inUse;
    int32_t value;  // models with 16-bit values keep its low 16 bits
    int64_t total;  // models with 32-bit totals keep its low 32 bits
};

struct SimRecorderContent {
    std::string deviceName;
    std::vector<SimChannel> channels;
};

// The recorder of the plug-in with the given number of channels: full-width texts, units as
// that family writes them (glyph escapes where it uses them), every signal type family,
// switched-off channels in both channel groups, a value beyond 16 bits and totals beyond 32
// bits and below zero. The four-channel recorder holds its logarithmic range ends and every
// value in its own encoding, each value on its channel's range.
SimRecorderContent StandardRecorderContent(const std::string& plugin, int channels);

// The 16-bit value the named plug-in's recorder sends for the channel at a position (0 to 1)
// of its measuring range: a fraction of 65535 of it, except on the four-channel recorder,
// whose linear values are numbers with the range's decimal count and whose logarithmic values
// carry an exponent and a mantissa.
uint16_t SimRawValue(const std::string& plugin, const SimChannel& channel, double position);

// The recorder of the model the named plug-in serves, holding the content. False for an
// unknown plug-in or content that does not fit the model's map (too many channels for its
// value and total registers, channel states its rule cannot express).
bool MakeDriverProfile(const std::string& plugin, const SimRecorderContent& content,
                       CRecorderProfile* profile);
// How many channels the model's registers hold before values and totals overlap.
int DriverProfileChannels(const std::string& plugin);
// The plug-in names, and their recorders with the standard content and all channels they hold.
std::vector<std::string> DriverProfileNames();
bool FindDriverProfile(const std::string& name, CRecorderProfile* profile);

// A flow meter of the station-polling plug-in: read mode 0 (it answers the ASCII identity
// query), or 1 to 4 (found from its RTU identity text).
struct SimMeter {
    uint8_t station;
    int mode;
    std::vector<float> values;
    std::vector<double> totals;
};

// Three meters of modes 0, 1 and 4 at stations 1, 2 and 3, four channels each.
std::vector<SimMeter> StandardMeters();
CRecorderProfile MakeMeterProfile(const SimMeter& meter);
