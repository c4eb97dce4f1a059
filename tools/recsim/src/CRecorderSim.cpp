/*
 * Decodes a frame, picks a fault, builds the reply body from the profile and encodes it in the
 * framing of the request. Faults act at two points: those on station, function or body come before
 * encoding, so the check matches the altered reply, and those on the check or the text come after
 * it. An empty body means silence unless an exception code goes with it. One mutex guards the
 * profile, the faults and the log, and is held for the whole of a request.
 */
#include "recsim/CRecorderSim.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "link/ModbusFrames.h"

namespace {

constexpr uint8_t kExceptionBit = 0x80;
constexpr uint8_t kIllegalFunction = 1;
constexpr uint8_t kIllegalAddress = 2;
constexpr size_t kBlockSize = 256;

uint32_t Word(const std::vector<uint8_t>& data, size_t at) {
    return static_cast<uint32_t>(data[at] << 8 | data[at + 1]);
}

bool ParseAscii(const std::vector<uint8_t>& frame, SimRequest* request) {
    const size_t size = frame.size();
    // The shortest frame is a colon, two hex digits each for station, function and LRC, then CR
    // LF: 9 characters. Without the colon and CR LF the rest must be whole digit pairs.
    if (size < 9 || frame[size - 2] != '\r' || frame[size - 1] != '\n' || (size - 3) % 2 != 0) {
        return false;
    }
    std::vector<uint8_t> bytes((size - 3) / 2);
    DecodeHex(reinterpret_cast<const char*>(frame.data()) + 1, static_cast<int>(bytes.size()),
              bytes.data());
    const int count = static_cast<int>(bytes.size()) - 1;
    if (ModbusLrc(bytes.data(), count) != bytes.back()) {
        return false;
    }
    request->ascii = true;
    request->station = bytes[0];
    request->function = bytes[1];
    request->data.assign(bytes.begin() + 2, bytes.end() - 1);
    return true;
}

bool ParseRtu(const std::vector<uint8_t>& frame, SimRequest* request) {
    const size_t size = frame.size();
    if (size < 4) {
        return false;
    }
    const uint16_t crc = ModbusCrc16(frame.data(), static_cast<int>(size - 2));
    // The CRC travels low byte first, unlike the registers.
    if (frame[size - 2] != (crc & 0xFF) || frame[size - 1] != (crc >> 8)) {
        return false;
    }
    request->ascii = false;
    request->station = frame[0];
    request->function = frame[1];
    request->data.assign(frame.begin() + 2, frame.end() - 2);
    return true;
}

std::vector<uint8_t> EncodeReply(bool ascii, uint8_t station, uint8_t function,
                                 const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes{station, function};
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (!ascii) {
        const uint16_t crc = ModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
        bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
        bytes.push_back(static_cast<uint8_t>(crc >> 8));
        return bytes;
    }
    bytes.push_back(ModbusLrc(bytes.data(), static_cast<int>(bytes.size())));
    // Two digits a byte plus colon, CR and LF: 8 bytes including the LRC become 19 characters.
    std::vector<uint8_t> text(2 * bytes.size() + 3);
    text[0] = ':';
    EncodeHex(bytes.data(), static_cast<int>(bytes.size()), reinterpret_cast<char*>(&text[1]));
    text[text.size() - 2] = '\r';
    text[text.size() - 1] = '\n';
    return text;
}

// The body must not be empty, since its first byte is read and changed here; Handle returns before
// this point when there is nothing to send.
void ApplyBodyFault(const SimFault& fault, uint8_t* station, uint8_t* function,
                    std::vector<uint8_t>* body) {
    switch (fault.kind) {
        case SimFaultKind::Exception:
            *function |= kExceptionBit;
            *body = {kIllegalAddress};
            break;
        case SimFaultKind::ShortReply: {
            // The count byte stays and still states the full length. A body of a count and 8 data
            // bytes loses 4 by default, and a larger amount can remove no more than the 8.
            const size_t data = body->size() - 1;
            const size_t cut = fault.amount > 0 ? static_cast<size_t>(fault.amount) : data / 2;
            body->resize(body->size() - std::min(cut, data));
            break;
        }
        case SimFaultKind::WrongCount:
            (*body)[0] = static_cast<uint8_t>((*body)[0] + 1);
            break;
        case SimFaultKind::WrongStation:
            *station = static_cast<uint8_t>(*station + 1);
            break;
        default:
            break;
    }
}

// Works on the finished frame, so the check is not made anew. The two text faults leave RTU
// answers as they are.
void ApplyLineFault(const SimFault& fault, bool ascii, std::vector<uint8_t>* bytes) {
    switch (fault.kind) {
        case SimFaultKind::BadCheck:
            // RTU: the CRC's high byte; ASCII: the LRC's low digit ('0' and '1' swap and so on).
            (*bytes)[bytes->size() - (ascii ? 3 : 1)] ^= 1;
            break;
        case SimFaultKind::LowerCase:
            if (ascii) {
                for (uint8_t& c : *bytes) {
                    c = static_cast<uint8_t>(std::tolower(c));
                }
            }
            break;
        case SimFaultKind::NoLineEnd:
            if (ascii) {
                bytes->resize(bytes->size() - 2);
            }
            break;
        default:
            break;
    }
}

}  // namespace

