#pragma once
// Every register-map recorder model the plug-in frame serves. A model that differs from
// another only in its register map is one more row here.
#include <array>
#include <string_view>

#include "DeviceModel.h"

// Columns as in DeviceModel: plug-in name, model text, description, configuration read, name,
// count and descriptor addresses, layout, range rule, signal type, values register, registers
// per value, totals register, bytes per total, channels per totals piece, channel states,
// unit glyph rewrite.
// clang-format off
inline constexpr auto kDeviceModels = [] {
    using enum ConfigRead;
    using enum DescriptorLayout;
    using enum RangeRule;
    using enum SignalTypeSource;
    using enum ChannelStateRule;
    return std::array{
    DeviceModel{"P4HN3", "P4HN3", "NQ4555's Driver", Ascii3,    0x1023, 0x1013, 0x1040, P,          AsStored, Descriptor,          0,  1, 64,  4, 0,  None,        false},
    DeviceModel{"P6HN7", "P6HN7", "NQ6555's Driver", Ascii3,    0x1033, 0x1024, 0x1050, P,          AsStored, Descriptor,          0,  1, 64,  4, 0,  None,        false},
    DeviceModel{"K9HN3", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC048, K,          AsStored, Descriptor,          0,  2, 36,  4, 0,  AlwaysInUse, false},
    DeviceModel{"K7HN3", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC048, K,          A,        Descriptor,          6,  1, 10,  4, 0,  AlwaysInUse, false},
    DeviceModel{"K4HN3", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC048, K,          A,        Descriptor,          24, 1, 36,  4, 0,  GroupCounts, false},
    DeviceModel{"K4HN7", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC048, K,          B,        Descriptor,          24, 1, 36,  8, 0,  GroupCounts, false},
    DeviceModel{"K4HD7", "K4HD7", "K4HD7's Driver",  Memory16,  0xC002, 0xC000, 0xC048, K,          B,        Descriptor,          32, 1, 48,  8, 12, GroupCounts, false},
    DeviceModel{"K7HN7", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC040, K,          B,        Descriptor,          6,  1, 12,  8, 0,  AlwaysInUse, false},
    DeviceModel{"K4JN3", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC046, KPSettings, AsStored, ZeroAfterDescriptor, 24, 1, 36,  4, 0,  GroupCounts, false},
    DeviceModel{"K4JN7", "P4HN3", "NQ4555's Driver", Memory16,  0xC002, 0xC000, 0xC046, KPSettings, AsStored, ZeroAfterDescriptor, 24, 1, 36,  8, 0,  GroupCounts, false},
    DeviceModel{"D7HY3", "D7HY3", "KQ355's Driver",  Memory16,  0xC002, 0xC000, 0xC040, KPSettings, AsStored, Zero,                8,  1, 0,   0, 0,  None,        false},
    DeviceModel{"K6HN7", "K6HN7", "NQ6555's Driver", K6Readers, 0x1033, 0x1024, 0x1050, P,          AsStored, Descriptor,          80, 1, 120, 8, 12, Table,       true},
    };
}();
// clang-format on

constexpr bool HasDeviceModel(std::string_view name) {
    for (const DeviceModel& model : kDeviceModels)
        if (model.name == name)
            return true;
    return false;
}

// Null when the table has no such model.
constexpr const DeviceModel* FindDeviceModel(std::string_view name) {
    for (const DeviceModel& model : kDeviceModels)
        if (model.name == name)
            return &model;
    return nullptr;
}
