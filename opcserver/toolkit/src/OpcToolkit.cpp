#include "opctoolkit/OpcToolkit.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "opctoolkit/COPCCallback.h"
#include "opctoolkit/COpcSocketServer.h"
#include "opctoolkit/PrivateFolder.h"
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

// Whether a single-byte character lies in the range low..high; without regard to case it
// does when either of its letter cases does.
bool InRange(unsigned char c, unsigned char low, unsigned char high, int caseSensitive) {
    const auto in = [low, high](int x) { return x >= low && x <= high; };
    return in(c) || (caseSensitive == 0 && (in(std::tolower(c)) || in(std::toupper(c))));
}

// "[...]" at the pattern against one character; advances the pattern past the set. The set
// reads the same whatever the character: a range "a-z" is its three bytes (its end one byte,
// even a lead byte) and holds single-byte characters only; any other element is one
// character.
bool MatchSet(const char** pattern, const char* text, size_t width, int caseSensitive) {
    const char* p = *pattern + 1;
    const bool negate = *p == '!';
    if (negate)
        ++p;
    bool found = false;
    while (*p != '\0' && *p != ']') {
        const size_t setWidth = CharWidth(p);
        if (setWidth == 1 && p[1] == '-' && p[2] != ']' && p[2] != '\0') {
            found =
                found || (width == 1 && InRange(static_cast<unsigned char>(text[0]),
                                                static_cast<unsigned char>(p[0]),
                                                static_cast<unsigned char>(p[2]), caseSensitive));
            p += 3;
            continue;
        }
        found = found || (setWidth == width && SameChar(p, text, width, caseSensitive));
        p += setWidth;
    }
    *pattern = *p == ']' ? p + 1 : p;
    return found != negate;
}

// One character of the text against the pattern's element at *pattern ('?', '#', a set or
// a character); on a match *pattern moves past the element.
bool MatchOne(const char** pattern, const char* text, int caseSensitive) {
    const size_t width = CharWidth(text);
    const char* p = *pattern;
    if (*p == '[')
        return MatchSet(pattern, text, width, caseSensitive);
    bool ok = false;
    if (*p == '?')
        ok = true;
    else if (*p == '#')  // a digit only, never the '#' itself
        ok = width == 1 && std::isdigit(static_cast<unsigned char>(*text));
    else
        ok = CharWidth(p) == width && SameChar(p, text, width, caseSensitive);
    if (ok)
        *pattern += *p == '?' || *p == '#' ? 1 : width;
    return ok;
}

// Every element but '*' takes one character, so a failed try after a '*' only needs the
// '*' to take one character more: the latest '*' is the one point to go back to, and the
// work is at most the text's length times the pattern's.
bool Match(const char* text, const char* pattern, int caseSensitive) {
    const char* starPattern = nullptr;  // the pattern just after the latest '*'
    const char* starText = nullptr;     // where the text stood when that '*' took nothing more
    while (*text != '\0') {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            starPattern = pattern;
            starText = text;
            continue;
        }
        const char* next = pattern;
        if (*pattern != '\0' && MatchOne(&next, text, caseSensitive)) {
            pattern = next;
            text += CharWidth(text);
            continue;
        }
        if (starPattern == nullptr)
            return false;
        starText += CharWidth(starText);
        text = starText;
        pattern = starPattern;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

}  // namespace

std::string OpcRegistrationPath(const std::string& classId) {
    return DataFolder() + "opc-servers/" + classId + ".ini";
}

std::string OpcSocketFolder() {
    const std::string uid = std::to_string(geteuid());
    return FolderFromEnvironment("XDG_RUNTIME_DIR", ("/tmp/opc-servers-" + uid).c_str());
}

std::string OpcSocketPath(const std::string& classId) {
    return OpcSocketFolder() + classId + "-" + std::to_string(geteuid());
}

bool OpcServerRunning() {
    const std::string path = OpcGetSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path ||
        PreparePrivateFolder(OpcSocketFolder()) != FolderCheck::Ready)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A server too busy to take the connection at once is running all the same.
    const bool answered = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
                          errno == EAGAIN || errno == EINPROGRESS;
    close(fd);
    return answered;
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

std::string OpcGetSocketPath() {
    return OpcSocketPath(TheToolkit().info.classId);
}

OpcSocketState OpcGetSocketState() {
    const Toolkit& toolkit = TheToolkit();
    return toolkit.socket ? toolkit.socket->State() : OpcSocketState::Stopped;
}

FolderCheck OpcGetSocketFolderCheck() {
    const Toolkit& toolkit = TheToolkit();
    return toolkit.socket ? toolkit.socket->Folder() : FolderCheck::Ready;
}

void OpcStopServing() {
    Toolkit& toolkit = TheToolkit();
    if (toolkit.socket)
        toolkit.socket->Stop();
}

void OpcShutdown() {
    Toolkit& toolkit = TheToolkit();
    toolkit.socket.reset();
    toolkit.callback.reset();
}

int OpcMatchFilter(const char* text, const char* filter, int caseSensitive) {
    return Match(text, filter, caseSensitive) ? 1 : 0;
}