CRecorderSim::CRecorderSim(CRecorderProfile profile) : m_profile(std::move(profile)) {}

// Logs one entry for each frame, understood or not. The profile's custom and history functions run
// with the mutex held, so they must not call back into this simulator.
SimAnswer CRecorderSim::Handle(const std::vector<uint8_t>& frame) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SimLogEntry entry;
    const bool parsed = !frame.empty() && (frame[0] == ':' ? ParseAscii(frame, &entry.request)
                                                           : ParseRtu(frame, &entry.request));
    // The raw bytes are kept even when parsing fails; the parsed fields then hold their defaults.
    entry.request.raw = frame;
    if (!parsed || entry.request.station != m_profile.station) {
        m_log.push_back(entry);
        return {};
    }
    // Taken only after the frame is known to be for this station, so damaged frames and requests
    // to other recorders on the line do not use up queued faults.
    entry.fault = NextFault(entry.request.function);
    std::vector<uint8_t> body;
    if (m_profile.custom) {
        body = m_profile.custom(m_profile, entry.request);
    }
    uint8_t exception = 0;
    // A custom answer skips the built-in one, so it never carries an exception code.
    if (body.empty()) {
        body = AnswerBody(entry.request, &exception);
    }
    if ((body.empty() && exception == 0) || entry.fault.kind == SimFaultKind::Silence) {
        m_log.push_back(entry);
        return {};
    }
    uint8_t station = entry.request.station;
    uint8_t function = entry.request.function;
    if (exception != 0) {
        function |= kExceptionBit;
        body = {exception};
    }
    ApplyBodyFault(entry.fault, &station, &function, &body);
    SimAnswer answer{EncodeReply(entry.request.ascii, station, function, body), entry.fault};
    ApplyLineFault(entry.fault, entry.request.ascii, &answer.bytes);
    entry.answered = true;
    m_log.push_back(entry);
    return answer;
}

