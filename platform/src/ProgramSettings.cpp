/*
 * Holds the program folder and interface language of the process and stores settings in
 * Config.ini. Paths are built on GetProgramFolder, so SetProgramFolder moves both Config.ini and
 * the Data folder. The language in memory and the one in the file are separate:
 * WriteLanguageSetting does not switch the running interface, and SetInterfaceLanguage saves
 * nothing.
 */
#include "platform/ProgramSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <mutex>

#include "platform/Profile.h"

namespace {

std::mutex g_folderMutex;
std::string g_folderOverride;
std::atomic<int> g_language{0};

std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    // readlink adds no terminator, so the length has to come from n.
    std::string exe(path, static_cast<size_t>(n));
    size_t slash = exe.find_last_of('/');
    // The slash stays because callers append names directly: "/opt/app/run" gives "/opt/app/".
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// "Data" in the program folder, no trailing '/'.
std::string DataFolder() {
    return GetProgramFolder() + "Data";
}

}  // namespace

std::string GetProgramFolder() {
    std::lock_guard lock(g_folderMutex);
    if (!g_folderOverride.empty())
        return g_folderOverride;
    return ExecutableFolder();
}

// An empty folder ends the override and brings back the executable's own folder.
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
    // Only 0 to 2 are accepted; anything else in the file reads as 0.
    return (language < 0 || language > 2) ? 0 : language;
}

bool WriteLanguageSetting(int language) {
    return WritePrivateProfileInt("LanguageSetting", "Language", language, GetConfigIniPath());
}

std::string ReadLastDir() {
    std::string data = DataFolder();
    mkdir(data.c_str(), 0755);  // an existing folder is fine
    return ReadProfileString("FileSetting", "LastDir", data, GetConfigIniPath());
}

std::string ReadLastDirFolder() {
    std::string text = ReadLastDir();
    // Trailing slashes must go, or parent_path of "/a/b/" would be "/a/b" again; a lone "/" is
    // kept as the root.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const std::filesystem::path last = text;
    std::error_code error;
    if (!last.empty() && std::filesystem::is_directory(last, error))
        return text;
    // The setting may name a file or a folder since removed: "/data/run.dat" then gives "/data".
    const std::filesystem::path parent = last.parent_path();
    if (!parent.empty() && std::filesystem::is_directory(parent, error))
        return parent.string();
    return DataFolder();
}

bool WriteLastDir(const std::string& path) {
    return WritePrivateProfileString("FileSetting", "LastDir", path, GetConfigIniPath());
}
