#pragma once
// One loaded driver plug-in: the library from IO_Device under the program folder and the
// device object its GetDevice hands out. Freeing (or destroying) the module unloads the
// library; the device pointer is invalid from then on.
#include <string_view>

#include "platform/SharedLibrary.h"

class CDevice;
class CStationDevice;

class CDriverModule {
  public:
    // A recorder driver by its name (letters and digits, 1 to 5). Null is "no driver": a bad
    // name, no library, no GetDevice of this interface revision, or no device handed out.
    CDevice* LoadDevice(std::string_view name);
    // The station-polling driver of the OPC server.
    CStationDevice* LoadStation(std::string_view name = "Tallybus");
    void Free();
    bool IsLoaded() const { return m_library.IsLoaded(); }

  private:
    void* LoadExport(std::string_view name, size_t maxLength, const char* version);

    SharedLibrary m_library;
};
