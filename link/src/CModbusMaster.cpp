/*
 * Exchanges Modbus frames with a recorder in RTU or ASCII framing: a request is built, written to
 * the serial port, followed by a fixed pause, and its reply is read. Data reaches the caller after
 * the reply's station, function, check and length have been tested. The paged reads hand a
 * single-page request to ReadInPages, which sets the request address and length before each call;
 * those requests take both from the object. The two check fields are scratch space overwritten by
 * each calculation, so exchanges on one object must not overlap.
 */
#include "link/CModbusMaster.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "link/LinkLayout.h"
#include "link/ModbusFrames.h"
#include "link/PageLoop.h"

namespace {

constexpr uint8_t kReadHolding = 0x03;
constexpr uint8_t kReadInput = 0x04;
constexpr uint8_t kReadBlock = 0x13;
constexpr uint8_t kReadTimeInfo = 0x14;
constexpr uint8_t kReadMemory = 0x16;
constexpr uint8_t kIdentity = 0x41;

// Pauses that pace the recorders, in milliseconds.
constexpr uint32_t kRtuReplyWait = 150;        // functions 3, 4, 0x16, 0x14 and history
constexpr uint32_t kBlockReplyWait = 50;       // function 0x13 blocks
constexpr uint32_t kIdentityReplyWait = 1000;  // function 0x41
constexpr uint32_t kAsciiReplyWait = 200;      // any ASCII request
constexpr uint32_t kAfterGoodBlock = 10;
constexpr uint32_t kAfterSilentBlock = 100;
constexpr uint32_t kAfterGoodIdentity = 30;  // also after a good ASCII reply
constexpr uint32_t kAfterTimeInfo = 50;      // twice after a good time information reply

// Reply layout: station, function, count byte, data, CRC (2 bytes).
constexpr int32_t kRtuOverhead = 5;
// Up to 29 request bytes make 2 x 29 + 5 characters of ASCII text.
constexpr int32_t kMaxAsciiRequest = 29;
// ':', station and function digits, count digits, LRC digits, CR LF.
constexpr int32_t kAsciiOverhead = 11;

// Keeps the low 16 bits, so a length of 65536 would become 0.
uint16_t ToU16(int32_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}

}  // namespace

CModbusMaster::CModbusMaster()
    : m_nRequestAddress(0),
      m_nRequestLength(0),
      m_ComParam{},
      m_bOpen(0),
      m_nCheckHigh(0),
      m_nCheckLow(0) {
    m_ComParam.nAddress = -1;
}

CModbusMaster::~CModbusMaster() {
    if (m_bOpen != 0) {
        Close();
    }
}

int32_t CModbusMaster::Open(const _tagComParam* param) {
    if (param == nullptr) {
        return 0;
    }
    // A name that fills all 8 bytes of the setting has no terminator; the extra ninth byte stays
    // zero and ends the string.
    char port[sizeof(param->szPort) + 1] = {};
    memcpy(port, param->szPort, sizeof(param->szPort));
    const int32_t handle =
        m_SerialPort.Open(port, param->nBaudrate, param->nParity, param->nReadIntervalTimeout,
                          param->nReadTotalTimeoutConstant, param->nReadTotalTimeoutMultiplier,
                          param->nWriteTotalTimeoutConstant, param->nWriteTotalTimeoutMultiplier);
    if (handle == CSerialPort::kInvalidHandle) {
        m_bOpen = 0;  // a port left open before was closed by the attempt
        return 0;
    }
    // The settings are taken over after the port has opened, so a failed attempt leaves the
    // previous ones in place while the link counts as closed.
    m_ComParam = *param;
    m_bOpen = 1;
    return 1;
}

void CModbusMaster::Close() {
    m_bOpen = 0;
    m_SerialPort.Close();
}

