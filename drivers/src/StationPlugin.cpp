// The entry of the OPC server's station-polling plug-in.
#include "CTallybusDevice.h"

namespace {
CTallybusDevice g_device;
}

extern "C" __attribute__((visibility("default"))) CStationDevice* GetDevice(
    CStationDevice** device) {
    if (device != nullptr)
        *device = &g_device;
    return &g_device;
}
