/*
 * Stocks a bench with the model's content, then loads the plug-in and lends it the link.
 */
#include "CLoadedPlugin.h"

#include <algorithm>

#include "recsim/DriverProfiles.h"

CLoadedPlugin::CLoadedPlugin(const std::string& plugin, int channels)
    : m_bench({Profile(plugin, channels)}) {
    // Needs the bench first: building it sets the program folder the library is loaded from.
    m_device = m_module.LoadDevice(plugin);
    if (m_device != nullptr && plugin != "K77U3")
        m_device->Attach(m_bench.Link());
}

CRecorderProfile CLoadedPlugin::Profile(const std::string& plugin, int channels) {
    if (channels == 0)
        channels = std::min(DriverProfileChannels(plugin), 14);
    CRecorderProfile profile;
    MakeDriverProfile(plugin, StandardRecorderContent(plugin, channels), &profile);
    return profile;
}
