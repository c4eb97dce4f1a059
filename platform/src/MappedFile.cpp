#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/WriterLock.h"

namespace {

// Another program may cut a mapped file short at any time; touching a page that then lies
// wholly beyond the end raises SIGBUS. ReadAt copies under this guard: the handler jumps back
// out of a guarded copy, and any other fault goes on to the disposition that was there before.
thread_local sigjmp_buf* t_guard = nullptr;
struct sigaction g_previousBus {};

void OnBus(int, siginfo_t*, void*) {
    if (sigjmp_buf* guard = t_guard) {
        t_guard = nullptr;
        siglongjmp(*guard, 1);
    }
    // A real fault: with the previous disposition back, the faulting access runs again and
    // ends the program as it would have without this handler.
    sigaction(SIGBUS, &g_previousBus, nullptr);
}

// SA_NODEFER leaves SIGBUS unblocked in the handler, so jumping out needs no saved signal
// mask (sigsetjmp(..., 0)), which keeps a system call off every read.
bool InstallBusHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBus;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &g_previousBus) == 0;
}

// Every value read asks the clock: the coarse monotonic clock costs a fraction of the precise
// one. Its readings lag by up to its resolution.
int64_t Nanoseconds(const timespec& ts) {
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

int64_t CoarseNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return Nanoseconds(ts);
}

int64_t CoarseResolution() {
    timespec ts{};
    clock_getres(CLOCK_MONOTONIC_COARSE, &ts);
    return Nanoseconds(ts);
}

// Elements of `size` bytes, `stride` apart, packed together. Out of line: inlined after
// sigsetjmp, its moving pointers would be locals that the jump back may clobber.
[[gnu::noinline]] void CopyStrided(const uint8_t* from, size_t stride, size_t size, size_t count,
                                   uint8_t* to) {
    if (stride == size) {
        std::memcpy(to, from, stride * count);
        return;
    }
    for (size_t i = 0; i < count; ++i, from += stride, to += size)
        std::memcpy(to, from, size);
}

}  // namespace

MappedFile::~MappedFile() {
    Close();
}

bool MappedFile::Open(const std::string& path, bool writable, bool create) {
    Close();
    int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC;
    if (create && writable)
        flags |= O_CREAT;
    m_fd = open(path.c_str(), flags, 0644);
    if (m_fd < 0)
        return false;
    if (writable && !WriterLock::Lock(m_fd)) {
        close(m_fd);
        m_fd = -1;
        errno = EWOULDBLOCK;
        return false;
    }
    m_writable = writable;
    m_path = path;
    return true;
}

void MappedFile::Close() {
    Unmap();
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_path.clear();
}

uint64_t MappedFile::FileSize() const {
    struct stat st {};
    if (m_fd < 0 || fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool MappedFile::Covers(uint64_t offset, uint64_t count) const {
    if (m_data == nullptr || offset > m_length || count > m_length - offset)
        return false;
    const uint64_t size = FileSize();
    return offset <= size && count <= size - offset;
}

// fstat costs more than a whole value read; the size is asked again only once the one last
// seen could be older than kSizeRecheckInterval: the coarse clock's resolution is taken off the
// interval for the lag of its readings.
uint64_t MappedFile::SizeSeen() const {
    static const int64_t kAge =
        std::chrono::duration_cast<std::chrono::nanoseconds>(kSizeRecheckInterval).count() -
        CoarseResolution();
    if (CoarseNanoseconds() - m_sizeSeenAt.load(std::memory_order_acquire) > kAge)
        RefreshSize();
    return m_sizeSeen.load(std::memory_order_relaxed);
}

void MappedFile::RefreshSize() const {
    m_sizeSeen.store(FileSize(), std::memory_order_relaxed);
    m_sizeSeenAt.store(CoarseNanoseconds(), std::memory_order_release);
}

bool MappedFile::ReadAt(uint64_t offset, void* destination, size_t count) const {
    return ReadStrided(offset, count, count, 1, destination);
}

bool MappedFile::ReadStrided(uint64_t offset, size_t stride, size_t size, size_t count,
                             void* destination) const {
    if (m_data == nullptr || size > stride || size > m_length)
        return false;
    if (count == 0)
        return true;
    // The bytes from the first element's start to the last one's end.
    if (stride > 0 && count - 1 > (m_length - size) / stride)
        return false;
    const uint64_t span = uint64_t{stride} * (count - 1) + size;
    if (offset > m_length || span > m_length - offset)
        return false;
    const uint64_t fileSize = SizeSeen();
    if (offset > fileSize || span > fileSize - offset)
        return false;
    sigjmp_buf guard;
    if (sigsetjmp(guard, 0) != 0) {
        RefreshSize();  // the file was cut since the size was last seen
        return false;
    }
    t_guard = &guard;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the copy stays inside the guard
    CopyStrided(m_data + offset, stride, size, count, static_cast<uint8_t*>(destination));
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_guard = nullptr;
    return true;
}

bool MappedFile::Map(uint64_t length) {
    [[maybe_unused]] static const bool guarded = InstallBusHandler();
    Unmap();
    if (m_fd < 0)
        return false;
    uint64_t size = FileSize();
    if (length == 0)
        length = size;
    if (length == 0 || length > size)
        return false;
    int protection = PROT_READ | (m_writable ? PROT_WRITE : 0);
    void* data = mmap(nullptr, length, protection, MAP_SHARED, m_fd, 0);
    if (data == MAP_FAILED)
        return false;
    m_data = static_cast<uint8_t*>(data);
    m_length = length;
    RefreshSize();
    return true;
}

void MappedFile::Unmap() {
    if (m_data != nullptr)
        munmap(m_data, m_length);
    m_data = nullptr;
    m_length = 0;
}

bool MappedFile::WriteAt(uint64_t offset, const void* bytes, size_t count) {
    if (m_fd < 0 || !m_writable)
        return false;
    const auto* p = static_cast<const char*>(bytes);
    size_t done = 0;
    while (done < count) {
        ssize_t n = pwrite(m_fd, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool MappedFile::SetFileSize(uint64_t size) {
    if (m_fd < 0 || !m_writable)
        return false;
    if (m_data != nullptr && size < m_length)
        Unmap();  // never keep pages past the end
    return ftruncate(m_fd, static_cast<off_t>(size)) == 0;
}

bool MappedFile::Allocate(uint64_t size) {
    if (m_fd < 0 || !m_writable || size == 0)
        return false;
    return posix_fallocate(m_fd, 0, static_cast<off_t>(size)) == 0;
}

bool MappedFile::Flush() {
    if (m_data != nullptr && m_writable && msync(m_data, m_length, MS_SYNC) != 0)
        return false;
    return m_fd < 0 || fsync(m_fd) == 0;
}
