// The entry of the four-channel block-configuration recorder plug-in.
#include "CBlockConfigDevice.h"

namespace {
CBlockConfigDevice g_device;
}

extern "C" __attribute__((visibility("default"))) CDevice* GetDevice(CDevice** device) {
    if (device != nullptr)
        *device = &g_device;
    return &g_device;
}
