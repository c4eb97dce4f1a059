#pragma once
// The records a data file carries per channel: the packed 3-byte setting, the in-memory
// channel record, the 160-byte on-disk channel record and the 20-byte time label.
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A signed 16-bit number (low byte first) and an unsigned decimal count. Logarithmic signal
// types put an exponent and a mantissa into the same bytes.
struct _tagByteFloat {
    uint8_t nLow;       // low byte of the number
    uint8_t nHigh;      // high byte of the number
    uint8_t nDecimals;  // decimal places
};

// Signal type codes of a channel.
enum : uint8_t {
    kSignalLinear = 0,
    kSignalLog1 = 1,
    kSignalLog2 = 2,
    kSignalLinearP = 'P',
    kSignalLogQ = 'Q',
    kSignalLogR = 'R',
};

// Show state of a channel.
enum : uint8_t { kChannelHidden = 0, kChannelShown = 1, kChannelOff = 2 };

// The seven settings in the order they lie in both channel records.
enum ChannelSetting : int {
    kRangeLow,
    kRangeHigh,
    kAlarmLowLow,
    kAlarmHighHigh,
    kAlarmLow,
    kAlarmHigh,
    kHysteresis,
    kSettingCount
};

struct _tagChnlInfo {
    int64_t nTotal;              // accumulated total in the recorder's counting unit
    uint32_t clrChnl;            // curve colour, 0x00BBGGRR
    _tagByteFloat bfSetting[7];  // indexed by ChannelSetting
    char szName[32];             // channel name (tag), GBK, zero-terminated
    char szUnit[32];             // bytes 0-15 unit text, bytes 16-31 signal-type text
    uint8_t nType;               // signal type code
    uint8_t nState;              // kChannelHidden, kChannelShown or kChannelOff
    uint8_t nPenWidth;           // curve pen width in pixels
};

static_assert(sizeof(_tagByteFloat) == 3);
static_assert(std::is_standard_layout_v<_tagChnlInfo>);
static_assert(offsetof(_tagChnlInfo, bfSetting) == 12);
static_assert(offsetof(_tagChnlInfo, szName) == 33);
static_assert(offsetof(_tagChnlInfo, nType) == 97);

// The on-disk channel record, little-endian, in its normal or extended form.
struct _tagChnlRecord {
    uint8_t bytes[160];
};
static_assert(sizeof(_tagChnlRecord) == 160);

// A time label of a native file.
struct _tagLabel {
    uint32_t nTime;  // seconds since 1970 (UTC)
    char szText[16];
};
static_assert(sizeof(_tagLabel) == 20);
