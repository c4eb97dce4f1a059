#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/WriterLock.h"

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

bool MappedFile::Map(uint64_t length) {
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
