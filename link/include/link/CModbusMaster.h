#pragma once
// The recorder link: the master side of the recorders' Modbus-based protocol over one serial
// port. RTU frames carry a CRC-16, ASCII frames hex text with an LRC. Single requests check
// the reply and never retry; the paged reads split any length into 256-byte pages and retry
// each page up to the read retry count of the serial parameters.
//
// The driver plug-ins borrow an open link object from the host and run their own compiled
// copy of these operations on it, so the fields are public, fixed-width and pinned in
// LinkLayout.h. Every pause goes through the port (Pause), so Interrupt ends it too.
#include <cstdint>

#include "link/CSerialPort.h"
#include "settings/ComParam.h"

class CModbusMaster {
  public:
    static constexpr int kPageSize = 256;

    CModbusMaster();
    ~CModbusMaster();
    CModbusMaster(const CModbusMaster&) = delete;
    CModbusMaster& operator=(const CModbusMaster&) = delete;

    // Link management and check helpers.
    // 1 opened (the record copied, the open flag set); 0 the port could not be opened, the
    // link is closed and its parameter copy unchanged.
    int32_t Open(const _tagComParam* param);
    void Close();
    int32_t IsOpen() const { return m_bOpen; }
    // The open link's line is gone for good (CSerialPort::IsHungUp).
    bool IsLineGone() const { return m_bOpen != 0 && m_SerialPort.IsHungUp(); }
    void CalcCrc16(const uint8_t* bytes, int32_t count);  // CRC into the check bytes
    void CalcLrc(const char* hex, int32_t count);         // LRC hex digits into the check bytes
    static uint8_t HexCharToValue(char c);
    static char ValueToHexChar(uint8_t value);
    // Pauses on the port's clock: Interrupt ends the pause early.
    void Pause(uint32_t milliseconds) const { m_SerialPort.Pause(milliseconds); }
    // Ends the link's current wait and every later one until the next Open; any thread.
    void Interrupt() const { m_SerialPort.Interrupt(); }
    // Takes an Interrupt back while the link stays open; only while no other thread uses it.
    void ClearInterrupt() const { m_SerialPort.ClearInterrupt(); }

    // The RTU framing at a station of the caller's (the station-polling plug-in names it
    // with every read). Sends station, function, data and the CRC, pauses, and reads the
    // reply into reply[CSerialPort::kReplyCapacity]; returns the count received.
    int32_t TransactRtu(uint8_t station, uint8_t function, const uint8_t* data, int32_t count,
                        uint32_t pauseMs, uint8_t* reply);
    // The echo of station and function and the CRC of a received RTU reply.
    bool IsRtuReplyIntact(const uint8_t* reply, int32_t received, uint8_t station,
                          uint8_t function);
    // Function 3, 4 or 0x16 at the station for the request address and length; the frame's
    // count field is `count`. The reply must state the length and carry exactly that many
    // data bytes (a full page of 256: count byte 0). 1 / 0.
    int32_t RequestRegistersAt(uint8_t station, uint8_t function, uint16_t count,
                               uint8_t* destination);

    // Single requests at the request address and length (the fields the caller sets first).
    int32_t RequestHoldingRegisters(uint8_t* destination);  // RTU 3: 1 / 0
    int32_t RequestInputRegisters(uint8_t* destination);    // RTU 4: 1 / 0
    int32_t RequestMemory(uint8_t* destination);            // RTU 0x16: 1 / 0
    // RTU 0x13: 256 bytes of the block at the 32-bit address; sets the length to 256.
    int32_t RequestBlock(uint32_t blockAddress, uint8_t* destination);
    int32_t RequestIdentity(uint8_t* destination);       // RTU 0x41, 10 bytes: 10 / 0
    int32_t RequestIdentityShort(uint8_t* destination);  // RTU 0x41, 8 bytes: 8 / 0 (10 stored)
    // RTU 0x14: form 0 a 6-byte time record, form 1 two 32-bit values (8 bytes).
    int32_t RequestTimeInfo(uint8_t* destination, int32_t form);
    // ASCII frame of the caller's bytes (station and function included, at most 29). Stores at
    // most capacity data bytes and returns their count; 0 = failed.
    int32_t RequestAscii(const uint8_t* request, int32_t count, uint8_t* destination,
                         int32_t capacity);
    int32_t RequestHoldingRegistersAscii(uint8_t* destination);  // ASCII 3: 1 / 0
    // ASCII 0x13: the block at the 24-bit address, length bytes (at most 255).
    int32_t RequestBlockAscii(uint32_t blockAddress, int32_t length, uint8_t* destination);

    // Paged reads: 1 when every page was read, 0 otherwise (pages read before stay).
    int32_t ReadHoldingRegisters(uint16_t startRegister, uint16_t length, uint8_t* destination);
    int32_t ReadInputRegisters(uint16_t startRegister, uint16_t length, uint8_t* destination);
    int32_t ReadHoldingBytes(uint16_t startRegister, uint16_t length, uint8_t* destination);
    int32_t ReadMemory(uint16_t startAddress, uint16_t length, uint8_t* destination);
    int32_t ReadHoldingRegistersAscii(uint16_t startAddress, uint16_t length, uint8_t* destination);
    // Framing 0: RTU, 256 bytes delivered whatever the length; framing 1: ASCII, length bytes.
    int32_t ReadBlock(uint32_t blockAddress, uint8_t* destination, int32_t length, int32_t framing);
    int32_t ReadTimeInfo(uint8_t* destination, int32_t form);

    // Identification probes: the number of identity bytes stored, 0 = no answer.
    int32_t IdentifyAscii(uint8_t* destination);  // destination of 256 bytes at least
    int32_t Identify(uint8_t* destination);       // destination of 10 bytes
    int32_t IdentifyShort(uint8_t* destination);  // destination of 10 bytes

    // History read (RTU 0x13). Form 1 asks by record time (seconds + 28800) and parameter 1;
    // any other form by local calendar time and both parameters. The reply must carry at
    // least `expected` data bytes; exactly that many are stored. 1 / 0.
    int32_t ReadHistory(int64_t time, uint8_t parameter1, uint8_t parameter2, uint8_t* destination,
                        int32_t form, int32_t expected);

    uint16_t m_nRequestAddress;  // register number or byte address of the next request
    uint16_t m_nRequestLength;   // bytes the next request asks for
    _tagComParam m_ComParam;     // copy of the serial parameters taken at open
    int32_t m_bOpen;             // 1 while the port is open
    uint8_t m_nCheckHigh;        // CRC high byte, or the LRC's high hex digit
    uint8_t m_nCheckLow;         // CRC low byte, or the LRC's low hex digit
    CSerialPort m_SerialPort;

  private:
    uint8_t Station() const { return static_cast<uint8_t>(m_ComParam.nAddress & 0xFF); }
    int32_t Attempts() const;
    int32_t RequestIdentityOf(uint8_t count, uint8_t* destination);
    // An ASCII request of 6 bytes whose reply must carry at least length data bytes; length
    // bytes are stored. 1 / 0.
    int32_t RequestAsciiData(const uint8_t* request, int32_t length, uint8_t* destination);
};
