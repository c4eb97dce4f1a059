/*
 * Fills the staging header by asking the driver one item after another, first for the device and
 * then channel by channel. Each channel goes through ReadChannel, which leaves the seven packed
 * settings to ReadSettings. The first failed read ends the whole set-up, and the half-filled
 * header does no harm because the engine commits it only when the outcome is Done.
 */
#include "acquisition/CConfigReader.h"

#include <cstring>

#include "acquisition/CSetupProgress.h"
#include "datafile/ChnlRecord.h"
#include "drivers/CDevice.h"

namespace {
// Channel states are asked of models whose code has 'K' as third character and not "77"
// after it; the others show every channel.
bool HasChannelStates(const char* model) {
    // The tests run left to right and stop at the closing zero, so a short code is not read past
    // its end. "ABK12" has states, "ABK77" has none, and "ABK7" has them because its fifth
    // character is the zero.
    return model[0] != '\0' && model[1] != '\0' && model[2] == 'K' &&
           !(model[3] == '7' && model[4] == '7');
}

void CopySetting(const _tagByteFloat& value, uint8_t (&out)[3]) {
    // The engine later copies these three bytes unchanged into the file's channel record, so their
    // order here is the order stored there.
    out[0] = value.nLow;
    out[1] = value.nHigh;
    out[2] = value.nDecimals;
}
}  // namespace

CConfigReader::CConfigReader(CDevice& device, const std::atomic<bool>& cancel,
                             CSetupProgress& progress)
    : m_device(device), m_cancel(cancel), m_progress(progress) {}

SetupOutcome CConfigReader::Read(CModbusMaster& link, AcqConfig& config) {
    // Comes first because the device reads the recorder over this link.
    m_device.Attach(&link);
    config.capacity = static_cast<uint32_t>(m_device.GetRecordCapacity());
    config.valueSize = static_cast<uint8_t>(m_device.GetValueSize() & 0xFF);
    if (m_device.ReadDeviceName(config.device) == 0)
        return SetupOutcome::Fail(kTextCommFailed);
    // Forces an end on whatever the driver stored; a name that fills all 32 bytes loses its last
    // character.
    config.device[sizeof config.device - 1] = '\0';
    if (Cancelled())
        return {SetupOutcome::Cancelled};
    config.channels = m_device.ReadChannelCount() & 0xFF;
    // A record must fit the latest-values buffer the poll thread fills.
    if (config.channels == 0 || config.channels * config.valueSize > kMaxRecordBytes)
        return SetupOutcome::Fail(kTextCommFailed);
    m_progress.SetRange(config.channels);
    m_progress.SetPos(0);
    for (int ch = 0; ch < config.channels; ++ch) {
        m_progress.SetChannel(ch + 1);
        if (Cancelled())
            return {SetupOutcome::Cancelled};
        if (!ReadChannel(ch, config, config.channel[static_cast<size_t>(ch)]))
            return SetupOutcome::Fail(kTextCommFailed);
        // Checked again after the read, so a channel completed after a cancel no longer moves the
        // progress position.
        if (Cancelled())
            return {SetupOutcome::Cancelled};
        m_progress.SetPos(ch + 1);
    }
    if (Cancelled())
        return {SetupOutcome::Cancelled};
    return {SetupOutcome::Done};
}

bool CConfigReader::ReadChannel(int channel, const AcqConfig& config, AcqChannelConfig& out) {
    const auto ch = static_cast<int16_t>(channel);
    std::memset(&out, 0, sizeof out);
    if (m_device.ReadChannelTag(ch, out.name) == 0)
        return false;
    out.name[sizeof out.name - 1] = '\0';
    if (m_device.ReadChannelUnit(ch, out.unit) == 0)
        return false;
    out.unit[sizeof out.unit - 1] = '\0';
    if (!ReadSettings(ch, out) || m_device.ReadSignalType(ch, &out.signalType) == 0)
        return false;
    // Without states to ask for, the channel counts as shown and no further read is made.
    if (!HasChannelStates(config.model)) {
        out.state = 1;
        return true;
    }
    return m_device.ReadChannelState(ch, &out.state) != 0;
}

bool CConfigReader::ReadSettings(int16_t ch, AcqChannelConfig& out) {
    using Read = int32_t (CDevice::*)(int16_t, _tagByteFloat*);
    // Pairs each driver read with its target. The targets are references to 3-byte arrays, so a
    // field of another size would not compile.
    const struct {
        Read read;
        uint8_t (&into)[3];
    } steps[] = {
        {&CDevice::ReadRangeLow, out.rangeLow},
        {&CDevice::ReadRangeHigh, out.rangeHigh},
        {&CDevice::ReadAlarmLowLow, out.alarmLowLow},
        {&CDevice::ReadAlarmLow, out.alarmLow},
        {&CDevice::ReadAlarmHigh, out.alarmHigh},
        {&CDevice::ReadAlarmHighHigh, out.alarmHighHigh},
        {&CDevice::ReadHysteresis, out.hysteresis},
    };
    _tagByteFloat scratch{};
    for (const auto& step : steps) {
        if ((m_device.*step.read)(ch, &scratch) == 0)
            return false;
        // Reached only after a successful read, so a failed one leaves its target at the zeroes
        // ReadChannel put there.
        CopySetting(scratch, step.into);
    }
    return true;
}
