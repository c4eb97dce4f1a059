/*
 * Keeps one device for the loader's whole life and lends it out again at each Load.
 */
#include "CFakeLoader.h"

#include "CFakeDevice.h"

CFakeLoader::CFakeLoader(FakeDeviceState* state)
    : m_device(state ? std::make_unique<CFakeDevice>(*state) : nullptr) {}

// Defined here because unique_ptr needs the complete CFakeDevice to delete it.
CFakeLoader::~CFakeLoader() = default;

CDevice* CFakeLoader::Load(std::string_view name) {
    lastName = std::string(name);
    ++loads;
    m_loaded = m_device != nullptr;
    return m_device.get();
}
