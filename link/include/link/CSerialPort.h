#pragma once
// One serial port of the recorder link: raw 8-bit line without flow control, opened
// exclusively, with read and write deadlines that follow the recorder settings' time-outs.
// The driver plug-ins compile this class too and the link object embeds it by value, so its
// fields are public, fixed-width and pinned in LinkLayout.h.
//
// Every wait of the port (read, write, the link's pauses) also watches a wake descriptor of
// the object's own: Interrupt, from any thread, ends the wait at once and every later one
// until the port is opened again, so the thread that uses the port can be stopped without
// waiting out a silent or refusing recorder.
#include <termios.h>

#include <cstdint>
#include <string>

#include "link/CPortTimeouts.h"

class CSerialPort {
  public:
    static constexpr int32_t kInvalidHandle = -1;
    static constexpr int kQueueSize = 4146;                // bytes the second read step asks for
    static constexpr int kReplyCapacity = 5 + kQueueSize;  // the largest reply a read delivers

    CSerialPort();
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the port named like "COM1" (see DevicePath) with 8 data bits, one stop bit and
    // the parity 0 none, 1 odd, 2 even; returns the handle or kInvalidHandle. A parity outside
    // 0 to 2 fails the open. A port this object holds is closed first.
    int32_t Open(const char* name, int32_t baudrate, int32_t parity, int32_t readInterval,
                 int32_t readConstant, int32_t readMultiplier, int32_t writeConstant,
                 int32_t writeMultiplier);
    // 1 when an open port was closed, 0 when none was open.
    int32_t Close();
    // True when the open port's line is gone for good: the terminal was hung up, as when its
    // adapter is pulled out or the other side of a pseudo-terminal closes. Its name may lead
    // to a device again, which only a new Open reaches. False while no port is open.
    bool IsHungUp() const;
    // Keeps at most 31 characters of the name.
    void SetPortName(const char* name);
    // Discards unread input, then writes the bytes; returns the count written.
    int32_t Write(const uint8_t* bytes, int32_t count);
    // Receives one reply in two steps: exactly 5 bytes, then up to kQueueSize more until the
    // line falls silent. A complete exception reply (IsExceptionFrame) ends the read at once.
    // Stores at most capacity bytes; returns their count, 0 when fewer than 5 bytes came.
    int32_t Read(uint8_t* destination, int32_t capacity);
    // Waits the given time, or less when interrupted.
    void Pause(uint32_t milliseconds) const;
    // Ends the current wait of the port and every later one until the next Open. Safe from
    // any thread while another one uses the port.
    void Interrupt() const;
    // Takes an Interrupt back without reopening the port; only while no other thread uses
    // or interrupts the port.
    void ClearInterrupt() const;

    // The device a port name stands for: "COMn" (n from 1 to 9999) is the link
    // "ports/COMn" in the program folder when that exists, else /dev/ttyS<n-1>. Any other
    // name stands for nothing (empty result).
    static std::string DevicePath(const char* name);
    // The line settings made of the current ones: raw (no echo, no CR/LF translation), no
    // flow control, 8 data bits, one stop bit, parity 0 none, 1 odd, 2 even generated but not
    // checked. A rate the line does not know keeps the current speed.
    static termios LineSettings(termios line, int32_t baudrate, int32_t parity);
    // n of a "COMn" name (letters in any case, no leading zero), 0 for any other name.
    static int ComNumber(const char* name);

    int32_t m_hComm;           // the open descriptor, kInvalidHandle when closed
    char m_szPortName[32];     // the name the port was opened with
    int32_t m_nBaudrate;       // the baud rate the port was opened with
    CPortTimeouts m_Timeouts;  // the port's time-outs, scaled at open
    // The wake descriptor, made with the object and kept for its life; readable while the
    // port is interrupted. Appended last, so plug-ins built before it keep their layout.
    int32_t m_hWake;
};
