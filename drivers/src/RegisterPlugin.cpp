// The entry of a register-map recorder plug-in: its one device object, built from the model
// row the build names (TAVLO_DRIVER_MODEL), and the only export.
#include "CRegisterDevice.h"
#include "DeviceModels.h"

namespace {
static_assert(HasDeviceModel(TAVLO_DRIVER_MODEL), "the plug-in's model is not in the model table");

CRegisterDevice g_device(*FindDeviceModel(TAVLO_DRIVER_MODEL));
}  // namespace

extern "C" __attribute__((visibility("default"))) CDevice* GetDevice(CDevice** device) {
    if (device != nullptr)
        *device = &g_device;
    return &g_device;
}
