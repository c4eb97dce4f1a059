#pragma once
// The serial parameters record. The main program, the recorder link, every driver plug-in
// and the OPC server compile this layout, so it must never change.
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct _tagComParam {
    char szPort[8];                     // "COM1"; NUL-terminated, at most 7 characters
    int32_t nBaudrate;                  // bits per second
    int32_t nAddress;                   // station address; users take the low byte
    int32_t nReadIntervalTimeout;       // milliseconds between two received bytes
    int32_t nReadTotalTimeoutConstant;  // milliseconds added to every read
    int32_t nReadTotalTimeoutMultiplier;
    int32_t nWriteTotalTimeoutConstant;
    int32_t nWriteTotalTimeoutMultiplier;
    int32_t nReadErrorTimes;   // how often a failed read is repeated
    int32_t nWriteErrorTimes;  // how often a failed write is repeated
    int32_t nParity;           // 0 none, 1 odd, 2 even
    int32_t nInterval;         // seconds between two acquired records
};

static_assert(std::is_standard_layout_v<_tagComParam>);
static_assert(sizeof(_tagComParam) == 52);
static_assert(offsetof(_tagComParam, nBaudrate) == 8);
static_assert(offsetof(_tagComParam, nAddress) == 12);
static_assert(offsetof(_tagComParam, nReadIntervalTimeout) == 16);
static_assert(offsetof(_tagComParam, nReadErrorTimes) == 36);
static_assert(offsetof(_tagComParam, nParity) == 44);
static_assert(offsetof(_tagComParam, nInterval) == 48);
