/*
 * Plays the main program's part towards a plug-in and copies the answers into a HostSetup. An
 * answer of 0 to a set-up read, or a channel count of 0, ends the set-up with ok false, and what
 * was read before stays in place. RunHostPoll relies on the channel count, value size and channel
 * list of a successful set-up.
 */
#include "PluginCalls.h"

#include <cstring>

namespace {

bool ReadChannel(CDevice& device, int16_t c, bool asksChannelState, _tagByteFloat& scratch,
                 HostChannel& channel) {
    char text[kDeviceTextSize] = {};
    if (device.ReadChannelTag(c, text) == 0)
        return false;
    channel.tag = text;
    char unit[kDeviceTextSize] = {};
    if (device.ReadChannelUnit(c, unit) == 0)
        return false;
    channel.unit = unit;
    using Read = int32_t (CDevice::*)(int16_t, _tagByteFloat*);
    // The order here fixes the index in channel.settings, from 0 for range low to 6 for
    // hysteresis.
    const Read reads[7] = {&CDevice::ReadRangeLow,    &CDevice::ReadRangeHigh,
                           &CDevice::ReadAlarmLowLow, &CDevice::ReadAlarmLow,
                           &CDevice::ReadAlarmHigh,   &CDevice::ReadAlarmHighHigh,
                           &CDevice::ReadHysteresis};
    for (size_t i = 0; i < 7; ++i) {
        // The scratch value is not cleared between reads, so a byte the plug-in leaves unwritten
        // carries over from the preceding setting or channel.
        if ((device.*reads[i])(c, &scratch) == 0)
            return false;
        channel.settings[i] = scratch;
    }
    if (device.ReadSignalType(c, &channel.signalType) == 0)
        return false;
    // When the state is not asked for, it keeps its default 1.
    return !asksChannelState || device.ReadChannelState(c, &channel.state) != 0;
}

}  // namespace

HostSetup RunHostSetup(CDevice& device, CModbusMaster* link, bool asksChannelState) {
    HostSetup setup;
    device.Attach(link);
    setup.capacity = device.GetRecordCapacity();
    setup.valueSize = device.GetValueSize();
    char name[kDeviceTextSize] = {};
    if (device.ReadDeviceName(name) == 0)
        return setup;
    setup.deviceName = name;
    // The low byte alone counts, so an answer of 256 becomes 0 and fails the set-up.
    setup.channelCount = device.ReadChannelCount() & 0xFF;
    if (setup.channelCount == 0)
        return setup;
    _tagByteFloat scratch{};
    setup.channels.resize(setup.channelCount);
    for (int c = 0; c < setup.channelCount; ++c)
        if (!ReadChannel(device, static_cast<int16_t>(c), asksChannelState, scratch,
                         setup.channels[c]))
            return setup;
    setup.ok = true;
    return setup;
}

bool RunHostPoll(CDevice& device, HostSetup& setup, int64_t totalBefore) {
    // Room for the largest masked count: 255 channels of 2 bytes take 510.
    uint8_t values[512] = {};
    const auto count = static_cast<int16_t>(setup.channelCount);
    if (device.ReadValues(count, values) == 0)
        return false;
    bool ok = true;
    for (int c = 0; c < count; ++c) {
        std::memcpy(&setup.channels[c].value, values + setup.valueSize * c, sizeof(int16_t));
        int64_t total = totalBefore;
        // The call stands left of &&, so the remaining totals are still read after one has failed.
        ok = device.ReadChannelTotal(static_cast<int16_t>(c), &total) != 0 && ok;
        setup.channels[c].total = total;
    }
    return ok;
}