// Leaves the CRC in the two check fields instead of returning it. A count of 0 or less gives the
// start value 0xFFFF.
void CModbusMaster::CalcCrc16(const uint8_t* bytes, int32_t count) {
    const uint16_t crc = count > 0 ? ModbusCrc16(bytes, count) : 0xFFFF;
    m_nCheckHigh = static_cast<uint8_t>(crc >> 8);
    m_nCheckLow = static_cast<uint8_t>(crc & 0xFF);
}

// Works on hex text, not on bytes, and stores the result as two characters. For "0103" the sum is
// 4, the LRC 0xFC, and the fields hold 'F' and 'C'. An odd or negative count leaves both fields as
// they were.
void CModbusMaster::CalcLrc(const char* hex, int32_t count) {
    if (count < 0 || count % 2 != 0) {
        return;
    }
    uint8_t sum = 0;
    for (int32_t i = 0; i < count; i += 2) {
        sum =
            static_cast<uint8_t>(sum + (HexCharToValue(hex[i]) << 4) + HexCharToValue(hex[i + 1]));
    }
    const uint8_t lrc = static_cast<uint8_t>(0 - sum);
    m_nCheckHigh = static_cast<uint8_t>(ValueToHexChar(static_cast<uint8_t>(lrc >> 4)));
    m_nCheckLow = static_cast<uint8_t>(ValueToHexChar(static_cast<uint8_t>(lrc & 0x0F)));
}

uint8_t CModbusMaster::HexCharToValue(char c) {
    return HexDigitValue(c);
}

char CModbusMaster::ValueToHexChar(uint8_t value) {
    return HexDigitChar(value);
}

// Frames the data as station, function, data and CRC with the low byte first: station 1, function
// 3 and data 00 00 00 02 go out as 01 03 00 00 00 02 C4 0B. The 16-byte frame limits the data to
// 12 bytes; the longest caller, ReadHistory, sends 8. The reply buffer must hold kReplyCapacity
// bytes. The result is the count received, not yet checked, or 0 for silence.
int32_t CModbusMaster::TransactRtu(uint8_t station, uint8_t function, const uint8_t* data,
                                   int32_t count, uint32_t pauseMs, uint8_t* reply) {
    uint8_t frame[16];
    frame[0] = station;
    frame[1] = function;
    memcpy(frame + 2, data, static_cast<size_t>(count));
    CalcCrc16(frame, count + 2);
    frame[count + 2] = m_nCheckLow;
    frame[count + 3] = m_nCheckHigh;
    // Writing first discards unread input, so a late answer to an earlier request that has already
    // arrived is not read as the answer to this one.
    m_SerialPort.Write(frame, count + 4);
    Pause(pauseMs);
    return m_SerialPort.Read(reply, CSerialPort::kReplyCapacity);
}

bool CModbusMaster::IsRtuReplyIntact(const uint8_t* reply, int32_t received, uint8_t station,
                                     uint8_t function) {
    // Four bytes are the least that hold station, function and CRC, which also keeps the indexes
    // below inside the reply. An exception reply fails here despite its good CRC, because its
    // function byte has bit 7 set: 0x83 is not 0x03.
    if (received < 4 || reply[0] != station || reply[1] != function) {
        return false;
    }
    CalcCrc16(reply, received - 2);
    return reply[received - 2] == m_nCheckLow && reply[received - 1] == m_nCheckHigh;
}

// The count goes out in the unit of the function, while the reply is measured against the request
// length in bytes. A full page of 256 bytes is asked as 128 registers or as 256 memory bytes, and
// either way the reply must be 261 bytes long.
int32_t CModbusMaster::RequestRegistersAt(uint8_t station, uint8_t function, uint16_t count,
                                          uint8_t* destination) {
    const uint8_t data[4] = {static_cast<uint8_t>(m_nRequestAddress >> 8),
                             static_cast<uint8_t>(m_nRequestAddress & 0xFF),
                             static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)};
    uint8_t reply[CSerialPort::kReplyCapacity];
    const int32_t received = TransactRtu(station, function, data, 4, kRtuReplyWait, reply);
    if (!IsRtuReplyIntact(reply, received, station, function)) {
        return 0;
    }
    const int32_t length = m_nRequestLength;
    // The count byte cannot state a full page of 256 bytes; such a page is taken when its
    // count byte is 0 and the reply has exactly the length of a full page.
    const bool counted = reply[2] == length;
    const bool fullPage = length == kPageSize && reply[2] == 0;
    // The length must match exactly, so a reply with extra bytes is refused as well as a short
    // one. For 64 bytes the count byte must be 64 and the reply 69 bytes long.
    if (!(counted || fullPage) || received != length + kRtuOverhead) {
        return 0;
    }
    memcpy(destination, reply + 3, static_cast<size_t>(length));
    return 1;
}

