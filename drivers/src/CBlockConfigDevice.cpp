/*
 * Answers the host from two sources: a configuration image copied from the recorder by Attach, and
 * live reads for values, totals and channel states. Attach has to succeed before the device name,
 * parameter word, channel count or channel settings can be asked; those answers then cause no
 * traffic and show the configuration as it was at that time. Live reads need only the link. Driver
 * text, model text and sizes are constants and need neither.
 */
#include "CBlockConfigDevice.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ChannelStates.h"
#include "DriverMessage.h"
#include "PagedRead.h"
#include "RecorderText.h"
#include "RegisterWords.h"
#include "link/CModbusMaster.h"

namespace {

constexpr int32_t kRecordCapacity = 0x40000;
constexpr uint8_t kValueSize = 2;
constexpr std::string_view kDriverText = "NQ6555's Driver";
constexpr std::string_view kModelText = "K77U3";
constexpr uint16_t kValuesRegister = 30000;
constexpr uint16_t kTotalsRegister = 30012;
constexpr uint16_t kStateTableAddress = 0x1DC8;
constexpr int kStateTableChannels = 40;

}  // namespace

CBlockConfigDevice::~CBlockConfigDevice() {
    // The link belongs to the host, so it is only forgotten here, not closed.
    m_link = nullptr;
}

int32_t CBlockConfigDevice::GetRecordCapacity() {
    return kRecordCapacity;
}

int32_t CBlockConfigDevice::GetDriverName(char* text) {
    CopyDeviceText(kDriverText, text);
    return 1;
}

int32_t CBlockConfigDevice::GetModelName(char* text) {
    CopyDeviceText(kModelText, text);
    return 1;
}

uint8_t CBlockConfigDevice::GetValueSize() {
    return kValueSize;
}

int32_t CBlockConfigDevice::ReadValues(int16_t count, uint8_t* buffer) {
    // The count is checked before use because the wire buffer below has room for exactly
    // kDeviceMaxChannels values.
    if (m_link == nullptr || count < 0 || count > kDeviceMaxChannels)
        return 0;
    std::array<uint8_t, 2 * kDeviceMaxChannels> wire{};
    if (ReadInPages(*m_link, InputRegisterPages(), kValuesRegister,
                    static_cast<uint16_t>(kValueSize * count), wire.data()) == 0)
        return 0;
    // The host's buffer is written only after the whole read has succeeded, so a failure leaves it
    // untouched. Each word is turned from wire order into host order on the way.
    for (int channel = 0; channel < count; ++channel) {
        const uint16_t word = WireWord(wire.data() + kValueSize * channel);
        // memcpy is used because a byte buffer need not be aligned for 16-bit access.
        std::memcpy(buffer + kValueSize * channel, &word, sizeof word);
    }
    return 1;
}

int32_t CBlockConfigDevice::Attach(CModbusMaster* link) {
    // The link is stored before the blocks are read, so values, totals and states can be asked
    // even when the configuration read fails. A null link makes those live reads answer 0, but
    // does not clear an image loaded earlier.
    m_link = link;
    if (m_link == nullptr)
        return 0;
    // Each block lands at its own offset in the image, which lets the Block functions find their
    // fields without knowing how the transfer was divided.
    for (const K77Image::Block& block : K77Image::kBlocks)
        if (ReadInPages(*m_link, HoldingRegisterPages(), block.firstRegister, block.bytes,
                        m_image.data() + block.imageOffset) == 0)
            return 0;
    // Set only after the last block, so when a first attach fails, the configuration questions
    // keep answering 0 instead of reading a partly filled image.
    m_loaded = 1;
    return 1;
}

int32_t CBlockConfigDevice::ReadDeviceName(char* text) {
    if (m_loaded == 0)
        return 0;
    // The width limits how much of the image is taken as the name; kDeviceTextSize limits what is
    // written to the host's buffer.
    CopyRecorderText(text, kDeviceTextSize, m_image.data() + K77Image::kAlias,
                     kBlockDeviceNameWidth);
    return 1;
}

int32_t CBlockConfigDevice::ReadDeviceParam(int16_t* word) {
    if (m_loaded == 0)
        return 0;
    *word = BlockConfigWord(m_image.data());
    return 1;
}

int16_t CBlockConfigDevice::ReadChannelCount() {
    if (m_loaded == 0)
        return 0;
    const int16_t count = BlockChannelCount(m_image.data());
    // The count comes from the recorder as a signed number, so zero, negative and oversized values
    // all become 0, the interface's sign for an unusable count.
    return count > 0 && count <= kDeviceMaxChannels ? count : 0;
}

