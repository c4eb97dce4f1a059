#include "opctoolkit/OpcToolkit.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "opctoolkit/COPCCallback.h"
#include "opctoolkit/COpcSocketServer.h"
#include "platform/Profile.h"

namespace {

// The toolkit's state: the server's identity, its callback and the clients' socket.
struct Toolkit {
    OpcServerInfo info;
    std::unique_ptr<COpcSocketServer> socket;
    std::unique_ptr<COPCCallback> callback;
};

Toolkit& TheToolkit() {
    static Toolkit toolkit;
    return toolkit;
}

std::string FolderFromEnvironment(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string folder = value != nullptr && value[0] != '\0' ? value : fallback;
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] != '\0')
        return FolderFromEnvironment("XDG_DATA_HOME", "");
    return FolderFromEnvironment("HOME", "/tmp") + ".local/share/";
}

// One character of GBK text: one byte, or a lead byte and its trail byte.
size_t CharWidth(const char* text) {
    return static_cast<unsigned char>(text[0]) >= 0x81 && text[1] != '\0' ? 2 : 1;
}

bool SameChar(const char* a, const char* b, size_t width, int caseSensitive) {
    if (width == 2)
        return a[0] == b[0] && a[1] == b[1];
    if (caseSensitive != 0)
        return a[0] == b[0];
    return std::tolower(static_cast<unsigned char>(a[0])) ==
           std::tolower(static_cast<unsigned char>(b[0]));
}

// "[...]" at the pattern against one character; advances the pattern past the set.
bool MatchSet(const char** pattern, const char* text, size_t width, int caseSensitive) {
    const char* p = *pattern + 1;
    const bool negate = *p == '!';
    if (negate)
        ++p;
    bool found = false;
    while (*p != '\0' && *p != ']') {
        const size_t setWidth = CharWidth(p);
        if (width == 1 && setWidth == 1 && p[1] == '-' && p[2] != ']' && p[2] != '\0') {
            const auto c = static_cast<unsigned char>(text[0]);
            found = found || (c >= static_cast<unsigned char>(p[0]) &&
                              c <= static_cast<unsigned char>(p[2]));
            p += 3;
            continue;
        }
        found = found || (setWidth == width && SameChar(p, text, width, caseSensitive));
        p += setWidth;
    }
    *pattern = *p == ']' ? p + 1 : p;
    return found != negate;
}

bool Match(const char* text, const char* pattern, int caseSensitive) {
    while (*pattern != '\0') {
        if (*pattern == '*') {
            for (const char* rest = text;; rest += CharWidth(rest)) {
                if (Match(rest, pattern + 1, caseSensitive))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        if (*text == '\0')
            return false;
        const size_t width = CharWidth(text);
        if (*pattern == '[') {
            if (!MatchSet(&pattern, text, width, caseSensitive))
                return false;
        } else {
            const bool ok =
                *pattern == '?' || (*pattern == '#' && std::isdigit(*text)) ||
                (CharWidth(pattern) == width && SameChar(pattern, text, width, caseSensitive));
            if (!ok)
                return false;
            pattern += *pattern == '?' || *pattern == '#' ? 1 : width;
        }
        text += width;
    }
    return *text == '\0';
}

}  // namespace

std::string OpcRegistrationPath(const std::string& classId) {
    return DataFolder() + "opc-servers/" + classId + ".ini";
}

std::string OpcSocketPath(const std::string& classId) {
    return FolderFromEnvironment("XDG_RUNTIME_DIR", "/tmp") + classId + "-" +
           std::to_string(getuid());
}

int OpcInitialize(const OpcServerInfo& info) {
    if (info.classId.empty())
        return 0;
    TheToolkit().info = info;
    return 1;
}

long OpcRegisterServer() {
    const OpcServerInfo& info = TheToolkit().info;
    const std::string path = OpcRegistrationPath(info.classId);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::filesystem::remove(path, error);  // registering replaces the data whole
    const std::string& id = info.progId;
    const std::string classKey = "CLSID\\" + info.classId;
    const bool ok =
        WritePrivateProfileString(id, "Description", info.progIdText, path) &&
        WritePrivateProfileString(id, "CLSID", info.classId, path) &&
        WritePrivateProfileString(id, "OPC.Vendor", info.vendor, path) &&
        WritePrivateProfileString(classKey, "Description", info.classText, path) &&
        WritePrivateProfileString(classKey, "ProgID", id, path) &&
        WritePrivateProfileString(classKey, "VersionIndependentProgID", id, path) &&
        WritePrivateProfileString(classKey, "LocalServer32", info.modulePath, path) &&
        WritePrivateProfileString(classKey, "ThreadingModel", "both", path) &&
        WritePrivateProfileString("AppID\\" + info.classId, "Description", info.classText, path);
    return ok ? 0 : -1;
}

long OpcUnregisterServer() {
    std::error_code error;
    std::filesystem::remove(OpcRegistrationPath(TheToolkit().info.classId), error);
    return error ? -1 : 0;
}

void OpcSetCallback(COPCCallback* callback) {
    if (callback == nullptr)
        return;
    Toolkit& toolkit = TheToolkit();
    toolkit.callback.reset(callback);
    toolkit.socket =
        std::make_unique<COpcSocketServer>(callback, OpcSocketPath(toolkit.info.classId));
    if (!toolkit.socket->Start())
        fprintf(stderr, "OPC toolkit: no clients can connect: cannot listen on %s\n",
                toolkit.socket->Path().c_str());
}

void OpcShutdown() {
    Toolkit& toolkit = TheToolkit();
    toolkit.socket.reset();
    toolkit.callback.reset();
}

int OpcMatchFilter(const char* text, const char* filter, int caseSensitive) {
    return Match(text, filter, caseSensitive) ? 1 : 0;
}
