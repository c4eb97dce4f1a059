/*
 * Plays a device for tests, answering from m_state and from fixed formulas; 1 means success and 0
 * failure. Tests can make value and total reads fail through the state and follow them through its
 * counters. The range, alarm and hysteresis reads all go through Setting, whose numbers tell
 * channel and kind apart.
 */
#include "CFakeDevice.h"

#include <cstdio>
#include <cstring>

int32_t CFakeDevice::GetDriverName(char* text) {
    std::strcpy(text, "Fake");
    return 1;
}

int32_t CFakeDevice::GetModelName(char* text) {
    std::strcpy(text, "FAKE");
    return 1;
}

int32_t CFakeDevice::ReadValues(int16_t count, uint8_t* buffer) {
    // Counted before any failure is decided, so valueReads includes failed reads while goodReads
    // does not.
    ++m_state.valueReads;
    // Runs before the failure flags are tested, so the hook can still make this very read fail.
    if (m_state.onRead)
        m_state.onRead();
    if (m_state.failValues.load())
        return 0;
    // A countdown: with 2 here the next two reads return 0 and the third delivers values. Reads
    // refused by failValues above do not use it up.
    if (m_state.failNextValues.load() > 0) {
        --m_state.failNextValues;
        return 0;
    }
    const int read = ++m_state.goodReads;
    for (int ch = 0; ch < count; ++ch) {
        const int16_t value = FakeDeviceState::ValueAt(ch, read);
        // Copies the first valueSize bytes of a 16-bit value in host byte order, so valueSize must
        // not exceed 2. The buffer needs count times valueSize bytes.
        std::memcpy(buffer + ch * m_state.valueSize, &value, m_state.valueSize);
    }
    return 1;
}

int32_t CFakeDevice::Attach(CModbusMaster* link) {
    m_state.attachedLink = link;
    return 1;
}

int32_t CFakeDevice::ReadDeviceName(char* text) {
    // Longer names are cut to fit kDeviceTextSize, which includes the NUL.
    std::snprintf(text, kDeviceTextSize, "%s", m_state.deviceName.c_str());
    return 1;
}

int32_t CFakeDevice::ReadDeviceParam(int16_t* word) {
    *word = 0;
    return 1;
}

int32_t CFakeDevice::ReadChannelUnit(int16_t channel, char* text) {
    std::snprintf(text, kDeviceTextSize, "U%d", channel);
    return 1;
}

int32_t CFakeDevice::ReadChannelTag(int16_t channel, char* text) {
    std::snprintf(text, kDeviceTextSize, "Tag %d", channel);
    return 1;
}

// Setting k of a channel: the number channel x 10 + k with k decimals.
int32_t CFakeDevice::Setting(int16_t channel, int kind, _tagByteFloat* value) {
    // Channel 30 with kind 2 gives 302, 0x012E: low byte 0x2E, high byte 0x01, two decimals.
    const int16_t number = static_cast<int16_t>(channel * 10 + kind);
    value->nLow = static_cast<uint8_t>(number & 0xFF);
    value->nHigh = static_cast<uint8_t>((number >> 8) & 0xFF);
    value->nDecimals = static_cast<uint8_t>(kind);
    return 1;
}

int32_t CFakeDevice::ReadRangeLow(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 0, value);
}
int32_t CFakeDevice::ReadRangeHigh(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 1, value);
}
int32_t CFakeDevice::ReadAlarmLowLow(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 2, value);
}
int32_t CFakeDevice::ReadAlarmLow(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 3, value);
}
int32_t CFakeDevice::ReadAlarmHigh(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 4, value);
}
int32_t CFakeDevice::ReadAlarmHighHigh(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 5, value);
}
int32_t CFakeDevice::ReadHysteresis(int16_t channel, _tagByteFloat* value) {
    return Setting(channel, 6, value);
}

int32_t CFakeDevice::ReadSignalType(int16_t, uint8_t* type) {
    *type = 0;
    return 1;
}

int32_t CFakeDevice::ReadChannelTotal(int16_t channel, int64_t* total) {
    // Failed reads count here as well.
    ++m_state.totalReads;
    if (m_state.failTotals.load())
        return 0;
    *total = FakeDeviceState::TotalOf(channel);
    return 1;
}

int32_t CFakeDevice::ReadChannelState(int16_t, uint8_t* state) {
    *state = 1;
    return 1;
}

int32_t CFakeDevice::ShowMessage(const char*) {
    return 1;
}