int32_t CModbusMaster::RequestHoldingRegisters(uint8_t* destination) {
    // The request length is in bytes and must be even: 5 would ask for 2 registers, whose 4 bytes
    // then fail the length test.
    return RequestRegistersAt(Station(), kReadHolding, ToU16(m_nRequestLength / 2), destination);
}

int32_t CModbusMaster::RequestInputRegisters(uint8_t* destination) {
    return RequestRegistersAt(Station(), kReadInput, ToU16(m_nRequestLength / 2), destination);
}

int32_t CModbusMaster::RequestMemory(uint8_t* destination) {
    // This function counts bytes, so the length is passed without halving.
    return RequestRegistersAt(Station(), kReadMemory, m_nRequestLength, destination);
}

// Reads one block of 256 bytes and changes the request length to that size, so a caller that
// relies on the earlier length must set it again. The address goes high byte first: 0x00012345
// becomes 00 01 23 45.
int32_t CModbusMaster::RequestBlock(uint32_t blockAddress, uint8_t* destination) {
    m_nRequestLength = kPageSize;
    const uint8_t data[4] = {
        static_cast<uint8_t>(blockAddress >> 24), static_cast<uint8_t>(blockAddress >> 16),
        static_cast<uint8_t>(blockAddress >> 8), static_cast<uint8_t>(blockAddress)};
    uint8_t reply[CSerialPort::kReplyCapacity];
    const int32_t received = TransactRtu(Station(), kReadBlock, data, 4, kBlockReplyWait, reply);
    // Silence earns a longer pause before the caller can ask again; a damaged or short reply
    // returns without one.
    if (received == 0) {
        Pause(kAfterSilentBlock);
        return 0;
    }
    if (!IsRtuReplyIntact(reply, received, Station(), kReadBlock) ||
        received < kPageSize + kRtuOverhead) {
        return 0;
    }
    memcpy(destination, reply + 3, kPageSize);
    Pause(kAfterGoodBlock);
    return 1;
}

// Returns the count itself on success, not 1. For a count of 8 at least 13 bytes must have come,
// so the fixed copy of 10 bytes from offset 3 still ends inside the reply.
int32_t CModbusMaster::RequestIdentityOf(uint8_t count, uint8_t* destination) {
    const uint8_t data[1] = {0};
    uint8_t reply[CSerialPort::kReplyCapacity];
    const int32_t received = TransactRtu(Station(), kIdentity, data, 1, kIdentityReplyWait, reply);
    if (!IsRtuReplyIntact(reply, received, Station(), kIdentity) || reply[2] != count ||
        received < count + kRtuOverhead) {
        return 0;
    }
    // The caller's buffer takes 10 bytes: a short identity brings its CRC along.
    memcpy(destination, reply + 3, 10);
    Pause(kAfterGoodIdentity);
    return count;
}

int32_t CModbusMaster::RequestIdentity(uint8_t* destination) {
    return RequestIdentityOf(10, destination);
}

int32_t CModbusMaster::RequestIdentityShort(uint8_t* destination) {
    return RequestIdentityOf(8, destination);
}

