#pragma once
// The single-instance lock: an exclusive lock on a file with a fixed name. The system drops it
// when the holding process ends, however it ends, so a crashed instance never blocks a start.
#include <string>

class CInstanceLock {
  public:
    enum class Result { Taken, Held, Failed };

    explicit CInstanceLock(std::string path) : m_path(std::move(path)) {}
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock without waiting. Held: another process has it. Failed: the lock file
    // cannot be made.
    Result TryLock();
    // Tries every 100 ms until the lock is taken or timeoutMs have passed.
    bool WaitLock(int timeoutMs);
    void Unlock();

  private:
    std::string m_path;
    int m_fd = -1;
};
