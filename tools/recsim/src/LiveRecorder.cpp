#include "recsim/LiveRecorder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxChannels = 14;
constexpr double kPi = 3.14159265358979;
constexpr double kSwing = 0.4;  // of the range, either side of its middle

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
