#pragma once
// Hands out a test's device as the driver of any name, or none.
#include <atomic>
#include <string>

#include "acquisition/CDriverLoader.h"

class CFakeLoader : public CDriverLoader {
  public:
    explicit CFakeLoader(CDevice* device) : m_device(device) {}

    CDevice* Load(std::string_view name) override {
        lastName = std::string(name);
        ++loads;
        m_loaded = m_device != nullptr;
        return m_device;
    }
    void Free() override { m_loaded = false; }
    bool IsLoaded() const override { return m_loaded; }

    std::string lastName;
    int loads = 0;

  private:
    CDevice* m_device;
    std::atomic<bool> m_loaded{false};
};
