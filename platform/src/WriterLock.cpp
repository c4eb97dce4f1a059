#include "platform/WriterLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

// O_NONBLOCK: a name that turns out to be a FIFO must not stall the open.
int OpenForLock(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

WriterLock::~WriterLock() {
    Release();
}

bool WriterLock::Lock(int fd) {
    int result = 0;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool WriterLock::IsHeld(const std::string& path) {
    const int fd = OpenForLock(path);
    if (fd < 0)
        return false;
    const bool held = !Lock(fd) && errno == EWOULDBLOCK;
    close(fd);  // also ends the lock just taken
    return held;
}

bool WriterLock::Acquire(const std::string& path) {
    Release();
    const int fd = OpenForLock(path);
    if (fd < 0)
        return errno == ENOENT;
    if (!Lock(fd)) {
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void WriterLock::Release() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}
