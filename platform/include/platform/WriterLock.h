#pragma once
// The advisory lock of a data file's writer: an exclusive flock on the file. A flock belongs to
// the open file, not to the process, so two opens of one file conflict within one process as
// well as between two instances of the program; it ends when its descriptor is closed. Every
// writable MappedFile takes it; a writer that replaces a file by a rename holds it on the file
// it replaces.
#include <string>

class WriterLock {
  public:
    WriterLock() = default;
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    // Takes the lock on an open descriptor without waiting; false when another writer holds it.
    static bool Lock(int fd);
    // True when another writer holds the file at path.
    static bool IsHeld(const std::string& path);

    // Holds the lock on the file at path until Release; a missing file has nothing to guard and
    // passes. False when another writer holds the file.
    bool Acquire(const std::string& path);
    void Release();

  private:
    int m_fd = -1;
};
