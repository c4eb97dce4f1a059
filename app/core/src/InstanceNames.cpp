/*
 * Builds per-user paths for the instance lock and the hand-over socket by joining the runtime
 * folder, a fixed name and the numeric user id.
 */
#include "app/InstanceNames.h"

#include <unistd.h>

#include <cstdlib>

namespace {

// Fixed in every build: instances of all builds must find each other.
constexpr const char* kLockName = "{6B1F3A52-8C1D-4E7A-9F21-3D5C7A0B9E14}";
constexpr const char* kHandOverName = "{A94E0C37-2F65-4B8D-B1C3-7E2D9F4A6508}";

std::string RuntimePath(const char* name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset, which also keeps back() below off an empty string.
    std::string folder = runtime != nullptr && runtime[0] != '\0' ? runtime : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder + name + "-" + std::to_string(getuid());
}

}  // namespace

std::string InstanceLockPath() {
    return RuntimePath(kLockName);
}

std::string HandOverSocketPath() {
    return RuntimePath(kHandOverName);
}
