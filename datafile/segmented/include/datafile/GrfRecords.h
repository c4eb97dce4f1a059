#pragma once
// The records that segmented data files store, byte for byte (little-endian): the display
// settings of "DMDISP" and the channel table of "METER1".
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "segmented files are read and written by copying little-endian records");

// "DMDISP" data, 44 bytes.
struct _tagDispParam {
    int32_t nYMode;  // 0 percent, 1 engineering value
    float fYLow;
    float fYHigh;
    int32_t nYGrids;
    int32_t nXGrids;
    int32_t nRingCount;   // round-chart rings; 0 reads as 10
    int32_t nRevolution;  // round-chart revolution: 0 eight hours, 1 twelve, other 24
    int32_t bGridShown;
    uint32_t clrGrid;
    uint32_t clrBk;
    int32_t bScientific;  // logarithmic channels in scientific notation
};

// One channel of "METER1", 80 bytes.
struct _tagMeterChnl {
    double dTotal;
    float fReserved;  // 0.0, not read
    uint32_t clrChnl;
    float fSignalLow;
    float fSignalHigh;
    float fRangeLow;
    float fRangeHigh;
    char szName[16];  // at most 15 bytes and a zero
    char szUnit[8];   // at most 7 bytes and a zero
    uint8_t nOption;
    uint8_t nSignalType;  // 5 and 6 are logarithmic
    uint8_t nDecimals;
    uint8_t nPenWidth;
    uint8_t nState;  // 1 shown, 2 switched off (0 hidden in the data file object)
    uint8_t bEnabled;
    uint8_t reserved[2];
    float fAlarmHighHigh;
    float fAlarmHigh;
    float fAlarmLow;
    float fAlarmLowLow;
};

// "METER1" data, 5144 bytes.
struct _tagMeterInfo {
    static constexpr int kMaxChannels = 64;
    int32_t nChannels;  // at most 64
    char szAlias[16];   // device name, zero-terminated
    int32_t nDeviceOption;
    _tagMeterChnl chnl[kMaxChannels];
};

static_assert(std::is_trivially_copyable_v<_tagDispParam>);
static_assert(sizeof(_tagDispParam) == 44);
static_assert(offsetof(_tagDispParam, nRingCount) == 20);
static_assert(offsetof(_tagDispParam, bScientific) == 40);

static_assert(std::is_trivially_copyable_v<_tagMeterChnl>);
static_assert(sizeof(_tagMeterChnl) == 80);
static_assert(offsetof(_tagMeterChnl, clrChnl) == 12);
static_assert(offsetof(_tagMeterChnl, szName) == 32);
static_assert(offsetof(_tagMeterChnl, szUnit) == 48);
static_assert(offsetof(_tagMeterChnl, nOption) == 56);
static_assert(offsetof(_tagMeterChnl, bEnabled) == 61);
static_assert(offsetof(_tagMeterChnl, fAlarmHighHigh) == 64);
static_assert(offsetof(_tagMeterChnl, fAlarmLowLow) == 76);

static_assert(std::is_trivially_copyable_v<_tagMeterInfo>);
static_assert(sizeof(_tagMeterInfo) == 5144);
static_assert(offsetof(_tagMeterInfo, szAlias) == 4);
static_assert(offsetof(_tagMeterInfo, nDeviceOption) == 20);
static_assert(offsetof(_tagMeterInfo, chnl) == 24);
