#include "platform/ProgramSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>

#include "platform/Numeric.h"
#include "platform/Profile.h"
#include "settings/ViewDef.h"

namespace {

std::mutex g_folderMutex;
std::string g_folderOverride;
std::atomic<int> g_language{0};

std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

std::string GetProgramFolder() {
    std::lock_guard lock(g_folderMutex);
    if (!g_folderOverride.empty())
        return g_folderOverride;
    return ExecutableFolder();
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard lock(g_folderMutex);
    g_folderOverride = folder;
    if (!g_folderOverride.empty() && g_folderOverride.back() != '/')
        g_folderOverride += '/';
}

std::string GetConfigIniPath() {
    return GetProgramFolder() + "Config.ini";
}

int GetInterfaceLanguage() {
    return g_language.load();
}
void SetInterfaceLanguage(int language) {
    g_language.store(language);
}

int ReadLanguageSetting() {
    int language = GetPrivateProfileInt("LanguageSetting", "Language", 0, GetConfigIniPath());
    return (language < 0 || language > 2) ? 0 : language;
}

bool WriteLanguageSetting(int language) {
    return WritePrivateProfileInt("LanguageSetting", "Language", language, GetConfigIniPath());
}

std::string ReadLastDir() {
    std::string data = GetProgramFolder() + "Data";
    mkdir(data.c_str(), 0755);  // an existing folder is fine
    return ReadProfileString("FileSetting", "LastDir", data, GetConfigIniPath());
}

bool WriteLastDir(const std::string& path) {
    return WritePrivateProfileString("FileSetting", "LastDir", path, GetConfigIniPath());
}

void LoadViewDefaults(_tagViewDef* view) {
    if (view == nullptr)
        return;
    const std::string ini = GetProgramFolder() + "QViewDef.ini";
    auto integer = [&](const char* key, int fallback) {
        return GetPrivateProfileInt("ViewDef", key, fallback, ini);
    };
    auto number = [&](const char* key, const char* fallback) {
        char text[21];  // texts of up to 20 characters
        GetPrivateProfileString("ViewDef", key, fallback, text, sizeof text, ini);
        return static_cast<float>(ParseDouble(text));
    };
    view->nYMode = static_cast<uint8_t>(integer("YMode", 0));
    view->fYLow = number("YLow", "0");
    view->fYHigh = number("YHi", "100");
    view->nXGrids = static_cast<uint8_t>(integer("XGridsTime", 10));
    view->nYGrids = static_cast<uint8_t>(integer("YGrids", 10));
    view->clrBk = static_cast<uint32_t>(integer("ClrBK", 0));
    view->clrGrid = static_cast<uint32_t>(integer("ClrGrid", 0x404000));
    view->bGridShown = static_cast<uint8_t>(integer("DisplayGrid", 1));
    static constexpr uint32_t kChannelColours[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                                    0xFFFF00, 0xFF00FF, 0x400080, 0x0080FF};
    for (int i = 0; i < 8; ++i) {
        std::string key = "clrChnl" + std::to_string(i + 1);
        view->clrChnl[i] =
            static_cast<uint32_t>(integer(key.c_str(), static_cast<int>(kChannelColours[i])));
    }
}
