// Identification, range planning and the start of a transfer.
#include "upload/CUploadSession.h"

#include <cstring>

#include "CUploadTransfer.h"
#include "datafile/CQFile.h"
#include "datafile/K77ConfigImage.h"
#include "datafile/TimeRecord.h"
#include "link/RecorderBytes.h"
#include "platform/LittleEndian.h"
#include "upload/UploadDescriptor.h"
#include "upload/UploadIdentity.h"
#include "upload/UploadTexts.h"

namespace {

constexpr int kIdentityBuffer = 256;
// P family and K6: the interval code and, at 0x8E, the newest record's time and the ring
// pointer (least significant byte first).
constexpr uint16_t kIntervalFamily0 = 0x1015;
constexpr uint16_t kIntervalFamily1 = 0x1025;
constexpr uint16_t kRingTimeAddress = 0x8E;
constexpr uint16_t kRingTimeBytes = 10;
// K family.
constexpr uint16_t kKIntervalAddress = 0xC001;
constexpr uint16_t kKStationAddress = 0xC013;
// The K family's oldest record lies this far inside the ring's oldest time.
constexpr int64_t kKFirstMargin = 300;
// Four-channel model: configuration block 0 (the interval) and block 7 (the station); record
// times are counted from 1970 plus eight hours.
constexpr K77Image::Block kImageBlock0 = K77Image::kBlocks[0];
constexpr K77Image::Block kImageBlock7 = K77Image::kBlocks[7];
constexpr int64_t kRecordTimeOffset = 28800;
constexpr size_t kModelWidth = 15;

}  // namespace

CUploadSession::CUploadSession() : m_file(std::make_unique<CQFile>()) {}

CUploadSession::~CUploadSession() = default;

void CUploadSession::RequestCancel() {
    m_cancel.store(true);
    m_link.Interrupt();
}

void CUploadSession::ClearCancel() {
    m_cancel.store(false);
    m_link.ClearInterrupt();
}

void CUploadSession::CloseLink() {
    if (m_link.IsOpen() != 0)
        m_link.Close();
}

IdentifyResult CUploadSession::Fail() {
    CloseLink();
    return IdentifyResult::NoAnswer;
}

IdentifyResult CUploadSession::Identify(const _tagComParam& param) {
    m_param = param;
    m_nByteRate = UploadByteRate(param.nBaudrate);
    m_bIdentified = false;
    m_bK6 = false;
    m_nAsciiFamily = -1;
    m_design = UploadDesign::Blocks;
    m_nStation = static_cast<uint8_t>(param.nAddress & 0xFF);
    const bool held = m_link.IsOpen() != 0;
    if (!held && !OpenLink())
        return IdentifyResult::PortFailed;
    std::optional<IdentifyResult> answered = AskRecorder();
    // A line held from before that answers nothing and has hung up leads to a device that is
    // gone, while its name may lead to the recorder again (an adapter plugged in again, a
    // recorder restarted on the same port): the port is opened afresh and asked once more. A
    // port that does not open then reports the silence; a silent line that stands is asked once.
    if (!answered && held && m_link.IsLineGone() && !m_cancel.load() && OpenLink())
        answered = AskRecorder();
    const IdentifyResult result = answered.value_or(IdentifyResult::NoAnswer);
    m_bIdentified = result == IdentifyResult::Identified;
    // No probe answered: the port is let go, so that the next identification opens it afresh
    // and finds a recorder plugged in again (an adapter pulled out leaves a dead device).
    if (!answered)
        CloseLink();
    return result;
}

// Opens the port, letting go of one held before.
bool CUploadSession::OpenLink() {
    if (m_link.Open(&m_param) == 0)
        return false;
    // Opening takes back any interrupt: a cancel asked for meanwhile interrupts anew.
    if (m_cancel.load())
        m_link.Interrupt();
    return true;
}

// The probes in their order; the first whose answer is a text that is not empty decides (no
// answer, or a zero first byte, passes on to the next). None: nothing answered.
std::optional<IdentifyResult> CUploadSession::AskRecorder() {
    uint8_t answer[kIdentityBuffer] = {};
    std::string text = IdentityText(answer, m_link.IdentifyAscii(answer));
    if (!text.empty())
        return IdentifyAscii(text);
    if (!(text = IdentityText(answer, m_link.Identify(answer))).empty())
        return IdentifyRtu(text);
    if (!(text = IdentityText(answer, m_link.IdentifyShort(answer))).empty())
        return IdentifyShort(text);
    return std::nullopt;
}

