#pragma once
// Hands out a test's device as the driver of any name, or none.
#include <atomic>
#include <memory>
#include <string>

#include "FakeDeviceState.h"
#include "acquisition/CDriverLoader.h"

class CFakeDevice;

class CFakeLoader : public CDriverLoader {
  public:
    // Null: every name is "no driver".
    explicit CFakeLoader(FakeDeviceState* state);
    ~CFakeLoader() override;

    CDevice* Load(std::string_view name) override;
    void Free() override { m_loaded = false; }
    bool IsLoaded() const override { return m_loaded; }

    std::string lastName;
    int loads = 0;

  private:
    std::unique_ptr<CFakeDevice> m_device;
    std::atomic<bool> m_loaded{false};
};
