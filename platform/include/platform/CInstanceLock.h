#pragma once
// The single-instance lock: an exclusive lock on a file with a fixed name, or on a folder. The
// system drops it when the holding process ends, however it ends, so a crashed instance never
// blocks a start.
#include <string>
#include <utility>

class CInstanceLock {
  public:
    enum class Result { Taken, Held, Failed };
    // File: the lock file is made when missing, for its owner alone. Folder: the folder is
    // opened for reading only, so every user who may read it meets the same lock, and nothing
    // is written there.
    enum class On { File, Folder };

    explicit CInstanceLock(std::string path, On on = On::File)
        : m_path(std::move(path)), m_on(on) {}
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock without waiting. Held: another process has it. Failed: the lock file
    // cannot be made, or the folder cannot be opened.
    Result TryLock();
    // Tries every 100 ms until the lock is taken or timeoutMs have passed.
    bool WaitLock(int timeoutMs);
    void Unlock();

  private:
    int Open() const;

    std::string m_path;
    On m_on;
    int m_fd = -1;
};