int32_t CModbusMaster::RequestTimeInfo(uint8_t* destination, int32_t form) {
    if (form != 0 && form != 1) {
        return 0;
    }
    // Form 0: a 6-byte time record at offset 3; form 1: two 32-bit values at offset 4.
    const int32_t offset = form == 0 ? 3 : 4;
    const int32_t size = form == 0 ? 6 : 8;
    const uint8_t data[1] = {0};
    uint8_t reply[CSerialPort::kReplyCapacity];
    const int32_t received = TransactRtu(Station(), kReadTimeInfo, data, 1, kRtuReplyWait, reply);
    // The two added bytes are the CRC: form 0 needs at least 3 + 6 + 2 = 11 bytes, form 1 at least
    // 4 + 8 + 2 = 14. The values are copied in the byte order in which they came.
    if (!IsRtuReplyIntact(reply, received, Station(), kReadTimeInfo) ||
        received < offset + size + 2) {
        return 0;
    }
    memcpy(destination, reply + offset, static_cast<size_t>(size));
    return 1;
}

// Returns the number of bytes stored, 0 on failure. The text is ':', two digits per request byte,
// two LRC digits and CR LF: the request 01 41 sums to 0x42, has the LRC 0xBE and goes out as
// ":0141BE" plus CR LF, 9 characters.
int32_t CModbusMaster::RequestAscii(const uint8_t* request, int32_t count, uint8_t* destination,
                                    int32_t capacity) {
    if (count < 1 || count > kMaxAsciiRequest) {
        return 0;
    }
    char text[2 * kMaxAsciiRequest + 5];
    text[0] = ':';
    EncodeHex(request, count, text + 1);
    const uint8_t lrc = ModbusLrc(request, count);
    EncodeHex(&lrc, 1, text + 1 + 2 * count);
    m_nCheckHigh = static_cast<uint8_t>(text[1 + 2 * count]);
    m_nCheckLow = static_cast<uint8_t>(text[2 + 2 * count]);
    text[3 + 2 * count] = '\r';
    text[4 + 2 * count] = '\n';
    m_SerialPort.Write(reinterpret_cast<const uint8_t*>(text), 2 * count + 5);
    Pause(kAsciiReplyWait);

    uint8_t replyBytes[CSerialPort::kReplyCapacity];
    const int32_t received = m_SerialPort.Read(replyBytes, CSerialPort::kReplyCapacity);
    const char* reply = reinterpret_cast<const char*>(replyBytes);
    // The reply must repeat the four station and function digits just sent, in upper case as
    // EncodeHex writes them. An exception reply is also 11 characters long and would pass the
    // length test, but its function digits differ. The digits between ':' and the LRC must form
    // whole bytes.
    if (received < kAsciiOverhead || reply[received - 2] != '\r' || reply[received - 1] != '\n' ||
        memcmp(reply + 1, text + 1, 4) != 0 || (received - 5) % 2 != 0) {
        return 0;
    }
    // The five characters left out are ':', the two LRC digits and CR LF. This replaces the
    // request's check characters in the fields, so the sent LRC is gone from here on.
    CalcLrc(reply + 1, received - 5);
    if (reply[received - 4] != static_cast<char>(m_nCheckHigh) ||
        reply[received - 3] != static_cast<char>(m_nCheckLow)) {
        return 0;
    }
    uint8_t countByte = 0;
    DecodeHex(reply + 5, 1, &countByte);
    // Two characters make one data byte: 19 characters carry (19 - 11) / 2 = 4 bytes, and a full
    // page needs 11 + 512 = 523 characters.
    const int32_t carried = (received - kAsciiOverhead) / 2;
    // As in RTU framing, a full page of 256 bytes comes with the count 0.
    const int32_t dataCount = countByte == 0 && carried == kPageSize ? kPageSize : countByte;
    if (carried < dataCount) {
        return 0;  // the text carries fewer bytes than its count states
    }
    // A small capacity cuts the data without failing the request, so a caller that needs all bytes
    // must compare the returned count. Carried bytes beyond the stated count are ignored.
    const int32_t stored = std::min<int32_t>(dataCount, std::max<int32_t>(capacity, 0));
    DecodeHex(reply + 7, stored, destination);
    Pause(kAfterGoodIdentity);
    return stored;
}