IdentifyResult CUploadSession::IdentifyAscii(const std::string& answer) {
    m_nAsciiFamily = AsciiFamilyIndex(answer);
    if (m_nAsciiFamily < 0)
        return IdentifyResult::UnknownDevice;
    m_szModel = answer.substr(0, kModelWidth);
    const uint16_t intervalAt = m_nAsciiFamily == 0 ? kIntervalFamily0 : kIntervalFamily1;
    return ReadRingTime(true, intervalAt) ? IdentifyResult::Identified : Fail();
}

IdentifyResult CUploadSession::IdentifyRtu(const std::string& answer) {
    if (IsK6Identity(answer)) {
        m_bK6 = true;
        m_szModel = "RZP6HN7555";
        return ReadRingTime(false, kIntervalFamily1) ? IdentifyResult::Identified : Fail();
    }
    uint8_t record[8] = {};
    uint8_t code = 0;
    if (m_link.ReadTimeInfo(record, 0) == 0 || !TimeFromRecord(record, m_tLast) ||
        m_link.ReadMemory(kKIntervalAddress, 1, &code) == 0)
        return Fail();
    m_szModel = answer.substr(0, kModelWidth);
    m_nInterval = UploadIntervalSeconds(code);
    m_tFirst = m_tLast - int64_t{kRingSize - 1} * m_nInterval + kKFirstMargin;
    m_design = UploadDesign::ByTime;
    return IdentifyResult::Identified;
}

IdentifyResult CUploadSession::IdentifyShort(const std::string& answer) {
    m_szModel = ShortIdentityModel(answer).substr(0, kModelWidth);
    uint8_t times[8] = {};
    if (m_link.ReadHoldingRegisters(kImageBlock0.firstRegister, kImageBlock0.bytes, m_image) == 0)
        return IdentifyResult::NoAnswer;
    m_nInterval = BlockImageInterval(m_image);
    if (m_nInterval <= 0 || m_link.ReadTimeInfo(times, 1) == 0)
        return Fail();
    m_tFirst = int64_t{ReadU32(times)} - kRecordTimeOffset;
    m_tLast = int64_t{ReadU32(times + 4)} - kRecordTimeOffset;
    m_design = UploadDesign::ByIndex;
    return IdentifyResult::Identified;
}

// The interval code and the newest record's time and ring position of the block design.
bool CUploadSession::ReadRingTime(bool ascii, uint16_t intervalAddress) {
    uint8_t code = 0;
    uint8_t ring[kRingTimeBytes] = {};
    if (!ReadConfig(ascii, intervalAddress, 1, &code) ||
        !ReadConfig(ascii, kRingTimeAddress, kRingTimeBytes, ring) || IsValidDateTime(ring) == 0 ||
        !TimeFromRecord(ring, m_tLast))
        return false;
    m_nInterval = UploadIntervalSeconds(code);
    m_nRingPointer = ReadU32(ring + 6) % kRingSize;
    m_tFirst = m_tLast - int64_t{kRingSize - 1} * m_nInterval;
    m_design = UploadDesign::Blocks;
    return true;
}

bool CUploadSession::ReadConfig(bool ascii, uint16_t address, uint16_t length,
                                uint8_t* destination) {
    const int32_t ok = ascii ? m_link.ReadHoldingRegistersAscii(address, length, destination)
                             : m_link.ReadMemory(address, length, destination);
    return ok != 0;
}

UploadRangeCheck CUploadSession::PlanRange(bool all, int64_t start, int64_t end,
                                           UploadRange* range) const {
    if (all) {
        start = m_tFirst;
        end = m_tLast;
    }
    return CheckAndAlignUploadRange(start, end, m_tFirst, m_tLast, m_nInterval, range);
}

bool CUploadSession::ReadStation() {
    if (m_design == UploadDesign::Blocks)
        return true;
    if (m_design == UploadDesign::ByIndex) {
        if (m_link.ReadHoldingRegisters(kImageBlock7.firstRegister, kImageBlock7.bytes,
                                        m_image + kImageBlock7.imageOffset) == 0)
            return false;
        m_nStation = m_image[K77Image::kStation];
        return true;
    }
    return m_link.ReadMemory(kKStationAddress, 1, &m_nStation) != 0;
}

std::string CUploadSession::DefaultFileName(const UploadRange& range) const {
    return DefaultUploadFileName(m_nStation,
                                 m_design == UploadDesign::Blocks ? range.end : m_tLast);
}

UploadOutcome CUploadSession::Transfer(const UploadJob& job, IUploadProgress& progress) {
    CUploadTransfer transfer(m_link, *m_file, m_cancel, progress);
    return transfer.Run(job);
}
