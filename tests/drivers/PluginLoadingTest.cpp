// Loading and freeing plug-ins: a reload starts fresh, foreign plug-ins are refused, and each
// plug-in exports GetDevice alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "CRecorderBench.h"
#include "drivers/CDevice.h"
#include "drivers/CDriverModule.h"
#include "drivers/CStationDevice.h"
#include "drivers/DriverName.h"
#include "platform/ProgramSettings.h"
#include "recsim/DriverProfiles.h"

namespace {

// RTLD_NOLOAD makes dlopen find only a library that is already in the process, so asking never
// loads it. A successful dlopen still adds a reference, and the dlclose gives it back; otherwise
// the check itself would keep the plug-in loaded.
bool IsInProcess(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

TEST(PluginLoading, FreeUnloadsAndReloadStartsWithFreshState) {
    CRecorderProfile profile;
    ASSERT_TRUE(FindDriverProfile("K4HN7", &profile));
    CRecorderBench bench({profile});
    ASSERT_TRUE(bench.IsReady());
    const std::string path = DriverLibraryPath("K4HN7");

    CDriverModule module;
    CDevice* device = module.LoadDevice("K4HN7");
    ASSERT_NE(device, nullptr);
    device->Attach(bench.Link());
    ASSERT_EQ(device->ReadChannelCount(), 12);
    int64_t total = 0;
    ASSERT_EQ(device->ReadChannelTotal(0, &total), 1);
    ASSERT_EQ(device->ReadChannelTotal(5, &total), 1);
    EXPECT_EQ(total, 5000005000LL);
    // The device lives in the plug-in's code, so the old pointer is dead from here until
    // LoadDevice assigns a new one.
    module.Free();
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_FALSE(IsInProcess(path)) << "the plug-in stayed in the process after dlclose";

    device = module.LoadDevice("K4HN7");
    ASSERT_NE(device, nullptr);
    device->Attach(bench.Link());
    bench.TakeRequestCount();
    // With -1 stored beforehand, a 0 afterwards must have been written by the plug-in. A total of
    // channel 5 is answered from the table without asking the recorder, so a leftover table would
    // give 5000005000 here.
    total = -1;
    EXPECT_EQ(device->ReadChannelTotal(5, &total), 1);
    EXPECT_EQ(total, 0) << "a reloaded plug-in starts with an empty totals table";
    EXPECT_EQ(bench.TakeRequestCount(), 0u);
}

TEST(PluginLoading, EveryPluginUnloads) {
    CProgramFolder folder;
    int plugins = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TAVLO_PLUGIN_FOLDER)) {
        const std::string name = entry.path().filename();
        CDriverModule module;
        // The station plug-in has its own entry point, and LoadDevice refuses its name as too
        // long.
        if (name == "Tallybus")
            ASSERT_NE(module.LoadStation(), nullptr);
        else
            ASSERT_NE(module.LoadDevice(name), nullptr) << name;
        module.Free();
        EXPECT_FALSE(IsInProcess(DriverLibraryPath(name))) << name;
        ++plugins;
    }
    // The fixed number keeps an empty folder from passing with no loop run at all; it has to
    // change whenever a plug-in is added or removed.
    EXPECT_EQ(plugins, 14);
}

TEST(PluginLoading, RefusesWhatIsNoDriverOfThisInterface) {
    SetProgramFolder(TAVLO_TEST_PLUGIN_PARENT);
    struct Case {
        const char* name;
        const char* plugin;
    };
    const Case cases[] = {
        {"OtherInterfaceRevision", "OLDRV"}, {"NoGetDeviceExport", "NOEXP"},
        {"NoSuchLibrary", "K1XX9"},          {"PathInName", "../OLDRV"},
        {"NameTooLong", "OLDRVX"},
    };
    for (const Case& c : cases) {
        CDriverModule module;
        EXPECT_EQ(module.LoadDevice(c.plugin), nullptr) << c.name;
        EXPECT_FALSE(module.IsLoaded()) << c.name;
    }
}

TEST(PluginLoading, StationAndRecorderPluginsAreNotTakenForEachOther) {
    CProgramFolder folder;
    CDriverModule module;
    EXPECT_EQ(module.LoadDevice("Tallybus"), nullptr) << "name longer than a recorder driver's";
    EXPECT_EQ(module.LoadStation("K4HN7"), nullptr) << "a recorder driver has no station export";
    EXPECT_FALSE(module.IsLoaded());
    // The same module object still loads after two refusals, so a refused load leaves nothing
    // behind that blocks the next one.
    EXPECT_NE(module.LoadStation(), nullptr);
}

// Defined symbols of the dynamic symbol table that others could bind to, one per line as
// "<bind> <name>", without the version node's own absolute symbol.
std::string ExportedSymbols(const std::string& path) {
    // -W stops readelf from shortening long symbol names, and the quotes keep a path with spaces
    // in one piece.
    const std::string command = "readelf --dyn-syms -W '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string exported;
    char line[1024];
    while (pipe && fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string num, value, size, type, bind, vis, ndx, name;
        // Symbol rows begin with an index such as "12:". The heading's "Num:" ends with a colon
        // too, so the first character must also be a digit.
        if (!(fields >> num >> value >> size >> type >> bind >> vis >> ndx >> name) ||
            !num.ends_with(':') || !std::isdigit(static_cast<unsigned char>(num[0])))
            continue;
        // Local symbols cannot be bound from outside, and UND rows are imports rather than
        // exports.
        if (bind == "LOCAL" || ndx == "UND" || (ndx == "ABS" && name.starts_with("TAVLO_")))
            continue;
        exported += bind + " " + name + "\n";
    }
    return exported;
}

TEST(PluginLoading, GetDeviceIsTheOnlyExportedSymbol) {
    const std::filesystem::path folder = TAVLO_PLUGIN_FOLDER;
    int plugins = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        const std::string version =
            name == "Tallybus" ? kStationInterfaceVersion : kDeviceInterfaceVersion;
        // The whole list is compared with one line, so an additional export, a missing one or
        // another version all fail. readelf marks a symbol's default version with "@@".
        EXPECT_EQ(ExportedSymbols((entry.path() / (name + ".so")).string()),
                  "GLOBAL GetDevice@@" + version + "\n")
            << name;
        ++plugins;
    }
    EXPECT_EQ(plugins, 14);
}

}  // namespace
