#pragma once
// The interface every recorder driver plug-in implements. The host gets the plug-in's single
// device object from its only export, GetDevice, and calls the operations below in this
// order of declaration (the virtual table is the contract between separately built host and
// plug-ins). Every reading operation returns 1 on success and 0 on failure and writes nothing
// to its output when it fails; capacity, value size and channel count return the value itself.
#include <cstdint>

class CModbusMaster;
// The packed 3-byte setting {signed 16-bit value, low byte first; decimal count}, defined
// with the channel record of the data file (datafile/ChnlRecord.h).
struct _tagByteFloat;

// The version node of the GetDevice export. A plug-in built against another revision of this
// interface carries another node, and the host refuses it as "no driver". Raise the number
// whenever an operation, its arguments or the layout of the lent link changes.
inline constexpr char kDeviceInterfaceVersion[] = "TAVLO_DEVICE_1";

// Every text buffer the host passes holds this many bytes. The plug-ins copy at most one byte
// less and always end the copy with a zero byte.
inline constexpr int kDeviceTextSize = 32;

// The most channels a recorder reports and the plug-ins' tables hold.
inline constexpr int kDeviceMaxChannels = 64;

class CDevice {
  public:
    virtual int32_t GetRecordCapacity() = 0;
    virtual int32_t GetDriverName(char* text) = 0;
    virtual int32_t GetModelName(char* text) = 0;
    virtual uint8_t GetValueSize() = 0;
    // count 16-bit values in host byte order, channel 0 first (count x value size bytes).
    virtual int32_t ReadValues(int16_t count, uint8_t* buffer) = 0;
    // The plug-in borrows the host's open link; it never opens, closes or frees it.
    virtual int32_t Attach(CModbusMaster* link) = 0;
    virtual int32_t ReadDeviceName(char* text) = 0;
    virtual int32_t ReadDeviceParam(int16_t* word) = 0;
    // 1 to 64; 0 when the count cannot be read or is not one the tables can hold.
    virtual int16_t ReadChannelCount() = 0;
    virtual int32_t ReadChannelUnit(int16_t channel, char* text) = 0;
    virtual int32_t ReadChannelTag(int16_t channel, char* text) = 0;
    virtual int32_t ReadHysteresis(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadAlarmHighHigh(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadAlarmHigh(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadAlarmLowLow(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadAlarmLow(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadRangeHigh(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadRangeLow(int16_t channel, _tagByteFloat* value) = 0;
    virtual int32_t ReadSignalType(int16_t channel, uint8_t* type) = 0;
    // Ask channel 0 first: it refreshes the totals of all channels.
    virtual int32_t ReadChannelTotal(int16_t channel, int64_t* total) = 0;
    // 1 channel in use, 2 channel switched off. Models without channel states answer 0; the
    // host asks only models whose code has 'K' as third character and not "77" after it.
    virtual int32_t ReadChannelState(int16_t channel, uint8_t* state) = 0;
    virtual int32_t ShowMessage(const char* text) = 0;
    virtual ~CDevice() = default;
};

// The only export of a plug-in: stores the address of its device object, which the plug-in
// owns, in *device and returns it.
using GetDeviceFunction = CDevice* (*)(CDevice** device);
