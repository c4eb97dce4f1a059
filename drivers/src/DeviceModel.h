#pragma once
// The parameter set of one register-map recorder model: where the recorder keeps its name,
// channel count, descriptors, values and totals, how they are read and laid out. The plug-in
// frame CRegisterDevice serves every model from one of these.
#include <cstdint>
#include <string_view>

// How the configuration (name, count, descriptors) travels.
enum class ConfigRead : uint8_t {
    Ascii3,     // function 3 in ASCII framing, byte addresses
    Memory16,   // function 0x16, byte addresses
    K6Readers,  // function 0x16 with 512-byte pages; the signal type with ASCII function 3
};

// Where the fields lie in the 80-byte channel descriptor.
enum class DescriptorLayout : uint8_t {
    P,           // tag 0 (12), unit 12 (22), settings from 34, signal type 59
    K,           // tag 1 (16), unit 17 (17), signal type 34, settings from 35
    KPSettings,  // tag and unit as K, settings as P, no signal type
};

// Where the decimal counts of range low and high come from in the K layout.
enum class RangeRule : uint8_t {
    AsStored,  // bytes 37 and 40
    A,         // 56 and 57 unless the signal type is 0
    B,         // 56 and 57 unless the signal type is 0 or 'P'
};

enum class SignalTypeSource : uint8_t {
    Descriptor,           // the layout's signal type byte
    ZeroAfterDescriptor,  // 0, once the descriptor could be read
    Zero,                 // 0 without recorder traffic
};

enum class ChannelStateRule : uint8_t {
    None,         // the model has no channel states: the operation answers 0
    AlwaysInUse,  // 1 without recorder traffic
    GroupCounts,  // the six bytes at 0xC01E
    Table,        // one byte per channel at 0x1DC8, 40 channels
};

struct DeviceModel {
    std::string_view name;  // plug-in and folder name under IO_Device
    std::string_view modelText;
    std::string_view driverText;
    ConfigRead configRead;
    uint16_t nameAddress;
    uint16_t countAddress;
    uint16_t descriptorBase;
    DescriptorLayout layout;
    RangeRule rangeRule;
    SignalTypeSource signalType;
    uint16_t valuesRegister;
    uint8_t registersPerValue;  // 2: a 32-bit register pair per channel, stored as 16 bits
    uint16_t totalsRegister;
    uint8_t totalBytes;           // 4 or 8; 0: the model keeps no totals
    uint8_t totalsPieceChannels;  // 0: one read for all channels
    ChannelStateRule stateRule;
    bool rewriteUnitGlyphs;
};
