/*
 * Turns a driver name into a loaded library and the device object it hands out. Both loaders go
 * through LoadExport, which checks the name before it becomes a path and looks up GetDevice under
 * the caller's version node. When a step fails, they free the library and return null.
 */
#include "drivers/CDriverModule.h"

#include <string>

#include "drivers/CDevice.h"
#include "drivers/CStationDevice.h"
#include "drivers/DriverName.h"

namespace {
constexpr size_t kStationDriverNameMax = 8;
}

CDevice* CDriverModule::LoadDevice(std::string_view name) {
    auto getDevice = reinterpret_cast<GetDeviceFunction>(
        LoadExport(name, kDeviceDriverNameMax, kDeviceInterfaceVersion));
    CDevice* device = nullptr;
    // Only the pointer stored through the argument counts; the export's return value is ignored.
    if (getDevice != nullptr)
        getDevice(&device);
    if (device == nullptr)
        Free();
    return device;
}

CStationDevice* CDriverModule::LoadStation(std::string_view name) {
    auto getDevice = reinterpret_cast<GetStationDeviceFunction>(
        LoadExport(name, kStationDriverNameMax, kStationInterfaceVersion));
    CStationDevice* device = nullptr;
    if (getDevice != nullptr)
        getDevice(&device);
    if (device == nullptr)
        Free();
    return device;
}

void CDriverModule::Free() {
    m_library.Unload();
}

void* CDriverModule::LoadExport(std::string_view name, size_t maxLength, const char* version) {
    // Unloading comes first, so device pointers from an earlier load become invalid even when this
    // load fails.
    Free();
    if (!IsDriverName(name, maxLength) || !m_library.Load(DriverLibraryPath(name)))
        return nullptr;
    void* symbol = m_library.Symbol("GetDevice", version);
    if (symbol == nullptr)
        Free();
    return symbol;
}