int32_t CBlockConfigDevice::ReadChannelUnit(int16_t channel, char* text) {
    if (!HasChannel(channel))
        return 0;
    CopyBlockChannelUnit(m_image.data(), channel, text, kDeviceTextSize);
    return 1;
}

int32_t CBlockConfigDevice::ReadChannelTag(int16_t channel, char* text) {
    if (!HasChannel(channel))
        return 0;
    CopyRecorderText(text, kDeviceTextSize, BlockChannelTag(m_image.data(), channel),
                     K77Image::kNameWidth);
    return 1;
}

int32_t CBlockConfigDevice::ReadHysteresis(int16_t channel, _tagByteFloat* value) {
    if (!HasChannel(channel))
        return 0;
    *value = BlockHysteresis(m_image.data(), channel);
    return 1;
}

int32_t CBlockConfigDevice::ReadAlarmHighHigh(int16_t channel, _tagByteFloat* value) {
    return ReadAlarm(channel, AlarmLimit::HighHigh, value);
}

int32_t CBlockConfigDevice::ReadAlarmHigh(int16_t channel, _tagByteFloat* value) {
    return ReadAlarm(channel, AlarmLimit::High, value);
}

int32_t CBlockConfigDevice::ReadAlarmLowLow(int16_t channel, _tagByteFloat* value) {
    return ReadAlarm(channel, AlarmLimit::LowLow, value);
}

int32_t CBlockConfigDevice::ReadAlarmLow(int16_t channel, _tagByteFloat* value) {
    return ReadAlarm(channel, AlarmLimit::Low, value);
}

int32_t CBlockConfigDevice::ReadRangeHigh(int16_t channel, _tagByteFloat* value) {
    if (!HasChannel(channel))
        return 0;
    *value = BlockRange(m_image.data(), channel, true);
    return 1;
}

int32_t CBlockConfigDevice::ReadRangeLow(int16_t channel, _tagByteFloat* value) {
    if (!HasChannel(channel))
        return 0;
    *value = BlockRange(m_image.data(), channel, false);
    return 1;
}

int32_t CBlockConfigDevice::ReadSignalType(int16_t channel, uint8_t* type) {
    if (!HasChannel(channel))
        return 0;
    *type = BlockSignalType(m_image.data(), channel);
    return 1;
}

int32_t CBlockConfigDevice::ReadChannelTotal(int16_t channel, int64_t* total) {
    if (m_link == nullptr || channel < 0 || channel >= kDeviceMaxChannels)
        return 0;
    uint8_t wire[4] = {};
    if (ReadInPages(*m_link, InputRegisterPages(),
                    static_cast<uint16_t>(kTotalsRegister + 2 * channel), sizeof wire, wire) == 0)
        return 0;
    *total = static_cast<int64_t>(WireUInt32(wire));
    return 1;
}

int32_t CBlockConfigDevice::ReadChannelState(int16_t channel, uint8_t* state) {
    // The state table is shorter than the interface's channel limit: channels 40 to 63 are refused
    // before they could index past its end.
    if (m_link == nullptr || channel < 0 || channel >= kStateTableChannels)
        return 0;
    std::array<uint8_t, kStateTableChannels> table{};
    // The whole table is read again at each call, so the answer is the current state, at the cost
    // of one table read per channel asked.
    if (ReadInPages(*m_link, MemoryPages(), kStateTableAddress, kStateTableChannels,
                    table.data()) == 0)
        return 0;
    *state = StateFromTable(table.data(), channel);
    return 1;
}

int32_t CBlockConfigDevice::ShowMessage(const char* text) {
    return ShowDriverMessage(text);
}

bool CBlockConfigDevice::HasChannel(int16_t channel) const {
    // Guards each access to a channel's entry in the image, since the Block functions turn the
    // channel into an offset unchecked.
    return m_loaded != 0 && channel >= 0 && channel < K77Image::kChannels;
}

// Shared by the four alarm questions, which differ only in the limit they pass.
int32_t CBlockConfigDevice::ReadAlarm(int16_t channel, AlarmLimit limit, _tagByteFloat* value) {
    if (!HasChannel(channel))
        return 0;
    *value = BlockAlarmLimit(m_image.data(), channel, limit);
    return 1;
}