// The length is sent in bytes here, unlike the RTU request for the same function, which sends
// registers.
int32_t CModbusMaster::RequestHoldingRegistersAscii(uint8_t* destination) {
    const uint8_t request[6] = {Station(),
                                kReadHolding,
                                static_cast<uint8_t>(m_nRequestAddress >> 8),
                                static_cast<uint8_t>(m_nRequestAddress & 0xFF),
                                static_cast<uint8_t>(m_nRequestLength >> 8),
                                static_cast<uint8_t>(m_nRequestLength & 0xFF)};
    return RequestAsciiData(request, m_nRequestLength, destination);
}

// The frame has room for three address bytes and one length byte, so addresses up to 0xFFFFFF fit
// and a length of 256 is sent as 0. Like RequestBlock, this overwrites the request length.
int32_t CModbusMaster::RequestBlockAscii(uint32_t blockAddress, int32_t length,
                                         uint8_t* destination) {
    m_nRequestLength = ToU16(length);
    const uint8_t request[6] = {Station(),
                                kReadBlock,
                                static_cast<uint8_t>(blockAddress >> 16),
                                static_cast<uint8_t>(blockAddress >> 8),
                                static_cast<uint8_t>(blockAddress),
                                static_cast<uint8_t>(length & 0xFF)};
    return RequestAsciiData(request, length, destination);
}

int32_t CModbusMaster::RequestAsciiData(const uint8_t* request, int32_t length,
                                        uint8_t* destination) {
    // Decoded apart first: a reply with fewer bytes than asked must not reach the caller.
    uint8_t data[kPageSize];
    const int32_t received = RequestAscii(request, 6, data, kPageSize);
    // At most 256 bytes can have been received, so a longer length fails here and never reaches
    // the copy. A length of 0 or less also fails, though the request has been sent by then.
    if (length <= 0 || received < length) {
        return 0;
    }
    memcpy(destination, data, static_cast<size_t>(length));
    return 1;
}

// A retry setting of 0 or less still allows one attempt.
int32_t CModbusMaster::Attempts() const {
    return std::max<int32_t>(m_ComParam.nReadErrorTimes, 1);
}

// The length is in bytes but the address counts registers: 600 bytes from register 0 are read as
// 256, 256 and 88 bytes at registers 0, 128 and 256.
int32_t CModbusMaster::ReadHoldingRegisters(uint16_t startRegister, uint16_t length,
                                            uint8_t* destination) {
    return ReadInPages(*this, RegisterPages(&CModbusMaster::RequestHoldingRegisters), startRegister,
                       length, destination);
}

int32_t CModbusMaster::ReadInputRegisters(uint16_t startRegister, uint16_t length,
                                          uint8_t* destination) {
    return ReadInPages(*this, RegisterPages(&CModbusMaster::RequestInputRegisters), startRegister,
                       length, destination);
}

int32_t CModbusMaster::ReadHoldingBytes(uint16_t startRegister, uint16_t length,
                                        uint8_t* destination) {
    return ReadHoldingRegisters(startRegister, length, destination);
}

// Address and length both count bytes, so 600 bytes from address 0 are read at 0, 256 and 512.
int32_t CModbusMaster::ReadMemory(uint16_t startAddress, uint16_t length, uint8_t* destination) {
    return ReadInPages(*this, BytePages(&CModbusMaster::RequestMemory), startAddress, length,
                       destination);
}

int32_t CModbusMaster::ReadHoldingRegistersAscii(uint16_t startAddress, uint16_t length,
                                                 uint8_t* destination) {
    return ReadInPages(*this, BytePages(&CModbusMaster::RequestHoldingRegistersAscii), startAddress,
                       length, destination);
}

int32_t CModbusMaster::ReadBlock(uint32_t blockAddress, uint8_t* destination, int32_t length,
                                 int32_t framing) {
    // RTU framing ignores the length and stores 256 bytes, so the destination must have room for a
    // whole block even when less was asked.
    if (framing == 0) {
        return RequestBlock(blockAddress, destination);
    }
    if (framing == 1) {
        return RequestBlockAscii(blockAddress, length, destination);
    }
    return 0;
}

