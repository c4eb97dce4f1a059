/*
 * Loads a language library, parses the text its exported function returns, and answers lookups
 * from the resulting table. A null g_table means no language is loaded, and then lookups return
 * empty results. Results are copies, so they stay usable after another load.
 */
#include "lang/Resources.h"

#include <memory>

#include "LanguageLibrary.h"
#include "ResourceTable.h"
#include "platform/ProgramSettings.h"
#include "platform/SharedLibrary.h"

namespace {

// Loaded once at start on the user-interface thread, read-only afterwards.
SharedLibrary g_library;
std::unique_ptr<ResourceTable> g_table;

// The language index selects the entry, so the order is fixed; the names are also the file names.
const char* const kLanguageNames[] = {"chinese", "english", "TradChinese"};

}  // namespace

bool LoadLanguageLibrary(int language) {
    if (language < 0 || language > 2) {
        g_table.reset();
        return false;
    }
    return LoadLanguageLibraryFrom(GetProgramFolder() + "Language/" + kLanguageNames[language] +
                                   ".so");
}

bool LoadLanguageLibraryFrom(const std::string& path) {
    // The old table goes first, so a failed load leaves no language instead of the previous one.
    g_table.reset();
    if (!g_library.Load(path))
        return false;
    auto resources =
        reinterpret_cast<TavloLanguageResourcesFn>(g_library.Symbol(TAVLO_LANGUAGE_SYMBOL));
    auto table = std::make_unique<ResourceTable>();
    std::string error;
    // The path stands in for the file name in a fault message, but that message is dropped here
    // and callers see just false.
    if (resources == nullptr || !table->Parse(resources(), path, error)) {
        g_library.Unload();
        return false;
    }
    // The table is published only after the whole text has parsed, so lookups never see a partial
    // one.
    g_table = std::move(table);
    return true;
}

bool IsLanguageLoaded() {
    return g_table != nullptr;
}

std::string LoadResString(uint32_t id) {
    const std::string* text = g_table ? g_table->FindString(id) : nullptr;
    return text ? *text : std::string();
}

std::vector<LangMenuEntry> LoadResMenu(uint32_t id) {
    const auto* menu = g_table ? g_table->FindMenu(id) : nullptr;
    return menu ? *menu : std::vector<LangMenuEntry>{};
}

std::vector<LangAccel> LoadResAccelerators(uint32_t id) {
    return g_table ? g_table->Accelerators(id) : std::vector<LangAccel>{};
}

std::string LoadResDialogText(uint32_t dialog, uint32_t control) {
    const std::string* text = g_table ? g_table->FindDialogText(dialog, control) : nullptr;
    return text ? *text : std::string();
}

std::string LoadResIcon(uint32_t id) {
    const std::string* image = g_table ? g_table->FindIcon(id) : nullptr;
    return image ? *image : std::string();
}

std::vector<uint32_t> LoadedStringIds() {
    return g_table ? g_table->StringIds() : std::vector<uint32_t>{};
}
