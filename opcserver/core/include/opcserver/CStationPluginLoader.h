#pragma once
// The station-polling plug-in "Tallybus" from IO_Device under the program folder. Each load
// replaces the library loaded before (the service is stopped then), so one copy is mapped.
#include "drivers/CDriverModule.h"
#include "opcserver/ServiceParts.h"

class CStationPluginLoader : public CStationLoader {
  public:
    CStationDevice* Load() override { return m_module.LoadStation(); }

  private:
    CDriverModule m_module;
};