int32_t CModbusMaster::ReadTimeInfo(uint8_t* destination, int32_t form) {
    // Failed attempts follow each other with no pause beyond the reply wait inside the request. An
    // unknown form uses up the attempts without traffic.
    for (int32_t attempt = 1; attempt <= Attempts(); ++attempt) {
        if (RequestTimeInfo(destination, form) != 0) {
            Pause(kAfterTimeInfo);
            Pause(kAfterTimeInfo);
            return 1;
        }
    }
    return 0;
}

// The destination must take up to 256 bytes; the result is the number stored, which the reply's
// count decides.
int32_t CModbusMaster::IdentifyAscii(uint8_t* destination) {
    const uint8_t request[2] = {Station(), kIdentity};
    return RequestAscii(request, 2, destination, 256);
}

int32_t CModbusMaster::Identify(uint8_t* destination) {
    return RequestIdentity(destination);
}

int32_t CModbusMaster::IdentifyShort(uint8_t* destination) {
    return RequestIdentityShort(destination);
}

int32_t CModbusMaster::ReadHistory(int64_t time, uint8_t parameter1, uint8_t parameter2,
                                   uint8_t* destination, int32_t form, int32_t expected) {
    // A negative expected count must stop here: it could pass the comparison with the carried
    // bytes and turn into a huge size in the final copy.
    if (m_bOpen == 0 || expected < 0) {
        return 0;
    }
    uint8_t data[8];
    int32_t count = 0;
    if (form == 1) {
        // Record time: seconds + 28800, least significant byte first.
        const uint32_t stamp = static_cast<uint32_t>(static_cast<uint64_t>(time) + 28800u);
        const uint8_t bytes[6] = {0,
                                  static_cast<uint8_t>(stamp),
                                  static_cast<uint8_t>(stamp >> 8),
                                  static_cast<uint8_t>(stamp >> 16),
                                  static_cast<uint8_t>(stamp >> 24),
                                  parameter1};
        memcpy(data, bytes, sizeof(bytes));
        count = 6;
    } else {
        const time_t seconds = static_cast<time_t>(time);
        tm local{};
        if (localtime_r(&seconds, &local) == nullptr) {
            return 0;
        }
        // Adding 48 makes the year byte count from 2000, since 2048 is a multiple of 256: 2024
        // gives 2072 % 256 = 24. The fields are local time in the time zone of the process.
        const uint8_t bytes[8] = {static_cast<uint8_t>((local.tm_year + 1900 + 48) % 256),
                                  static_cast<uint8_t>(local.tm_mon + 1),
                                  static_cast<uint8_t>(local.tm_mday),
                                  static_cast<uint8_t>(local.tm_hour),
                                  static_cast<uint8_t>(local.tm_min),
                                  static_cast<uint8_t>(local.tm_sec),
                                  parameter1,
                                  parameter2};
        memcpy(data, bytes, sizeof(bytes));
        count = 8;
    }
    uint8_t reply[CSerialPort::kReplyCapacity];
    const int32_t received = TransactRtu(Station(), kReadBlock, data, count, kRtuReplyWait, reply);
    if (!IsRtuReplyIntact(reply, received, Station(), kReadBlock)) {
        return 0;
    }
    // Form 1: the count at offset 3, the data from offset 4; the time form: everything
    // between a 10-byte head and the CRC.
    const int32_t offset = form == 1 ? 4 : 10;
    // In form 1 the stated count is capped by what really came. A reply too short for its head
    // gives a negative number and fails the test below: 8 bytes in the time form give 8 - 10 - 2 =
    // -4.
    const int32_t carried =
        form == 1 ? std::min<int32_t>(reply[3], received - offset - 2) : received - offset - 2;
    if (carried < expected) {
        return 0;
    }
    memcpy(destination, reply + offset, static_cast<size_t>(expected));
    return 1;
}
