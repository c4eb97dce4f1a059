#pragma once
// A recorder plug-in loaded from the program folder and attached to the link of a bench
// whose recorder holds the standard content of the plug-in's model. K77U3 reads its whole
// configuration when attached, so its tests attach it themselves.
#include <string>

#include "CRecorderBench.h"
#include "drivers/CDevice.h"
#include "drivers/CDriverModule.h"

class CLoadedPlugin {
  public:
    // channels 0: as many as the model's registers hold, at most 14.
    explicit CLoadedPlugin(const std::string& plugin, int channels = 0);
    CLoadedPlugin(const CLoadedPlugin&) = delete;
    CLoadedPlugin& operator=(const CLoadedPlugin&) = delete;

    bool IsReady() const { return m_device != nullptr && m_bench.IsReady(); }
    CDevice& Device() { return *m_device; }
    CRecorderBench& Bench() { return m_bench; }
    CRecorderSim& Sim() { return m_bench.Sim(); }

  private:
    static CRecorderProfile Profile(const std::string& plugin, int channels);

    CRecorderBench m_bench;
    CDriverModule m_module;
    CDevice* m_device = nullptr;
};
