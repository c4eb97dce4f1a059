#include "CTallybusDevice.h"

#include <algorithm>
#include <cstring>

#include "DriverMessage.h"
#include "RegisterWords.h"
#include "StationReadMode.h"
#include "link/CLinkSleeper.h"
#include "link/CModbusMaster.h"
#include "link/ModbusFrames.h"

namespace {

constexpr uint8_t kReadHolding = 0x03;
constexpr uint8_t kIdentity = 0x41;
constexpr int32_t kIdentityLength = 10;
constexpr int32_t kRtuOverhead = 5;  // station, function, count byte, CRC
constexpr int32_t kPageSize = 256;
constexpr uint32_t kIdentityReplyWait = 200;
constexpr uint32_t kAfterIdentity = 30;
constexpr uint32_t kRegisterReplyWait = 150;
constexpr uint32_t kRetryPause = 200;
constexpr uint32_t kAfterPagedRead = 50;

bool IsCountOk(int16_t first, int16_t count) {
    return first >= 0 && count >= 0 && first + count <= kStationMaxChannels;
}

// The frame's CRC, low byte first, after its first count bytes.
void AppendCrc(uint8_t* frame, int count) {
    const uint16_t crc = ModbusCrc16(frame, count);
    frame[count] = static_cast<uint8_t>(crc & 0xFF);
    frame[count + 1] = static_cast<uint8_t>(crc >> 8);
}

bool IsReplyIntact(const uint8_t* reply, int32_t received, uint8_t station, uint8_t function) {
    if (received < kRtuOverhead || reply[0] != station || reply[1] != function)
        return false;
    const uint16_t crc = ModbusCrc16(reply, received - 2);
    return reply[received - 2] == (crc & 0xFF) && reply[received - 1] == (crc >> 8);
}

}  // namespace

CTallybusDevice::~CTallybusDevice() {
    m_link = nullptr;
}

void CTallybusDevice::SetReadMode(int32_t mode) {
    m_readMode = NormalisedReadMode(mode);
}

int32_t CTallybusDevice::ReadInstantValues(uint8_t station, int16_t count, uint32_t* values) {
    if (!IsCountOk(0, count) || !IsLinkOpen())
        return 0;
    if (count == 0)
        return 1;
    if (!DetectReadMode(station))
        return 0;
    std::array<uint8_t, 4 * kStationMaxChannels> wire{};
    if (!ReadStationBytes(station, InstantValuesRegister(m_readMode),
                          static_cast<uint16_t>(4 * count), wire.data()))
        return 0;
    for (int channel = 0; channel < count; ++channel)
        values[channel] = WireUInt32(wire.data() + 4 * channel);
    return 1;
}

int32_t CTallybusDevice::Attach(CModbusMaster* link) {
    m_link = link;
    return 1;
}

int32_t CTallybusDevice::ReadTotals(uint8_t station, int16_t first, int16_t count, double* totals) {
    if (!IsCountOk(first, count) || !IsLinkOpen())
        return 0;
    if (count == 0)
        return 1;
    if (!DetectReadMode(station))
        return 0;
    const size_t width = TotalBytes(m_readMode);
    std::array<uint8_t, 8 * kStationMaxChannels> wire{};
    if (!ReadStationBytes(station, TotalsRegister(m_readMode, first),
                          static_cast<uint16_t>(width * count), wire.data()))
        return 0;
    for (int channel = 0; channel < count; ++channel)
        totals[channel] = TotalFromWire(m_readMode, wire.data() + width * channel);
    return 1;
}

int32_t CTallybusDevice::ShowMessage(const char* text) {
    return ShowDriverMessage(text);
}

bool CTallybusDevice::IsLinkOpen() const {
    return m_link != nullptr && m_link->m_bOpen != 0;
}

bool CTallybusDevice::DetectReadMode(uint8_t station) {
    if (IsKnownReadMode(m_readMode))
        return true;
    const uint8_t request[2] = {station, kIdentity};
    m_identity.fill(0);
    if (m_link->RequestAscii(request, 2, m_identity.data(),
                             static_cast<int32_t>(m_identity.size() - 1)) > 0) {
        m_readMode = 0;
        return true;
    }
    uint8_t identity[kIdentityLength] = {};
    m_readMode = RequestRtuIdentity(station, identity)
                     ? ReadModeFromIdentity(identity, kIdentityLength)
                     : kUnknownReadMode;
    return m_readMode != kUnknownReadMode;
}

bool CTallybusDevice::RequestRtuIdentity(uint8_t station, uint8_t* identity) {
    uint8_t frame[5] = {station, kIdentity, 0x00};
    AppendCrc(frame, 3);
    m_link->m_SerialPort.Write(frame, sizeof frame);
    CLinkSleeper::Sleep(kIdentityReplyWait);
    uint8_t reply[kRtuOverhead + kIdentityLength + 16];
    const int32_t received = m_link->m_SerialPort.Read(reply, sizeof reply);
    CLinkSleeper::Sleep(kAfterIdentity);
    if (!IsReplyIntact(reply, received, station, kIdentity))
        return false;
    if (reply[2] != kIdentityLength || received < kRtuOverhead + kIdentityLength)
        return false;
    std::memcpy(identity, reply + 3, kIdentityLength);
    return true;
}

bool CTallybusDevice::ReadStationBytes(uint8_t station, uint16_t firstRegister, uint16_t length,
                                       uint8_t* destination) {
    const int32_t attempts = std::max<int32_t>(m_link->m_ComParam.nReadErrorTimes, 1);
    for (int32_t done = 0; done < length; done += kPageSize) {
        const auto bytes = static_cast<uint16_t>(std::min<int32_t>(kPageSize, length - done));
        const auto pageRegister = static_cast<uint16_t>(firstRegister + done / 2);
        for (int32_t attempt = 1;; ++attempt) {
            if (RequestStationPage(station, pageRegister, bytes, destination + done))
                break;
            CLinkSleeper::Sleep(kRetryPause);
            if (attempt >= attempts)
                return false;
        }
    }
    CLinkSleeper::Sleep(kAfterPagedRead);
    return true;
}

bool CTallybusDevice::RequestStationPage(uint8_t station, uint16_t firstRegister, uint16_t length,
                                         uint8_t* destination) {
    const auto registers = static_cast<uint16_t>(length / 2);
    uint8_t frame[8] = {station,
                        kReadHolding,
                        static_cast<uint8_t>(firstRegister >> 8),
                        static_cast<uint8_t>(firstRegister & 0xFF),
                        static_cast<uint8_t>(registers >> 8),
                        static_cast<uint8_t>(registers & 0xFF)};
    AppendCrc(frame, 6);
    m_link->m_SerialPort.Write(frame, sizeof frame);
    CLinkSleeper::Sleep(kRegisterReplyWait);
    uint8_t reply[kRtuOverhead + kPageSize];
    const int32_t received = m_link->m_SerialPort.Read(reply, sizeof reply);
    if (!IsReplyIntact(reply, received, station, kReadHolding))
        return false;
    // The count byte cannot state a full page: such a page comes with the count 0 and exactly
    // a full page's length, as the link takes it.
    const bool counted = reply[2] == length;
    const bool fullPage = length == kPageSize && reply[2] == 0;
    if (!(counted || fullPage) || received != length + kRtuOverhead)
        return false;
    std::memcpy(destination, reply + 3, length);
    return true;
}
