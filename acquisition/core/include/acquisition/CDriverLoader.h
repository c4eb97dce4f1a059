#pragma once
// Where the acquisition gets its driver: the plug-in loader of the program, or a test's own.
#include <string_view>

class CDevice;

class CDriverLoader {
  public:
    virtual ~CDriverLoader() = default;
    // The device of the driver with this name; null is "no driver".
    virtual CDevice* Load(std::string_view name) = 0;
    // Frees the loaded driver; its device is invalid from then on.
    virtual void Free() = 0;
    virtual bool IsLoaded() const = 0;
};
