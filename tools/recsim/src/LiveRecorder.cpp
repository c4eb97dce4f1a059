#include "recsim/LiveRecorder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxChannels = 14;
constexpr double kPi = 3.14159265358979;

}  // namespace

SimRecorderContent LiveRecorderContent(const std::string& plugin) {
    const int channels = std::min(DriverProfileChannels(plugin), kMaxChannels);
    return channels > 0 ? StandardRecorderContent(plugin, channels) : SimRecorderContent{};
}

// Values are fractions of 65535 of the measuring range.
void MoveLiveRecorder(int step, SimRecorderContent* content) {
    for (size_t c = 0; c < content->channels.size(); ++c) {
        SimChannel& channel = content->channels[c];
        const double phase = 2.0 * kPi * step / (40.0 + 13.0 * static_cast<double>(c));
        channel.value = static_cast<int32_t>(32768.0 + 26000.0 * std::sin(phase + c));
        channel.settings[0] = {0, 0};
        channel.settings[1] = {1000, 0};
        channel.total += 1 + static_cast<int64_t>(c);
    }
}
