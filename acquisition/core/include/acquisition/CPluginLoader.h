#pragma once
// The driver plug-ins in IO_Device under the program folder.
#include "acquisition/CDriverLoader.h"
#include "drivers/CDriverModule.h"

class CPluginLoader : public CDriverLoader {
  public:
    CDevice* Load(std::string_view name) override { return m_module.LoadDevice(name); }
    void Free() override { m_module.Free(); }
    bool IsLoaded() const override { return m_module.IsLoaded(); }

  private:
    CDriverModule m_module;
};
