/*
 * Serves several recorder models with one class: the model description given to the constructor
 * chooses addresses, field layout, transfer method and the rules for totals and states.
 * Configuration bytes come through ReadConfiguration, values and totals through ReadRegisters.
 * Channel settings are cut from a descriptor that LoadDescriptor keeps for the channel last read,
 * so consecutive questions about one channel cost one transfer. Totals depend on call order:
 * ReadChannelCount sets how many are fetched, channel 0 fetches them, and other channels answer
 * from that table.
 */
#include "CRegisterDevice.h"

#include <algorithm>
#include <cstring>

#include "ChannelStates.h"
#include "DriverMessage.h"
#include "PagedRead.h"
#include "RecorderText.h"
#include "RegisterWords.h"
#include "link/CModbusMaster.h"

namespace {

constexpr int32_t kRecordCapacity = 0x40000;
constexpr uint8_t kValueSize = 2;
constexpr uint16_t kNameWidth = 17;
constexpr uint16_t kGroupCountsAddress = 0xC01E;
constexpr uint16_t kGroupCountsBytes = 6;
constexpr uint16_t kStateTableAddress = 0x1DC8;
constexpr int kStateTableChannels = 40;

bool IsChannel(int16_t channel) {
    return channel >= 0 && channel < kDeviceMaxChannels;
}

// Copies bytewise because the destination need not be aligned for a 16-bit store.
void StoreHostWord(uint8_t* destination, uint16_t value) {
    std::memcpy(destination, &value, sizeof value);
}

}  // namespace

CRegisterDevice::CRegisterDevice(const DeviceModel& model) : m_model(model) {}

CRegisterDevice::~CRegisterDevice() {
    // The link is borrowed from the host, so it is dropped without being closed.
    m_link = nullptr;
}

int32_t CRegisterDevice::GetRecordCapacity() {
    return kRecordCapacity;
}

int32_t CRegisterDevice::GetDriverName(char* text) {
    CopyDeviceText(m_model.driverText, text);
    return 1;
}

int32_t CRegisterDevice::GetModelName(char* text) {
    CopyDeviceText(m_model.modelText, text);
    return 1;
}

uint8_t CRegisterDevice::GetValueSize() {
    return kValueSize;
}

int32_t CRegisterDevice::ReadValues(int16_t count, uint8_t* buffer) {
    if (count < 0 || count > kDeviceMaxChannels)
        return 0;
    // A register is two bytes on the wire: 8 channels at two registers each need 32 bytes, and
    // channel 3 starts at byte 12.
    const size_t wireBytes = 2u * m_model.registersPerValue;
    // Sized for 64 channels of two registers, so a model must not use more than two registers per
    // value.
    std::array<uint8_t, 4 * kDeviceMaxChannels> wire{};
    if (!ReadRegisters(m_model.valuesRegister, static_cast<uint16_t>(count * wireBytes),
                       wire.data()))
        return 0;
    for (int channel = 0; channel < count; ++channel) {
        const uint8_t* value = wire.data() + wireBytes * channel;
        // Whichever width the recorder sends, the host gets 16 bits per channel, as GetValueSize
        // promises; a two-register value is reduced by WirePairAsInt16.
        const uint16_t word = m_model.registersPerValue == 2
                                  ? static_cast<uint16_t>(WirePairAsInt16(value))
                                  : WireWord(value);
        StoreHostWord(buffer + kValueSize * channel, word);
    }
    return 1;
}

int32_t CRegisterDevice::Attach(CModbusMaster* link) {
    // Nothing is read here, so attaching succeeds even with a null link; the reads that need the
    // link then answer 0.
    m_link = link;
    return 1;
}

int32_t CRegisterDevice::ReadDeviceName(char* text) {
    std::array<uint8_t, kNameWidth> name{};
    if (!ReadConfiguration(m_model.nameAddress, kNameWidth, name.data()))
        return 0;
    CopyRecorderText(text, kDeviceTextSize, name.data(), name.size());
    return 1;
}

// No parameter word is read for these models, so the answer is always 0 and the output stays
// untouched.
int32_t CRegisterDevice::ReadDeviceParam(int16_t*) {
    return 0;
}

int16_t CRegisterDevice::ReadChannelCount() {
    uint8_t count = 0;
    if (!ReadConfiguration(m_model.countAddress, 1, &count))
        return 0;
    // The count is a single byte from the recorder. A value outside 1 to 64 is refused and
    // m_channelCount keeps its former value.
    if (count == 0 || count > kDeviceMaxChannels)
        return 0;
    // ReadTotalsTable sizes its reads by this member, so the count must be asked before the
    // totals.
    m_channelCount = count;
    return count;
}

