#pragma once
// The memory layout of the link objects. The host lends its open CModbusMaster to driver
// plug-ins that were built separately from the same sources; any change here breaks every
// plug-in built before it, so the layout is pinned field by field.
#include <cstddef>
#include <type_traits>

#include "link/CModbusMaster.h"
#include "link/CPortTimeouts.h"
#include "link/CSerialPort.h"
#include "settings/ComParam.h"

static_assert(std::is_standard_layout_v<_tagComParam>);
static_assert(sizeof(_tagComParam) == 52 && alignof(_tagComParam) == 4);
static_assert(offsetof(_tagComParam, szPort) == 0);
static_assert(offsetof(_tagComParam, nBaudrate) == 8);
static_assert(offsetof(_tagComParam, nAddress) == 12);
static_assert(offsetof(_tagComParam, nReadIntervalTimeout) == 16);
static_assert(offsetof(_tagComParam, nReadTotalTimeoutConstant) == 20);
static_assert(offsetof(_tagComParam, nReadTotalTimeoutMultiplier) == 24);
static_assert(offsetof(_tagComParam, nWriteTotalTimeoutConstant) == 28);
static_assert(offsetof(_tagComParam, nWriteTotalTimeoutMultiplier) == 32);
static_assert(offsetof(_tagComParam, nReadErrorTimes) == 36);
static_assert(offsetof(_tagComParam, nWriteErrorTimes) == 40);
static_assert(offsetof(_tagComParam, nParity) == 44);
static_assert(offsetof(_tagComParam, nInterval) == 48);

static_assert(std::is_standard_layout_v<CPortTimeouts>);
static_assert(sizeof(CPortTimeouts) == 20 && alignof(CPortTimeouts) == 4);
static_assert(offsetof(CPortTimeouts, nReadInterval) == 0);
static_assert(offsetof(CPortTimeouts, nReadTotalConstant) == 4);
static_assert(offsetof(CPortTimeouts, nReadTotalMultiplier) == 8);
static_assert(offsetof(CPortTimeouts, nWriteTotalConstant) == 12);
static_assert(offsetof(CPortTimeouts, nWriteTotalMultiplier) == 16);

// Handle, name and baud rate, then the time-outs the port applies to every read and write,
// then the wake descriptor (appended; the fields before it keep their offsets).
static_assert(std::is_standard_layout_v<CSerialPort>);
static_assert(sizeof(CSerialPort) == 64 && alignof(CSerialPort) == 4);
static_assert(offsetof(CSerialPort, m_hComm) == 0);
static_assert(offsetof(CSerialPort, m_szPortName) == 4);
static_assert(offsetof(CSerialPort, m_nBaudrate) == 36);
static_assert(offsetof(CSerialPort, m_Timeouts) == 40);
static_assert(offsetof(CSerialPort, m_hWake) == 60);

static_assert(std::is_standard_layout_v<CModbusMaster>);
static_assert(sizeof(CModbusMaster) == 128 && alignof(CModbusMaster) == 4);
static_assert(offsetof(CModbusMaster, m_nRequestAddress) == 0);
static_assert(offsetof(CModbusMaster, m_nRequestLength) == 2);
static_assert(offsetof(CModbusMaster, m_ComParam) == 4);
static_assert(offsetof(CModbusMaster, m_bOpen) == 56);
static_assert(offsetof(CModbusMaster, m_nCheckHigh) == 60);
static_assert(offsetof(CModbusMaster, m_nCheckLow) == 61);
static_assert(offsetof(CModbusMaster, m_SerialPort) == 64);
