// The restart tool: started by the main program after a change of the interface language, it
// waits until that instance has ended (its single-instance lock is free) and starts the
// program of its own folder again.
#include <spawn.h>

#include <string>

#include "app/InstanceNames.h"
#include "platform/CInstanceLock.h"
#include "platform/ProgramSettings.h"

extern char** environ;

namespace {
// An instance still running after this long is left alone (it may be waiting for an answer).
constexpr int kWaitMs = 60000;
}  // namespace

int main() {
    CInstanceLock lock(InstanceLockPath());
    if (!lock.WaitLock(kWaitMs))
        return 1;
    lock.Unlock();
    std::string program = GetProgramFolder() + "tavlo";
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0 ? 0 : 1;
}
