#include "recsim/LiveRecorder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxChannels = 14;
constexpr double kPi = 3.14159265358979;
constexpr double kSwing = 0.4;  // of the range, either side of its middle
// The decimal bytes a logarithmic channel's range ends carry are their exponents (the
// four-channel recorder's are in the numbers): 1.0E-02 to 1.0E+03, around its alarm limits.
constexpr uint8_t kLogLowExponent = 0xFE;
constexpr uint8_t kLogHighExponent = 3;

bool IsLinear(uint8_t signalType) {
    return signalType == 0 || signalType == 'P';
}

}  // namespace

SimRecorderContent LiveRecorderContent(const std::string& plugin) {
    const int channels = std::min(DriverProfileChannels(plugin), kMaxChannels);
    if (channels <= 0)
        return {};
    SimRecorderContent content = StandardRecorderContent(plugin, channels);
    for (SimChannel& channel : content.channels) {
        if (IsLinear(channel.signalType)) {
            channel.settings[0] = {0, 0};
            channel.settings[1] = {1000, 0};
        } else {
            channel.settings[0].decimals = kLogLowExponent;
            channel.settings[1].decimals = kLogHighExponent;
            channel.alternateDecimals = {kLogLowExponent, kLogHighExponent};
        }
    }
    return content;
}

void MoveLiveRecorder(const std::string& plugin, int step, SimRecorderContent* content) {
    for (size_t c = 0; c < content->channels.size(); ++c) {
        SimChannel& channel = content->channels[c];
        const double phase = 2.0 * kPi * step / (40.0 + 13.0 * static_cast<double>(c));
        const double position = 0.5 + kSwing * std::sin(phase + static_cast<double>(c));
        channel.value = SimRawValue(plugin, channel, position);
        channel.total += 1 + static_cast<int64_t>(c);
    }
}