// Leaving the switch by break with an empty body makes a refusal with code 2, while returning an
// empty body leaves the exception at 0 and the recorder silent. New cases must choose between the
// two.
std::vector<uint8_t> CRecorderSim::AnswerBody(const SimRequest& request, uint8_t* exception) const {
    const std::vector<uint8_t>& data = request.data;
    std::vector<uint8_t> body;
    switch (request.function) {
        case 0x03:
        case 0x04:
        case 0x16: {
            // In ASCII framing only function 3 is served here; 4 and 0x16 are refused.
            if (data.size() != 4 || (request.ascii && request.function != 0x03)) {
                break;
            }
            const uint32_t first = Word(data, 0);
            const uint32_t count = Word(data, 2);
            // Memory requests count in bytes, register requests in registers of 2 bytes: first 2
            // and count 3 read 6 bytes from offset 4 of a register image, but 3 bytes from offset
            // 2 of memory.
            if (request.function == 0x16 || request.ascii) {
                body = RegisterBody(m_profile.memory, first, count);
            } else {
                const auto& image = request.function == 0x03 ? m_profile.holding : m_profile.input;
                body = RegisterBody(image, first * 2, count * 2);
            }
            break;
        }
        case 0x13:
            if (request.ascii && data.size() == 4) {
                // The ASCII block request has a three-byte address and a one-byte size; the RTU
                // one below has a four-byte address and always reads 256 bytes.
                const uint32_t address = static_cast<uint32_t>(data[0] << 16 | Word(data, 1));
                body = RegisterBody(m_profile.memory, address, data[3]);
                break;
            }
            if (!request.ascii && data.size() == 4) {
                const uint32_t address = Word(data, 0) << 16 | Word(data, 2);
                body = RegisterBody(m_profile.memory, address, kBlockSize);
                break;
            }
            if (!request.ascii && (data.size() == 6 || data.size() == 8)) {
                return m_profile.history ? m_profile.history(m_profile, request)
                                         : CRecorderProfile::DefaultHistory(m_profile, request);
            }
            return {};
        case 0x14:
            return !request.ascii && data.size() == 1 ? m_profile.timeInfo : std::vector<uint8_t>{};
        case 0x41:
            return IdentityBody(request.ascii);
        default:
            *exception = kIllegalFunction;
            return {};
    }
    // A register, memory or block request the recorder cannot serve is refused.
    if (body.empty()) {
        *exception = kIllegalAddress;
    }
    return body;
}

std::vector<uint8_t> CRecorderSim::RegisterBody(const std::vector<uint8_t>& image, uint32_t offset,
                                                uint32_t size) const {
    // A range that runs past the image gets nothing rather than a part. The sum is made in size_t
    // because in 32 bits 0xFFFFFF80 + 256 would wrap to 0x80 and pass where size_t is wider.
    if (size == 0 || static_cast<size_t>(offset) + size > image.size()) {
        return {};
    }
    // A full page of 256 bytes goes with the count 0: the one-byte count cannot state it.
    std::vector<uint8_t> body{static_cast<uint8_t>(size & 0xFF)};
    body.insert(body.end(), image.begin() + offset, image.begin() + offset + size);
    return body;
}

std::vector<uint8_t> CRecorderSim::IdentityBody(bool ascii) const {
    const bool asciiForm = m_profile.identityForm == IdentityForm::Ascii;
    if (ascii != asciiForm) {
        return {};
    }
    size_t size = m_profile.identity.size();
    if (!ascii) {
        size = m_profile.identityForm == IdentityForm::Rtu10 ? 10 : 8;
    }
    std::vector<uint8_t> body{static_cast<uint8_t>(size)};
    std::vector<uint8_t> text(m_profile.identity.begin(), m_profile.identity.end());
    // A two-letter code in the 8-byte form goes out as the count 8, the two letters and six zeros.
    text.resize(size, 0);
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

// Called with the mutex held. Queued faults apply whatever the function is, so a queued None lets
// one request through unchanged while a standing fault is set.
SimFault CRecorderSim::NextFault(uint8_t function) {
    if (m_faults.empty()) {
        const bool standing = m_standingFunction < 0 || m_standingFunction == function;
        return standing ? m_standingFault : SimFault{};
    }
    const SimFault fault = m_faults.front();
    m_faults.pop_front();
    return fault;
}

void CRecorderSim::QueueFault(const SimFault& fault, int times) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < times; ++i) {
        m_faults.push_back(fault);
    }
}

void CRecorderSim::SetStandingFault(const SimFault& fault, int function) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_standingFault = fault;
    m_standingFunction = function;
}

// Returns a copy, so the caller can read it while requests go on.
std::vector<SimLogEntry> CRecorderSim::Log() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

void CRecorderSim::ClearLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.clear();
}

// The edit runs under the mutex, so no request sees a half-changed profile; it must not call this
// simulator's own methods, which would lock the mutex again.
void CRecorderSim::EditProfile(const std::function<void(CRecorderProfile&)>& edit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    edit(m_profile);
}