int32_t CRegisterDevice::ReadChannelUnit(int16_t channel, char* text) {
    if (!LoadDescriptor(channel))
        return 0;
    // Whether glyph codes in the unit are rewritten depends on the model.
    CopyDescriptorUnit(m_descriptor.data(), m_model.layout, m_model.rewriteUnitGlyphs, text,
                       kDeviceTextSize);
    return 1;
}

int32_t CRegisterDevice::ReadChannelTag(int16_t channel, char* text) {
    if (!LoadDescriptor(channel))
        return 0;
    const DescriptorField field = DescriptorTag(m_model.layout);
    CopyRecorderText(text, kDeviceTextSize, m_descriptor.data() + field.offset, field.width);
    return 1;
}

int32_t CRegisterDevice::ReadHysteresis(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::Hysteresis, value);
}

int32_t CRegisterDevice::ReadAlarmHighHigh(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::HighHigh, value);
}

int32_t CRegisterDevice::ReadAlarmHigh(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::High, value);
}

int32_t CRegisterDevice::ReadAlarmLowLow(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::LowLow, value);
}

int32_t CRegisterDevice::ReadAlarmLow(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::Low, value);
}

int32_t CRegisterDevice::ReadRangeHigh(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::RangeHigh, value);
}

int32_t CRegisterDevice::ReadRangeLow(int16_t channel, _tagByteFloat* value) {
    return ReadSetting(channel, Setting::RangeLow, value);
}

// The model decides where the type comes from. Two of the sources give 0, but still fail for a bad
// channel or a missing link, so success means the same for each model.
int32_t CRegisterDevice::ReadSignalType(int16_t channel, uint8_t* type) {
    switch (m_model.signalType) {
        case SignalTypeSource::Descriptor:
            // The flag selects another way of reading the descriptor on K6Readers models; see
            // LoadDescriptor.
            if (!LoadDescriptor(channel, true))
                return 0;
            *type = DescriptorSignalType(m_descriptor.data(), m_model.layout);
            return 1;
        case SignalTypeSource::ZeroAfterDescriptor:
            // The descriptor's content is not used here; loading it makes the answer 0 depend on
            // the recorder having replied.
            if (!LoadDescriptor(channel))
                return 0;
            break;
        case SignalTypeSource::Zero:
            if (m_link == nullptr || !IsChannel(channel))
                return 0;
            break;
    }
    *type = 0;
    return 1;
}

int32_t CRegisterDevice::ReadChannelTotal(int16_t channel, int64_t* total) {
    if (m_link == nullptr || !IsChannel(channel))
        return 0;
    if (m_model.totalBytes == 0)
        return 1;  // the model keeps no totals
    // Channel 0 refreshes the table for all channels, and the others are answered from m_totals
    // without traffic. Asking channel 5 alone therefore gives the total from the last refresh.
    if (channel == 0 && !ReadTotalsTable())
        return 0;
    // Entries are packed by the model's width: with 8-byte totals channel 3 starts at byte 24.
    // Eight bytes are read as signed, the narrower form as unsigned 32 bits.
    const uint8_t* entry = m_totals.data() + m_model.totalBytes * channel;
    *total = m_model.totalBytes == 8 ? WireInt64(entry) : static_cast<int64_t>(WireUInt32(entry));
    return 1;
}

int32_t CRegisterDevice::ReadChannelState(int16_t channel, uint8_t* state) {
    if (m_link == nullptr || !IsChannel(channel))
        return 0;
    // A model without a state rule answers 0, which the host sees as a failure, while AlwaysInUse
    // reports state 1 without asking the recorder.
    switch (m_model.stateRule) {
        case ChannelStateRule::None:
            return 0;
        case ChannelStateRule::AlwaysInUse:
            *state = 1;
            return 1;
        case ChannelStateRule::GroupCounts:
            return ReadGroupCountState(channel, state) ? 1 : 0;
        case ChannelStateRule::Table:
            return ReadTableState(channel, state) ? 1 : 0;
    }
    return 0;
}

int32_t CRegisterDevice::ShowMessage(const char* text) {
    return ShowDriverMessage(text);
}

// Address and length mean the same to the callers whichever transfer the model uses; length counts
// bytes. The null check here covers ReadDeviceName and ReadChannelCount, which do not test the
// link themselves.
bool CRegisterDevice::ReadConfiguration(uint16_t address, uint16_t length, uint8_t* destination) {
    if (m_link == nullptr)
        return false;
    switch (m_model.configRead) {
        case ConfigRead::Ascii3:
            return m_link->ReadHoldingRegistersAscii(address, length, destination) != 0;
        case ConfigRead::Memory16:
            return m_link->ReadMemory(address, length, destination) != 0;
        case ConfigRead::K6Readers:
            return ReadInPages(*m_link, MemoryPages(), address, length, destination) != 0;
    }
    return false;
}

