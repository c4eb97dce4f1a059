/*
 * Polls meters by station over one shared Modbus link. Both reads follow the same path: check the
 * count and the link, settle the read mode, fetch the bytes in pages into a local buffer, then
 * decode them, so a failed read leaves the caller's array untouched. Attach must supply an open
 * link first. The mode is one field for the whole object, so a detected mode also applies to later
 * stations until SetReadMode replaces it.
 */
#include "CTallybusDevice.h"

#include <cstring>

#include "DriverMessage.h"
#include "RegisterWords.h"
#include "StationReadMode.h"
#include "link/CModbusMaster.h"
#include "link/PageLoop.h"

namespace {

constexpr uint8_t kReadHolding = 0x03;
constexpr uint8_t kIdentity = 0x41;
constexpr int32_t kIdentityLength = 10;
constexpr int32_t kRtuOverhead = 5;  // station, function, count byte, CRC
constexpr uint32_t kIdentityReplyWait = 200;
constexpr uint32_t kAfterIdentity = 30;

// The sum is formed in int, so two large int16_t arguments cannot wrap past the limit.
bool IsCountOk(int16_t first, int16_t count) {
    return first >= 0 && count >= 0 && first + count <= kStationMaxChannels;
}

// Function 3 at the caller's station, in the link's register pages.
PagePlan StationPages(uint8_t station) {
    // The plan keeps its own copy of the station. The link's request length is in bytes and the
    // request wants registers, so 16 bytes ask for 8.
    return RegisterPages([station](CModbusMaster& link, uint8_t* destination) {
        return link.RequestRegistersAt(
            station, kReadHolding, static_cast<uint16_t>(link.m_nRequestLength / 2), destination);
    });
}

}  // namespace

CTallybusDevice::~CTallybusDevice() {
    m_link = nullptr;
}

// A mode of -1 is stored as 255, which is not a known mode, so the next read detects it again.
void CTallybusDevice::SetReadMode(int32_t mode) {
    m_readMode = NormalisedReadMode(mode);
}

int32_t CTallybusDevice::ReadInstantValues(uint8_t station, int16_t count, uint32_t* values) {
    // The mode is detected even for no channels: a station that answers nothing fails.
    if (!IsCountOk(0, count) || !IsLinkOpen() || !DetectReadMode(station))
        return 0;
    if (count == 0)
        return 1;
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
    if (!IsCountOk(first, count) || !IsLinkOpen() || !DetectReadMode(station))
        return 0;
    if (count == 0)
        return 1;
    const size_t width = TotalBytes(m_readMode);
    std::array<uint8_t, 8 * kStationMaxChannels> wire{};
    // The start register already accounts for first, so wire and totals both begin at index 0:
    // first 3 in mode 2 starts at register 48.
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
    // A positive result alone selects mode 0; the text is not examined. The capacity is one below
    // the buffer size to keep a zero at the end.
    if (m_link->RequestAscii(request, 2, m_identity.data(),
                             static_cast<int32_t>(m_identity.size() - 1)) > 0) {
        m_readMode = 0;
        return true;
    }
    uint8_t identity[kIdentityLength] = {};
    // A failed detection stores the unknown mode, so the next read asks again.
    m_readMode = RequestRtuIdentity(station, identity)
                     ? ReadModeFromIdentity(identity, kIdentityLength)
                     : kUnknownReadMode;
    return m_readMode != kUnknownReadMode;
}

bool CTallybusDevice::RequestRtuIdentity(uint8_t station, uint8_t* identity) {
    const uint8_t data[1] = {0x00};
    uint8_t reply[CSerialPort::kReplyCapacity];
    const int32_t received =
        m_link->TransactRtu(station, kIdentity, data, 1, kIdentityReplyWait, reply);
    // The pause comes before the checks, so it also follows a failed exchange.
    m_link->Pause(kAfterIdentity);
    if (!m_link->IsRtuReplyIntact(reply, received, station, kIdentity))
        return false;
    // Both the stated and the received length must cover the copy below: 5 + 10 = 15 bytes at
    // least.
    if (reply[2] != kIdentityLength || received < kRtuOverhead + kIdentityLength)
        return false;
    std::memcpy(identity, reply + 3, kIdentityLength);
    return true;
}

bool CTallybusDevice::ReadStationBytes(uint8_t station, uint16_t firstRegister, uint16_t length,
                                       uint8_t* destination) {
    return ReadInPages(*m_link, StationPages(station), firstRegister, length, destination) != 0;
}
