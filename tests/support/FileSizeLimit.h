#pragma once
// A full disk, also for root: while the object lives no file of the process may grow beyond
// the given size (RLIMIT_FSIZE); a write past it fails with EFBIG instead of raising SIGXFSZ.
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

class FileSizeLimit {
  public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_saved{};
    struct sigaction m_savedSignal {};
};