// The register counterpart of ReadConfiguration. K6Readers models read in pages, the others in a
// single request; length is again in bytes, although firstRegister counts registers.
bool CRegisterDevice::ReadRegisters(uint16_t firstRegister, uint16_t length, uint8_t* destination) {
    if (m_link == nullptr)
        return false;
    if (m_model.configRead == ConfigRead::K6Readers)
        return ReadInPages(*m_link, K6RegisterPages(), firstRegister, length, destination) != 0;
    return m_link->ReadHoldingBytes(firstRegister, length, destination) != 0;
}

bool CRegisterDevice::LoadDescriptor(int16_t channel, bool forSignalType) {
    if (m_link == nullptr || !IsChannel(channel))
        return false;
    // The channel number alone decides a hit, so a descriptor loaded for a setting also serves the
    // signal type, whatever forSignalType says.
    if (channel == m_cachedChannel)
        return true;
    // Descriptors lie one after another, so channel 2 starts two descriptor sizes past the base.
    const auto address = static_cast<uint16_t>(m_model.descriptorBase + kDescriptorSize * channel);
    // Reading into a local copy keeps m_descriptor and m_cachedChannel matched: after a failed
    // read the earlier channel's descriptor is still whole and still valid for that channel.
    std::array<uint8_t, kDescriptorSize> descriptor{};
    const bool read = forSignalType && m_model.configRead == ConfigRead::K6Readers
                          ? ReadInPages(*m_link, AsciiRegisterPages(), address, kDescriptorSize,
                                        descriptor.data()) != 0
                          : ReadConfiguration(address, kDescriptorSize, descriptor.data());
    if (!read)
        return false;
    m_descriptor = descriptor;
    m_cachedChannel = channel;
    return true;
}

// Shared by hysteresis, alarm limits and range ends. Asking them channel by channel keeps the
// cached descriptor in use; switching channels between questions costs a transfer each time.
int32_t CRegisterDevice::ReadSetting(int16_t channel, Setting setting, _tagByteFloat* value) {
    if (!LoadDescriptor(channel))
        return 0;
    *value = DescriptorSetting(m_descriptor.data(), m_model.layout, m_model.rangeRule, setting);
    return 1;
}

bool CRegisterDevice::ReadTotalsTable() {
    const int count = m_channelCount;
    // A piece size of 0 means the table is read in one go. With a count of 0 the loop does not
    // run, so a zero step cannot make it endless.
    const int piece = m_model.totalsPieceChannels != 0 ? m_model.totalsPieceChannels : count;
    std::array<uint8_t, 8 * kDeviceMaxChannels> table{};
    for (int first = 0; first < count; first += piece) {
        // The last piece may be shorter: 20 channels in pieces of 8 are read as 8, 8 and 4.
        const int channels = std::min(piece, count - first);
        const size_t offset = m_model.totalBytes * static_cast<size_t>(first);
        // The offset counts bytes and a register holds two: with 4-byte totals the piece starting
        // at channel 8 has offset 32 and begins 16 registers after the first.
        const auto firstRegister = static_cast<uint16_t>(m_model.totalsRegister + offset / 2);
        const auto bytes = static_cast<uint16_t>(m_model.totalBytes * channels);
        if (!ReadRegisters(firstRegister, bytes, table.data() + offset))
            return false;
    }
    // Stored only after each piece has arrived, so a failure midway leaves the former totals
    // complete instead of mixing old and new ones.
    m_totals = table;
    return true;
}

bool CRegisterDevice::ReadGroupCountState(int16_t channel, uint8_t* state) {
    std::array<uint8_t, kGroupCountsBytes> counts{};
    // The counts are fetched again for each channel asked, so the state is derived from current
    // figures.
    if (!ReadConfiguration(kGroupCountsAddress, kGroupCountsBytes, counts.data()))
        return false;
    *state = StateFromGroupCounts(counts.data(), channel);
    return true;
}

bool CRegisterDevice::ReadTableState(int16_t channel, uint8_t* state) {
    // The table covers 40 channels although IsChannel admits 64, so this test keeps StateFromTable
    // inside the array.
    if (channel >= kStateTableChannels)
        return false;
    std::array<uint8_t, kStateTableChannels> table{};
    if (!ReadConfiguration(kStateTableAddress, kStateTableChannels, table.data()))
        return false;
    *state = StateFromTable(table.data(), channel);
    return true;
}
