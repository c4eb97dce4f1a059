#include "platform/CInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

CInstanceLock::~CInstanceLock() {
    Unlock();
}

CInstanceLock::Result CInstanceLock::TryLock() {
    if (m_fd >= 0)
        return Result::Taken;
    int fd = Open();
    if (fd < 0)
        return Result::Failed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? Result::Held : Result::Failed;
    }
    m_fd = fd;
    return Result::Taken;
}

int CInstanceLock::Open() const {
    // Close-on-exec: the tools the program starts must not inherit the lock.
    if (m_on == On::Folder)
        return open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // No symbolic links: in a shared /tmp another user could point the name elsewhere.
    return open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool CInstanceLock::WaitLock(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Result result = TryLock();
        if (result == Result::Taken)
            return true;
        if (result == Result::Failed || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void CInstanceLock::Unlock() {
    if (m_fd >= 0)
        close(m_fd);  // releases the lock; the file stays for the next start
    m_fd = -1;
}
